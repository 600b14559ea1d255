// RTF in: a tolerant reader of the common RTF of word processors, over the one tokenizer
// (platform/rtf). What it reads: fonts (entries in groups or flat, \fcharset), colours (an
// empty first entry is the automatic colour, black), character formats (\plain \f \fs \b \i
// \ul \ulnone \cf \protect, each with its 0 form), paragraphs (\pard \par \ql \qc \qr \qj,
// \line as a paragraph end), \tab, \'hh, \uN with its fallback (\uc), \~ \_ \\ \{ \}, pictures
// (\pict with \picwgoal, \pichgoal and hex data; \shppict taken, \nonshppict skipped) and field
// results. Tables are reduced to their text: each cell ends a paragraph. Destinations it does
// not read (font and colour tables aside: \*, \info, \stylesheet, headers, footers, lists,
// field instructions, ...) are skipped whole. Damaged input never fails: unknown words are
// ignored, unbalanced braces end or close what they can, and the text read so far is kept.
#include <algorithm>
#include <map>

#include "platform/editor/editor.h"
#include "platform/rtf/token.h"
#include "platform/runtime/text.h"

namespace ter {
namespace {

struct Font {
    std::string face;
    int charset = 0;
};

struct State {
    CharFormat format;
    int para = 0;
    enum { Body, FontTable, ColorTable, Skip, Picture } dest = Body;
    int uc = 1;
};

// Field codes are skipped too: the editor shows a field by its result.
bool SkippedDestination(std::string_view w) { return w == "fldinst" || rtf::HoldsNoBodyText(w); }

class Reader {
public:
    explicit Reader(Model& out) : out_(out) {}

    bool Read(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size() &&
               (text[start] == ' ' || text[start] == '\r' || text[start] == '\n' || text[start] == '\t'))
            ++start;
        if (text.substr(start, 5) != "{\\rtf") return false;
        rtf::Tokenizer t(text.substr(start));
        stack_.push_back(State{});
        bool pendingStar = false;
        for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
            State& s = stack_.back();
            switch (k.kind) {
                case rtf::TokenKind::GroupOpen:
                    skipFallback_ = 0;
                    stack_.push_back(stack_.back());
                    pendingStar = false;
                    groupStart_ = true;
                    continue;
                case rtf::TokenKind::GroupClose:
                    skipFallback_ = 0;
                    EndGroup();
                    if (stack_.empty()) goto done;
                    continue;
                case rtf::TokenKind::Symbol:
                    if (k.name == "*") {
                        pendingStar = true;
                        continue;
                    }
                    if (k.name == "\\" || k.name == "{" || k.name == "}") Text(s, std::string(k.name));
                    if (k.name == "~") Text(s, "\xA0");
                    if (k.name == "_") Text(s, "-");
                    break;
                case rtf::TokenKind::HexByte:
                    if (skipFallback_ > 0) {
                        --skipFallback_;
                        continue;
                    }
                    Text(s, std::string(1, static_cast<char>(k.byte)));
                    break;
                case rtf::TokenKind::Text: {
                    std::string_view run = t.Text().substr(k.begin, k.end - k.begin);
                    while (skipFallback_ > 0 && !run.empty()) {
                        run.remove_prefix(1);
                        --skipFallback_;
                    }
                    Text(s, std::string(run));
                    break;
                }
                case rtf::TokenKind::Word:
                    if (groupStart_ && pendingStar && !Known(k.name)) {
                        s.dest = State::Skip;
                    } else {
                        Word(s, k);
                    }
                    pendingStar = false;
                    break;
                default:
                    break;
            }
            groupStart_ = false;
        }
    done:
        Finish();
        return true;
    }

private:
    static bool Known(std::string_view w) { return w == "shppict" || w == "pict"; }

    void EndGroup() {
        State closing = stack_.back();
        if (closing.dest == State::Picture &&
            (stack_.size() < 2 || stack_[stack_.size() - 2].dest != State::Picture))
            EndPicture(closing);
        if (closing.dest == State::FontTable && !fontText_.empty()) EndFont();
        stack_.pop_back();
    }

    void Word(State& s, const rtf::Token& k) {
        const std::string_view w = k.name;
        const int p = k.param;
        if (s.dest == State::Skip) return;
        if (groupStart_ && SkippedDestination(w)) {
            s.dest = State::Skip;
            return;
        }
        if (w == "fonttbl") {
            s.dest = State::FontTable;
            return;
        }
        if (w == "colortbl") {
            s.dest = State::ColorTable;
            colors_.clear();
            color_ = 0;
            colorSet_ = false;
            return;
        }
        if (w == "pict") {
            s.dest = State::Picture;
            picture_ = ter::Picture{};
            hex_.clear();
            return;
        }
        if (s.dest == State::FontTable) {
            if (w == "f") {
                if (!fontText_.empty()) EndFont();
                fontNumber_ = p;
                fonts_[fontNumber_] = Font{};
            } else if (w == "fcharset") {
                fonts_[fontNumber_].charset = p;
            }
            return;
        }
        if (s.dest == State::ColorTable) {
            if (w == "red") color_ = (color_ & ~0xFFu) | (static_cast<Rgb>(std::clamp(p, 0, 255)));
            if (w == "green") color_ = (color_ & ~0xFF00u) | (static_cast<Rgb>(std::clamp(p, 0, 255)) << 8);
            if (w == "blue") color_ = (color_ & ~0xFF0000u) | (static_cast<Rgb>(std::clamp(p, 0, 255)) << 16);
            colorSet_ = true;
            return;
        }
        if (s.dest == State::Picture) {
            if (w == "picwgoal") picture_.width = std::max(p, 0);
            if (w == "pichgoal") picture_.height = std::max(p, 0);
            if (w == "emfblip") picture_.format = 14;
            return;
        }
        CharFormat& f = s.format;
        const bool on = !k.hasParam || p != 0;
        if (w == "deff") {
            deff_ = p;
        } else if (w == "plain") {
            f = Default();
        } else if (w == "f") {
            auto it = fonts_.find(p);
            if (it != fonts_.end()) {
                f.face = it->second.face;
                f.charset = it->second.charset;
            }
        } else if (w == "fs") {
            if (k.hasParam && p > 0) f.points = std::min(p / 2 + p % 2, kMaxPoints);
        } else if (w == "b") {
            Style(f, kStyleBold, on);
        } else if (w == "i") {
            Style(f, kStyleItalic, on);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw") {
            Style(f, kStyleUnderline, on);
        } else if (w == "ulnone") {
            Style(f, kStyleUnderline, false);
        } else if (w == "protect") {
            Style(f, kStyleProtected, on);
        } else if (w == "cf") {
            f.color =
                p >= 0 && p < static_cast<int>(colors_.size()) ? colors_[static_cast<std::size_t>(p)] : 0;
        } else if (w == "pard") {
            s.para = 0;
        } else if (w == "ql" || w == "qj") {
            s.para &= ~(kParaCentre | kParaRight);
        } else if (w == "qc") {
            s.para = (s.para & ~kParaRight) | kParaCentre;
        } else if (w == "qr") {
            s.para = (s.para & ~kParaCentre) | kParaRight;
        } else if (w == "par" || w == "line" || w == "cell" || w == "nestcell") {
            Paragraph(s);
        } else if (w == "tab") {
            Text(s, "\t");
        } else if (w == "uc") {
            s.uc = std::clamp(p, 0, 10);
        } else if (w == "u") {
            const char32_t cp = static_cast<char32_t>(p < 0 ? p + 65536 : p);
            const int b = rt::Byte1252(cp);
            if (b >= 0) {
                Text(s, std::string(1, static_cast<char>(b)));
                skipFallback_ = s.uc;
            } else {
                skipFallback_ = 0;  // the fallback stands for it
            }
        } else if (w == "emdash") {
            Text(s, "\x97");
        } else if (w == "endash") {
            Text(s, "\x96");
        } else if (w == "bullet") {
            Text(s, "\x95");
        } else if (w == "lquote") {
            Text(s, "\x91");
        } else if (w == "rquote") {
            Text(s, "\x92");
        } else if (w == "ldblquote") {
            Text(s, "\x93");
        } else if (w == "rdblquote") {
            Text(s, "\x94");
        }
    }

    static void Style(CharFormat& f, int bit, bool on) { f.style = on ? (f.style | bit) : (f.style & ~bit); }

    CharFormat Default() const {
        CharFormat f;
        f.points = 12;
        auto it = fonts_.find(deff_);
        if (it != fonts_.end()) {
            f.face = it->second.face;
            f.charset = it->second.charset;
        }
        return f;
    }

    void Text(State& s, const std::string& text) {
        if (text.empty()) return;
        switch (s.dest) {
            case State::Body: {
                const int font = out_.AddFont(s.format);
                for (char c : text) {
                    if (c == '\r' || c == '\n' || c == kCellChar || c == kRowChar || c == 0) continue;
                    Char ch;
                    ch.c = c;
                    ch.font = font;
                    chars_.push_back(ch);
                }
                lastFormat_ = s.format;
                lastPara_ = s.para;
                break;
            }
            case State::FontTable:
                fontText_ += text;
                if (fontText_.find(';') != std::string::npos) EndFont();
                break;
            case State::ColorTable:
                for (char c : text) {
                    if (c != ';') continue;
                    colors_.push_back(colorSet_ ? color_ : 0);
                    color_ = 0;
                    colorSet_ = false;
                }
                break;
            case State::Picture:
                hex_ += text;
                break;
            case State::Skip:
                break;
        }
    }

    void EndFont() {
        std::string face = fontText_.substr(0, fontText_.find(';'));
        face = std::string(rt::TrimRightBlanks(rt::TrimLeftBlanks(face)));
        fonts_[fontNumber_].face = face;
        fontText_.clear();
    }

    void EndPicture(const State& s) {
        std::string data;
        int high = -1;
        for (char c : hex_) {
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            if (v < 0) continue;
            if (high < 0) {
                high = v;
            } else {
                data += static_cast<char>(high * 16 + v);
                high = -1;
            }
        }
        picture_.data = data;
        CharFormat f = s.format;
        f.picture = out_.AddPicture(picture_);
        Char ch;
        ch.c = kPictureChar;
        ch.font = out_.AddFont(f);
        chars_.push_back(ch);
        lastFormat_ = stack_.size() >= 2 ? stack_[stack_.size() - 2].format : s.format;
    }

    void Paragraph(State& s) {
        Char ch;
        ch.c = kParaChar;
        ch.font = out_.AddFont(s.format);
        ch.para = s.para;
        chars_.push_back(ch);
        lastFormat_ = s.format;
        lastPara_ = s.para;
    }

    void Finish() {
        // The text after the last paragraph mark is the model's last paragraph; it takes the
        // format in force there.
        out_.InsertChars(0, std::move(chars_));
        const int end = out_.Size() - 1;
        out_.SetFont(end, out_.AddFont(stack_.empty() ? lastFormat_ : stack_.back().format));
        out_.SetParaFlags(out_.LineOf(end), stack_.empty() ? lastPara_ : stack_.back().para);
    }

    Model& out_;
    std::vector<State> stack_;
    std::vector<Char> chars_;
    std::map<int, Font> fonts_;
    int fontNumber_ = 0;
    std::string fontText_;
    std::vector<Rgb> colors_;
    Rgb color_ = 0;
    bool colorSet_ = false;
    int deff_ = 0;
    ter::Picture picture_;
    std::string hex_;
    int skipFallback_ = 0;
    bool groupStart_ = false;
    CharFormat lastFormat_;
    int lastPara_ = 0;
};

}  // namespace

bool ReadRtf(const std::string& rtf, Model& out) {
    out.Clear();
    Reader reader(out);
    return reader.Read(rtf);
}

}  // namespace ter
