// Label texts for the sheet: each editor RTF is cut into its font table, colour table and
// body; its fonts join the document's font table, its colours are matched to the fixed
// colour table, and the body is made fit for a table cell. Merge-field markers become the
// word processor's merge fields.
//
// The routines read RTF by its syntax, through the one RTF layer (platform/rtf): so "\pard"
// is never taken for "\par", an escaped backslash never starts a word, a number of any
// length is read saturating, and a format inside a group ends with the group. A text is read
// once: its parts are found, its numbers renumbered and its body written in passes over its
// tokens, and the body is written through an rtf::Writer, so it is balanced by construction.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Internal.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/rtf/token.h"
#include "platform/rtf/writer.h"

namespace kelto {

namespace {

using rtf::Token;
using rtf::TokenKind;
constexpr std::size_t npos = rtf::npos;

struct RunningFormat {
    int font = 0;
    int size = 0;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string_view align;  // \ql, \qc, \qr or none
};

RunningFormat gFormat;
std::vector<RunningFormat> gFormatStack;

const std::string kNul(1, '\0');

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string MergeField(const std::string& name, const std::string& open, const std::string& close) {
    return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 " + open + name + close +
           "}}}";
}

// ---- Reading a text once ----

// A text as read: CR and LF dropped (a blank where one ends a control word), hexadecimal
// escapes in lower case (as the markers are searched for), and a backslash or "\'" cut short
// dropped, since it would take the next character of the document (a cell's brace) for
// itself. The tokens' positions and names point into text.
struct ReadText {
    std::string text;
    std::vector<Token> tokens;
    std::vector<std::size_t> rawBegin;  // where each token starts in the text as it came

    std::string_view Bytes(std::size_t begin, std::size_t end) const {
        return std::string_view(text).substr(begin, end - begin);
    }
    // The index of the token that starts at pos (the first one after it when none does).
    std::size_t IndexAt(std::size_t pos) const {
        return static_cast<std::size_t>(
            std::lower_bound(tokens.begin(), tokens.end(), pos,
                             [](const Token& t, std::size_t p) { return t.begin < p; }) -
            tokens.begin());
    }
    // The index of the "}" closing the group opened by token open; tokens.size() when it
    // never closes.
    std::size_t CloseOf(std::size_t open) const {
        const std::size_t at = rtf::GroupEnd(text, tokens[open].begin);
        return at == npos ? tokens.size() : IndexAt(at);
    }
};

void Read(std::string_view raw, ReadText& r) {
    r.text.clear();
    r.tokens.clear();
    r.rawBegin.clear();
    r.text.reserve(raw.size());  // the text never grows past raw, so the names stay valid
    // A word left without its blank where a token was dropped gets one: what follows it
    // cannot join it.
    auto delimitLastWord = [&r] {
        if (r.tokens.empty()) return;
        Token& last = r.tokens.back();
        if (last.kind != TokenKind::Word || last.delimited) return;
        r.text += ' ';
        last.delimited = true;
        ++last.end;
    };
    // Kept tokens are copied in runs: raw[runBegin, runEnd) is still to be appended.
    std::size_t runBegin = 0, runEnd = 0;
    auto flush = [&] {
        r.text.append(raw.data() + runBegin, runEnd - runBegin);
        runBegin = runEnd;
    };
    for (std::size_t pos = 0; pos < raw.size();) {
        const Token t = rtf::TokenAt(raw, pos);
        pos = t.end;
        if (t.kind == TokenKind::LineEnd || t.kind == TokenKind::BadHex ||
            t.kind == TokenKind::TrailingBackslash) {
            flush();
            runBegin = runEnd = t.end;
            delimitLastWord();
            continue;
        }
        const std::size_t at = r.text.size() + (t.begin - runBegin);
        runEnd = t.end;
        if (t.kind == TokenKind::HexByte) {
            flush();
            r.text[at + 2] = AsciiLower(r.text[at + 2]);
            r.text[at + 3] = AsciiLower(r.text[at + 3]);
        }
        r.rawBegin.push_back(t.begin);
        Token& d = r.tokens.emplace_back(t);
        d.begin = at;
        d.end = at + t.size();
        if (!t.name.empty()) d.name = std::string_view(r.text.data() + at + 1, t.name.size());
    }
    flush();
}

// The number of a control word as a font, size or colour number: 0 to 32767, whatever the
// text holds.
int SmallNumber(std::int32_t param) { return param < 0 ? 0 : std::min<std::int32_t>(param, 32767); }

// Font or colour numbers of a text and the numbers they become in the document; a number
// not in the map becomes 0.
struct NumberMap {
    std::vector<std::pair<std::int32_t, int>> pairs;  // the last pair of a number counts

    int operator()(std::int32_t old) const {
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
            if (it->first == old) return it->second;
        return 0;
    }
};

// A control word written with a new number, its blank kept.
void AppendNumber(std::string& out, long number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendWord(std::string& out, std::string_view name, int number, bool delimited) {
    out += '\\';
    out += name;
    AppendNumber(out, number);
    if (delimited) out += ' ';
}

// Every \<name>N of rtf with N replaced by map(N); everything else as it stands.
std::string Renumber(std::string_view rtf, std::string_view name, const NumberMap& map) {
    std::string out;
    out.reserve(rtf.size());
    rtf::Tokenizer in(rtf);
    for (Token t = in.Next(); t.kind != TokenKind::End; t = in.Next()) {
        if (t.IsWord(name) && t.hasParam) {
            AppendWord(out, name, map(t.param), t.delimited);
        } else {
            out.append(rtf.data() + t.begin, t.size());
        }
    }
    return out;
}

// ---- Fonts ----

struct FontEntry {
    int number = 0;
    std::string desc;  // everything after "{\fN" up to and including the closing "}"
};

// The entries "{\fN ...}" of a font table's contents, tokens [b, e) of r; entries without a
// number and entries that never close are skipped.
std::vector<FontEntry> FontEntries(const ReadText& r, std::size_t b, std::size_t e) {
    std::vector<FontEntry> entries;
    // A word "\fN" at token i starts an entry whose description ends at byte descEnd.
    auto add = [&](std::size_t i, std::string desc) {
        const Token& f = r.tokens[i];
        if (!f.IsWord("f") || !f.hasParam || f.param < 0 || f.param > 999999) return;
        if (desc == "}") return;  // no font described
        entries.push_back({f.param, std::move(desc)});
    };
    std::size_t first = b;
    while (first < e && r.tokens[first].kind == TokenKind::Text &&
           r.Bytes(r.tokens[first].begin, r.tokens[first].end).find_first_not_of(' ') == npos)
        ++first;
    if (first < e && r.tokens[first].kind != TokenKind::GroupOpen) {
        // A table of one ungrouped entry: it ends with the table, if its braces match.
        int depth = 0;
        for (std::size_t i = first; i < e && depth >= 0; ++i) {
            if (r.tokens[i].kind == TokenKind::GroupOpen) ++depth;
            if (r.tokens[i].kind == TokenKind::GroupClose) --depth;
        }
        if (depth != 0) return entries;
        const Token& f = r.tokens[first];
        const std::size_t end = e < r.tokens.size() ? r.tokens[e].begin : r.text.size();
        add(first, std::string(r.Bytes(f.end - f.delimited, end)) + "}");
        return entries;
    }
    for (std::size_t i = first; i < e;) {
        if (r.tokens[i].kind != TokenKind::GroupOpen) {
            ++i;
            continue;
        }
        const std::size_t close = r.CloseOf(i);
        if (close >= e) break;  // an entry that never closes describes no font
        if (i + 1 < close) {
            const Token& f = r.tokens[i + 1];
            add(i + 1, std::string(r.Bytes(f.end - f.delimited, r.tokens[close].end)));
        }
        i = close + 1;
    }
    return entries;
}

// The document's font table as read: its entries and where its closing brace stands. Read
// again only when gSheetFontTable was changed from outside.
struct SheetFonts {
    std::string table;  // the gSheetFontTable these entries are of
    std::vector<FontEntry> entries;
    std::size_t closeAt = 0;
};
SheetFonts gSheetFonts;

SheetFonts& CurrentSheetFonts() {
    if (gSheetFontTable.find("{\\fonttbl") == std::string::npos) gSheetFontTable = "{\\fonttbl}";
    if (gSheetFonts.table == gSheetFontTable && !gSheetFonts.table.empty()) return gSheetFonts;
    ReadText r;
    Read(gSheetFontTable, r);
    gSheetFonts = SheetFonts{};
    gSheetFonts.table = gSheetFontTable;
    gSheetFonts.closeAt = gSheetFontTable.size();
    for (std::size_t i = 0; i + 1 < r.tokens.size(); ++i) {
        if (r.tokens[i].kind == TokenKind::GroupOpen && r.tokens[i + 1].IsWord("fonttbl")) {
            const std::size_t close = r.CloseOf(i);
            gSheetFonts.entries = FontEntries(r, i + 2, close);
            if (close < r.tokens.size()) gSheetFonts.closeAt = r.tokens[close].begin;
            break;
        }
    }
    return gSheetFonts;
}

// The text's fonts joined to the document's font table: the number each has there.
NumberMap MergeFonts(const std::vector<FontEntry>& entries) {
    CurrentSheetFonts();  // a document without a font table gets one
    NumberMap map;
    for (const FontEntry& entry : entries) {
        SheetFonts& sheet = CurrentSheetFonts();
        int number = -1;
        for (const FontEntry& s : sheet.entries) {
            if (s.desc == entry.desc) {
                number = s.number;
                break;
            }
        }
        if (number < 0) {
            number = sheet.entries.empty() ? 0 : sheet.entries.back().number + 1;
            const std::string added = "{\\f" + std::to_string(number) + entry.desc;
            gSheetFontTable.insert(sheet.closeAt, added);
            sheet.closeAt += added.size();
            sheet.entries.push_back({number, entry.desc});
            sheet.table = gSheetFontTable;
        }
        map.pairs.emplace_back(entry.number, number);
    }
    return map;
}

// ---- Colours ----

const int kFixedColors[16][3] = {
    {0, 0, 0},   {255, 255, 255}, {0, 0, 255},     {0, 255, 255},   {0, 255, 0}, {255, 0, 255},
    {255, 0, 0}, {255, 255, 0},   {0, 0, 128},     {0, 128, 128},   {0, 128, 0}, {128, 0, 128},
    {128, 0, 0}, {128, 128, 0},   {128, 128, 128}, {192, 192, 192},
};

// The colour entries of tokens [b, e) of r (each ended by ";"): the index of each in the
// fixed colour table; 0 for the automatic colour (an empty entry) and colours it lacks.
NumberMap ColorMap(const ReadText& r, std::size_t b, std::size_t e) {
    NumberMap map;
    int rgb[3] = {0, 0, 0};
    bool any = false;
    for (std::size_t i = b; i < e; ++i) {
        const Token& t = r.tokens[i];
        if (t.kind == TokenKind::Word) {
            const int k = t.name == "red" ? 0 : t.name == "green" ? 1 : t.name == "blue" ? 2 : -1;
            if (k >= 0) {
                rgb[k] = t.hasParam ? SmallNumber(t.param) : 0;
                any = true;
            }
        } else if (t.kind == TokenKind::Text) {
            for (char c : r.Bytes(t.begin, t.end)) {
                if (c != ';') continue;
                int index = 0;
                for (int f = 0; any && f < 16; ++f) {
                    if (kFixedColors[f][0] == rgb[0] && kFixedColors[f][1] == rgb[1] &&
                        kFixedColors[f][2] == rgb[2]) {
                        index = f;
                        break;
                    }
                }
                map.pairs.emplace_back(static_cast<std::int32_t>(map.pairs.size()), index);
                rgb[0] = rgb[1] = rgb[2] = 0;
                any = false;
            }
        }
    }
    return map;
}

// ---- The running format ----

// sName without its backslash; the number only when hasParam. Dispatched on the name's
// length and letters: most words of a text mean nothing here and cost one switch.
void ApplyFormatWord(std::string_view name, bool hasParam, std::int32_t param) {
    const bool on = !hasParam || param != 0;
    const int number = hasParam ? SmallNumber(param) : 0;
    switch (name.size()) {
        case 1:
            if (name[0] == 'f') gFormat.font = number;
            if (name[0] == 'b') gFormat.bold = on;
            if (name[0] == 'i') gFormat.italic = on;
            return;
        case 2:
            if (name == "fs") gFormat.size = number;
            if (name == "cf") gFormat.color = number;
            if (name == "ul") gFormat.underline = on;
            if (name[0] == 'q') {
                if (name[1] == 'l') gFormat.align = "\\ql";
                if (name[1] == 'c') gFormat.align = "\\qc";
                if (name[1] == 'r') gFormat.align = "\\qr";
            }
            return;
        case 4:
            if (name == "pard") gFormat.align = {};
            return;
        case 5:
            if (name == "plain") {
                gFormat.color = 0;
                gFormat.bold = gFormat.italic = gFormat.underline = false;
            }
            return;
        case 6:
            if (name == "ulnone") gFormat.underline = false;
            return;
        default:
            return;
    }
}

void ScanToken(const Token& t) {
    switch (t.kind) {
        case TokenKind::GroupOpen:
            gFormatStack.push_back(gFormat);
            break;
        case TokenKind::GroupClose:
            if (!gFormatStack.empty()) {
                gFormat = gFormatStack.back();
                gFormatStack.pop_back();
            }
            break;
        case TokenKind::Word:
            ApplyFormatWord(t.name, t.hasParam, t.param);
            break;
        default:
            break;
    }
}

// The running format as RTF, appended to out; font and colour numbers through the maps when
// given.
void AppendFormat(std::string& out, const NumberMap* fonts, const NumberMap* colors) {
    out += "\\plain \\f";
    AppendNumber(out, fonts ? (*fonts)(gFormat.font) : gFormat.font);
    out += " \\fs";
    AppendNumber(out, gFormat.size);
    out += " \\sl";
    AppendNumber(out, gFormat.size);
    out += "0 ";
    if (gFormat.bold) out += "\\b ";
    if (gFormat.italic) out += "\\i ";
    if (gFormat.underline) out += "\\ul ";
    if (gFormat.color != 0) {
        out += "\\cf";
        AppendNumber(out, colors ? (*colors)(gFormat.color) : gFormat.color);
        out += ' ';
    }
    if (!gFormat.align.empty()) {
        out += gFormat.align;
        out += ' ';
    }
}

// ---- Writing a body ----

// How a body's words change on their way into the cell.
struct BodyRules {
    const NumberMap* fonts = nullptr;   // "\fN" renumbered; none: as they stand
    const NumberMap* colors = nullptr;  // "\cfN" renumbered
    bool tableParagraphs = false;       // "\pard" becomes a table paragraph of style 1
    std::string_view frame;             // words after every "\intbl" (the frame layout)
};

// Writes tokens of a read text: its braces through the Writer, which opens and closes every
// group itself (a brace that would close more than is open is dropped), everything else as
// it was read, in runs of unchanged bytes. A control word left without its blank gets one
// before what would join it.
class BodyWriter {
public:
    BodyWriter(const ReadText& r, rtf::Writer& w, const BodyRules& rules) : r_(r), w_(w), rules_(rules) {}

    // Token i's bytes within [from, to).
    void Token(std::size_t i, std::size_t from = 0, std::size_t to = npos) {
        const rtf::Token& t = r_.tokens[i];
        if (t.kind == TokenKind::GroupOpen) {
            Open();
            return;
        }
        if (t.kind == TokenKind::GroupClose) {
            Flush();
            if (w_.Depth() > 0) {
                w_.CloseGroup();
                pending_ = false;
            }
            return;
        }
        const std::size_t b = std::max(t.begin, from), e = std::min(t.end, to);
        if (b >= e) return;
        const bool whole = b == t.begin && e == t.end;
        if (whole && t.kind == TokenKind::Word && Rewrite(t)) return;
        Copy(b, e, t.kind == TokenKind::Word && (e < t.end || !t.delimited));
    }
    // RTF of the builder's own; openWord: it ends in a control word without its blank.
    void Put(std::string_view rtf, bool openWord) {
        Flush();
        Append(rtf, openWord);
    }
    // The running format restated.
    void PutFormat() {
        Flush();
        // Written in place: it starts with a backslash, so it needs no blank before it.
        AppendFormat(w_.Out(), rules_.fonts, rules_.colors);
        pending_ = false;
    }
    void Open() {
        Flush();
        w_.OpenGroup();
        pending_ = false;
    }
    // Closes every group still open.
    void Finish() {
        Flush();
        if (w_.Depth() == 0) return;
        w_.Finish();
        pending_ = false;
    }
    void Flush() {
        if (runEnd_ > runBegin_) Append(r_.Bytes(runBegin_, runEnd_), runOpenWord_);
        runBegin_ = runEnd_ = 0;
    }

private:
    void Append(std::string_view bytes, bool openWord) {
        if (bytes.empty()) return;
        std::string& out = w_.Out();
        if (pending_ && rtf::JoinsWord(bytes[0])) out += ' ';
        out.append(bytes);
        pending_ = openWord;
    }
    void Copy(std::size_t b, std::size_t e, bool openWord) {
        if (runEnd_ != b || runEnd_ == runBegin_) {
            Flush();
            runBegin_ = b;
        }
        runEnd_ = e;
        runOpenWord_ = openWord;
    }
    bool Rewrite(const rtf::Token& t) {
        // Most words stay as they are: the name's length and first letter rule them out.
        const std::string_view name = t.name;
        const bool font = name.size() == 1 && name[0] == 'f';
        const bool color = name.size() == 2 && name[0] == 'c' && name[1] == 'f';
        const bool pard = name.size() == 4 && name[0] == 'p' && name == "pard";
        const bool intbl = name.size() == 5 && name[0] == 'i' && name == "intbl";
        if (!(font || color || pard || intbl)) return false;
        std::string& s = scratch_;
        s.clear();
        if (rules_.fonts && font && t.hasParam) {
            AppendWord(s, "f", (*rules_.fonts)(t.param), t.delimited);
        } else if (rules_.colors && color && t.hasParam) {
            AppendWord(s, "cf", (*rules_.colors)(t.param), t.delimited);
        } else if (rules_.tableParagraphs && pard && !t.hasParam) {
            s = "\\pard\\s1\\intbl";
            s += rules_.frame;
            if (t.delimited) s += ' ';
        } else if (!rules_.frame.empty() && intbl && !t.hasParam) {
            s = "\\intbl";
            s += rules_.frame;
            if (t.delimited) s += ' ';
        } else {
            return false;
        }
        // A word that comes out as it stood ("\f0" kept as font 0) stays in its run of bytes.
        if (s == r_.Bytes(t.begin, t.end)) return false;
        Put(s, !t.delimited);
        return true;
    }

    const ReadText& r_;
    rtf::Writer& w_;
    const BodyRules& rules_;
    std::size_t runBegin_ = 0, runEnd_ = 0;
    bool runOpenWord_ = false;
    bool pending_ = false;  // what was written last is a control word without its blank
    std::string scratch_;
};

// A body: tokens [b, e) of a read text after its opening "{", the first token from byte
// from on, the last up to byte to.
struct BodySpan {
    std::size_t b = 0, e = 0;
    std::size_t from = 0, to = 0;
};

// Drops the blanks at the end of a span: of text and a word's own blank, never the blank of
// a control symbol ("\ ").
void TrimEnd(const ReadText& r, BodySpan& s) {
    while (s.e > s.b) {
        const Token& t = r.tokens[s.e - 1];
        const std::size_t start = s.e - 1 == s.b ? std::max(t.begin, s.from) : t.begin;
        if (t.kind == TokenKind::Text) {
            while (s.to > start && r.text[s.to - 1] == ' ') --s.to;
            if (s.to > start) return;
            --s.e;
            if (s.e > s.b) s.to = r.tokens[s.e - 1].end;
            continue;
        }
        if (t.kind == TokenKind::Word && t.delimited && s.to == t.end) --s.to;
        return;
    }
}

// Drops the last token of a span.
void DropLast(const ReadText& r, BodySpan& s) {
    --s.e;
    s.to = s.e > s.b ? r.tokens[s.e - 1].end : s.from;
}

// Writes the body of a cell: the paragraphs before the last stay in their own group; the
// last paragraph ends at the cell mark (its "\par" and the text's closing brace dropped) and
// goes on with the format in force at its start.
void WriteBody(const ReadText& r, BodySpan s, const BodyRules& rules, std::string& out) {
    rtf::Writer w(out);
    BodyWriter body(r, w, rules);
    // The cell mark ends the last paragraph: drop its "\par" and the text's closing brace.
    TrimEnd(r, s);
    if (s.e > s.b && r.tokens[s.e - 1].kind == TokenKind::GroupClose && s.to == r.tokens[s.e - 1].end) {
        DropLast(r, s);
        BodySpan before = s;
        TrimEnd(r, before);
        const Token* last = before.e > before.b ? &r.tokens[before.e - 1] : nullptr;
        if (last && last->IsWord("par") && !last->hasParam) {
            s = before;
            DropLast(r, s);
        }
    }
    std::size_t par = npos;
    for (std::size_t i = s.e; i > s.b; --i) {
        if (r.tokens[i - 1].IsWord("par") && !r.tokens[i - 1].hasParam) {
            par = i - 1;
            break;
        }
    }
    if (par == npos) {
        for (std::size_t i = s.b; i < s.e; ++i) body.Token(i, s.from, s.to);
        body.Finish();
        return;
    }

    // The head: its groups closed where it ends (braces that close nothing dropped).
    RTF_FormatReset();
    gFormatStack.push_back(gFormat);  // the body's opening brace
    body.Open();
    for (std::size_t i = s.b; i < par; ++i) {
        ScanToken(r.tokens[i]);
        body.Token(i, s.from, s.to);
    }
    const Token& parWord = r.tokens[par];
    body.Token(par, 0, parWord.end - parWord.delimited);
    body.Finish();

    // The tail, after the blank of "\par", trimmed.
    BodySpan tail{par + 1, s.e, par + 1 < s.e ? r.tokens[par + 1].begin : 0, s.to};
    if (!parWord.delimited && tail.b < tail.e && r.tokens[tail.b].kind == TokenKind::Text &&
        r.text[r.tokens[tail.b].begin] == ' ')
        tail.from = r.tokens[tail.b].begin + 1;
    TrimEnd(r, tail);

    // A brace of the last paragraph that closes one of the head's groups is dropped and the
    // format of the group's start restated in its place; the body's own outer group is never
    // closed so (a brace meant for it closes nothing).
    auto closeHeadGroup = [] {
        if (gFormatStack.size() <= 1) return false;
        gFormat = gFormatStack.back();
        gFormatStack.pop_back();
        return true;
    };
    std::size_t i = tail.b;
    // Braces right at the start close groups before any text: only the format after them counts.
    while (i < tail.e && r.tokens[i].kind == TokenKind::GroupClose) {
        closeHeadGroup();
        ++i;
    }
    body.PutFormat();
    int depth = 0;  // groups opened in the tail itself
    bool restate = false;
    for (; i < tail.e; ++i) {
        const Token& t = r.tokens[i];
        if (t.kind == TokenKind::GroupClose && depth == 0) {
            restate |= closeHeadGroup();
            continue;
        }
        if (restate) {
            body.PutFormat();
            restate = false;
        }
        if (t.kind == TokenKind::GroupOpen) {
            ++depth;
            gFormatStack.push_back(gFormat);
        } else if (t.kind == TokenKind::GroupClose) {
            --depth;
            gFormat = gFormatStack.back();
            gFormatStack.pop_back();
        } else if (t.kind == TokenKind::Word) {
            ApplyFormatWord(t.name, t.hasParam, t.param);
        }
        body.Token(i, tail.from, tail.to);
    }
    body.Finish();
}

// ---- Cutting a text apart ----

// Where the parts of a read text lie, as token indexes.
struct TextParts {
    std::size_t fontsBegin = 0, fontsEnd = 0;    // the font table's contents
    std::size_t colorsBegin = 0, colorsEnd = 0;  // the colour table's contents
    BodySpan body;
};

// The "{" of the next group \<word> in tokens [from, to); npos when there is none.
std::size_t FindGroup(const ReadText& r, std::string_view word, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i + 1 < to; ++i)
        if (r.tokens[i].kind == TokenKind::GroupOpen && r.tokens[i + 1].IsWord(word)) return i;
    return npos;
}

// The next "\<word>" without a number in tokens [from, end); npos when there is none.
std::size_t FindPlainWord(const ReadText& r, std::string_view word, std::size_t from) {
    for (std::size_t i = from; i < r.tokens.size(); ++i)
        if (r.tokens[i].IsWord(word) && !r.tokens[i].hasParam) return i;
    return npos;
}

// Everything up to the font table is dropped; the colour table counts when it comes before
// the first paragraph; the body starts after the first "\pard" (and one blank).
TextParts Locate(const ReadText& r) {
    TextParts p;
    const std::size_t n = r.tokens.size();
    std::size_t pos = 0;
    const std::size_t fonts = FindGroup(r, "fonttbl", 0, n);
    if (fonts != npos) {
        const std::size_t close = r.CloseOf(fonts);
        p.fontsBegin = fonts + 2;
        p.fontsEnd = close;
        pos = close < n ? close + 1 : n;
    }
    std::size_t pard = FindPlainWord(r, "pard", pos);
    const std::size_t colors = FindGroup(r, "colortbl", pos, pard == npos ? n : pard);
    if (colors != npos) {
        const std::size_t close = r.CloseOf(colors);
        p.colorsBegin = colors + 2;
        p.colorsEnd = close;
        pos = close < n ? close + 1 : n;
        pard = FindPlainWord(r, "pard", pos);
    }
    p.body.b = pard != npos ? pard + 1 : pos;
    p.body.e = n;
    p.body.from = p.body.b < n ? r.tokens[p.body.b].begin : r.text.size();
    p.body.to = n > 0 ? r.tokens[n - 1].end : 0;
    if (p.body.b < n && r.tokens[p.body.b].kind == TokenKind::Text && r.text[p.body.from] == ' ')
        ++p.body.from;
    return p;
}

BodyRules CellRules(const NumberMap* fonts, const NumberMap* colors) {
    BodyRules rules;
    rules.fonts = fonts;
    rules.colors = colors;
    rules.tableParagraphs = true;
    rules.frame = gFramePrefix;
    return rules;
}

// The last text's head (everything before its body, the font and colour tables in it) and
// the maps its tables gave: the texts of one document mostly share their heads, and a text
// that starts with the same head while the sheet's font table is as that head left it is
// read from its body on.
struct HeadCache {
    std::string head;   // the text as it came, up to its body
    std::string sheet;  // gSheetFontTable after the head's fonts joined it
    NumberMap fontMap, colorMap;
    bool valid = false;
};
HeadCache gHeadCache;

std::string RTrimBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string_view TokensBytes(const ReadText& r, std::size_t b, std::size_t e) {
    if (b >= e) return {};
    return r.Bytes(r.tokens[b].begin, r.tokens[e - 1].end);
}

// One text prepared for its cell, appended to list.
void PrepareText(std::string_view text, ReadText& r, std::string& list) {
    HeadCache& c = gHeadCache;
    if (c.valid && text.substr(0, c.head.size()) == c.head && gSheetFontTable == c.sheet) {
        Read(text.substr(c.head.size()), r);
        BodySpan body;
        body.e = r.tokens.size();
        body.to = r.text.size();
        if (body.e > 0 && r.tokens[0].kind == TokenKind::Text && r.text[0] == ' ') body.from = 1;
        WriteBody(r, body, CellRules(&c.fontMap, &c.colorMap), list);
        return;
    }
    Read(text, r);
    const TextParts p = Locate(r);
    c.valid = false;
    c.fontMap = MergeFonts(FontEntries(r, p.fontsBegin, p.fontsEnd));
    c.colorMap = ColorMap(r, p.colorsBegin, p.colorsEnd);
    c.head = text.substr(0, p.body.b < r.tokens.size() ? r.rawBegin[p.body.b] : text.size());
    c.sheet = gSheetFontTable;
    c.valid = true;
    WriteBody(r, p.body, CellRules(&c.fontMap, &c.colorMap), list);
}

// ---- Merge markers ----

// Reads the tokens of a text forwards, once, and answers which token holds a position.
class TokenCursor {
public:
    explicit TokenCursor(std::string_view s) : in_(s), t_(in_.Next()) {}
    // The token that holds pos (pos at or after the last one asked for).
    const rtf::Token& At(std::size_t pos) {
        while (t_.kind != TokenKind::End && t_.end <= pos) t_ = in_.Next();
        return t_;
    }

private:
    rtf::Tokenizer in_;
    rtf::Token t_;
};

// The next marker m at or after from, before limit: a marker starting with a backslash is
// whole tokens, any other is text. npos when there is none.
std::size_t FindMarker(std::string_view s, TokenCursor& cursor, const std::string& m, std::size_t from,
                       std::size_t limit) {
    if (m.empty()) return npos;
    const std::string_view within = s.substr(0, limit);
    for (std::size_t at = within.find(m, from); at != npos; at = within.find(m, at + 1)) {
        const Token& t = cursor.At(at);
        if (m[0] == '\\') {
            if (t.begin == at && cursor.At(at + m.size() - 1).end == at + m.size()) return at;
        } else if (t.kind == TokenKind::Text && at + m.size() <= t.end) {
            return at;
        }
    }
    return npos;
}

// What stands between two markers: the field's name is its text without formatting (text,
// "\'hh" and escaped characters); the format words and the braces that do not pair up
// inside it are kept to be written after the field, so the groups around it still match.
struct MarkedName {
    std::string name;
    std::string format;
};

MarkedName ReadMarkedName(std::string_view s, std::size_t from, std::size_t to) {
    MarkedName m;
    std::vector<std::pair<std::size_t, std::size_t>> kept;  // byte ranges of format and braces
    std::vector<std::size_t> open;                          // kept index of each open "{"
    rtf::Tokenizer in(s.substr(0, to));
    in.Seek(from);  // a token's start, or a plain character of a text run
    for (Token t = in.Next(); t.kind != TokenKind::End; t = in.Next()) {
        switch (t.kind) {
            case TokenKind::Text:
            case TokenKind::HexByte:
                m.name.append(s.data() + t.begin, t.size());
                break;
            case TokenKind::Symbol:
                if (t.name == "\\" || t.name == "{" || t.name == "}")
                    m.name.append(s.data() + t.begin, t.size());
                break;
            case TokenKind::GroupOpen:
                open.push_back(kept.size());
                kept.emplace_back(t.begin, t.end);
                break;
            case TokenKind::GroupClose:
                if (!open.empty()) {
                    kept.resize(open.back());  // a group inside the name goes with its format
                    open.pop_back();
                } else {
                    kept.emplace_back(t.begin, t.end);
                }
                break;
            case TokenKind::Word:
                kept.emplace_back(t.begin, t.end);
                break;
            default:
                break;
        }
    }
    for (const auto& [b, e] : kept) m.format.append(s.data() + b, e - b);
    // The text after the field cannot join a word left last.
    if (!kept.empty() && rtf::EndsInOpenWord(m.format)) m.format += ' ';
    return m;
}

}  // namespace

std::string RTF_PrepareTexts(std::string_view input) {
    std::string list;
    list.reserve(input.size());
    ReadText r;
    TextList texts(input);
    for (std::size_t done = 0; done < input.size();) {
        const std::string_view text = texts.Next();
        done += text.size() + 1;
        if (!text.empty()) PrepareText(text, r, list);
        list += '\0';
    }
    return list;
}

void RTF_TextSplit(const std::string& sLabelRTF, std::string& sFontTbl, std::string& sColorTbl,
                   std::string& sBody) {
    ReadText r;
    Read(sLabelRTF, r);
    const TextParts p = Locate(r);
    sFontTbl = TokensBytes(r, p.fontsBegin, p.fontsEnd);
    sColorTbl = RTrimBlanks(std::string(TokensBytes(r, p.colorsBegin, p.colorsEnd)));
    sBody.clear();
    WriteBody(r, p.body, CellRules(nullptr, nullptr), sBody);
}

void RTF_TextCarryFormat(std::string& sBody) {
    ReadText r;
    Read(sBody, r);
    BodySpan s;
    s.b = !r.tokens.empty() && r.tokens[0].kind == TokenKind::GroupOpen ? 1 : 0;  // the body's own "{"
    s.e = r.tokens.size();
    s.from = s.b < s.e ? r.tokens[s.b].begin : 0;
    s.to = r.text.size();
    sBody.clear();
    WriteBody(r, s, BodyRules{}, sBody);
}

void RTF_FormatReset() {
    gFormat = RunningFormat{};
    gFormatStack.clear();
}

void RTF_FormatScan(const std::string& sRTF) {
    rtf::Tokenizer in(sRTF);
    for (Token t = in.Next(); t.kind != TokenKind::End; t = in.Next()) {
        // A word cut off by the end of the text is not applied.
        if (t.kind == TokenKind::Word && t.end == sRTF.size() && !t.delimited) continue;
        ScanToken(t);
    }
}

void RTF_FormatApplyWord(const std::string& sWord, const std::string& sParam) {
    const std::string_view name =
        !sWord.empty() && sWord[0] == '\\' ? std::string_view(sWord).substr(1) : sWord;
    // The number read as RTF reads it: saturating, whatever its length.
    const std::string word = "\\w" + sParam;
    const Token t = rtf::TokenAt(word, 0);
    ApplyFormatWord(name, !sParam.empty(), t.hasParam ? t.param : 0);
}

std::string RTF_FormatToRTF() {
    std::string s;
    AppendFormat(s, nullptr, nullptr);
    return s;
}

void RTF_TextUpdateFont(const std::string& sFontTbl, std::string& sBody) {
    ReadText r;
    Read(sFontTbl, r);
    sBody = Renumber(sBody, "f", MergeFonts(FontEntries(r, 0, r.tokens.size())));
}

void RTF_TextUpdateColor(const std::string& sColorTbl, std::string& sBody) {
    ReadText r;
    Read(sColorTbl, r);
    sBody = Renumber(sBody, "cf", ColorMap(r, 0, r.tokens.size()));
}

std::string RTF_TextCvtToWordMrgCodes(const std::string& sRTF, int bPostnet) {
    const auto [open, close] = FieldMarkersInRtf(gFieldOpen, gFieldClose);
    std::string out = kNextRecordField;
    if (bPostnet != 0) {
        std::string zip = ReadProgramSetting("Postnet Fields");
        std::string street = CutToken(zip, kNul);
        out += "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}" + MergeField(street, open, close) +
               "\\par " + MergeField(zip, open, close) + "\\par \"\\\\u  }}\\par ";
    }
    const std::string_view s = sRTF;
    out.reserve(out.size() + s.size() + s.size() / 4);
    TokenCursor cursor(s);
    std::size_t copied = 0;  // s[0, copied) is written
    for (std::size_t from = 0; from < s.size();) {
        const std::size_t at = FindMarker(s, cursor, open, from, s.size());
        if (at == npos) break;
        // A marker not closed within its own text is plain text, and so is every later one of
        // that text.
        std::size_t textEnd = s.find('\0', at);
        if (textEnd == npos) textEnd = s.size();
        const std::size_t end = FindMarker(s, cursor, close, at + open.size(), textEnd);
        if (end == npos) {
            from = textEnd;
            continue;
        }
        const MarkedName m = ReadMarkedName(s, at + open.size(), end);
        from = end + close.size();
        if (m.name.empty()) continue;  // markers around no name are plain text
        out.append(s.data() + copied, at - copied);
        out += MergeField(m.name, open, close);
        out += m.format;
        copied = from;
    }
    out.append(s.data() + copied, s.size() - copied);
    if (gDebug) RTF_DebugToClipboard(out, "End of RTF_TextCvtToWordMrgCodes");
    return out;
}

void RTF_TextDelNextRecord(std::string& sRTF) {
    std::size_t at = sRTF.find(kNextRecordField);
    if (at == std::string::npos) {
        forms::MsgBox("<Next Record> not found. (RTF_TextDelNextRecord)", forms::vbOKOnly);
        return;
    }
    sRTF.erase(at, kNextRecordField.size());
}

void ResetRtfTextState() {
    RTF_FormatReset();
    gSheetFonts = SheetFonts{};
    gHeadCache = HeadCache{};
}

}  // namespace kelto
