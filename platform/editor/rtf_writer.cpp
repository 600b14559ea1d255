// RTF out of the kit. The form (the document builder cuts it apart, so it is fixed):
//
//   {\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}
//   {\colortbl\red0\green0\blue0 ;\red255\green0\blue0 ;}CR LF
//   \pard\plain\qc\f0\fs20\b Dear \'abName\'bb\par CR LF
//   \ql\plain\f1\fs24\cf1 Street\par}
//
// Fonts numbered from 0 in the order of first use, one entry a face and character set, with a
// family word and, for a character set other than the ANSI one, "\fcharset" (so that readers
// take the text's bytes in that set's code page: "{\f1\fswiss\fcharset161 Arial;}"); the
// colour table right after, black first, each entry ending " ;"; "\pard" once; each paragraph
// its alignment word, then its runs, each restated from "\plain" (the first run of the text
// takes the "\plain" after "\pard"), no "\b0" and no groups; "\par" after each paragraph, CR
// LF between paragraphs. A selection's RTF has no table markup; the whole content writes its
// tables as rows of cells.
#include <algorithm>
#include <map>

#include "platform/editor/editor.h"
#include "platform/rtf/writer.h"

namespace ter {
namespace {

const char* Family(const std::string& face) {
    static const std::map<std::string, const char*> families = {
        {"Arial", "fswiss"},
        {"Arial Black", "fswiss"},
        {"Arial Narrow", "fswiss"},
        {"Century Gothic", "fswiss"},
        {"Impact", "fswiss"},
        {"MS Sans Serif", "fswiss"},
        {"Tahoma", "fswiss"},
        {"Trebuchet MS", "fswiss"},
        {"Verdana", "fswiss"},
        {"Book Antiqua", "froman"},
        {"Bookman Old Style", "froman"},
        {"Garamond", "froman"},
        {"Georgia", "froman"},
        {"MS Serif", "froman"},
        {"Times New Roman", "froman"},
        {"Courier", "fmodern"},
        {"Courier New", "fmodern"},
        {"Comic Sans MS", "fscript"},
        {"Symbol", "ftech"},
        {"Wingdings", "ftech"},
    };
    auto it = families.find(face);
    return it == families.end() ? "fnil" : it->second;
}

class Out {
public:
    Out(const Model& doc, std::string& text) : doc_(doc), w_(text) {}

    // The tables of every format that [from, to) uses, then the start of the text.
    void Header(int from, int to) {
        colors_.push_back(0);
        for (int i = from; i < to; ++i) Note(doc_.At(i).font);
        if (faces_.empty() || from == to) Note(doc_.At(std::min(to, doc_.Size() - 1)).font);
        w_.OpenGroup();
        w_.Word("rtf", 1);
        w_.Word("ansi");
        w_.Word("ansicpg", 1252);
        w_.Word("deff", 0);
        {
            rtf::Writer::Group table(w_);
            w_.Word("fonttbl");
            for (std::size_t n = 0; n < faceOrder_.size(); ++n) {
                const auto& [face, charset] = faceOrder_[n];
                rtf::Writer::Group entry(w_);
                w_.Word("f", static_cast<std::int32_t>(n));
                w_.Word(Family(face));
                if (charset != 0) w_.Word("fcharset", charset);
                w_.Text(face + ";");
            }
        }
        {
            rtf::Writer::Group table(w_);
            w_.Word("colortbl");
            // Each entry ends " ;" (a blank that a writer's word would not keep).
            for (Rgb c : colors_) {
                w_.Raw("\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
                       "\\blue" + std::to_string((c >> 16) & 0xFF) + " ;");
            }
        }
        w_.LineEnd();
        w_.Word("pard");
        w_.Word("plain");
        plain_ = true;
    }

    void Align(int flags) { w_.Word((flags & kParaCentre) ? "qc" : (flags & kParaRight) ? "qr" : "ql"); }

    // The characters [from, to) of one line, run by run; an empty paragraph states the format
    // of its end.
    void Runs(int from, int to) {
        if (from == to) {
            Format(doc_.At(to).font);
            return;
        }
        int i = from;
        while (i < to) {
            const int font = doc_.At(i).font;
            const CharFormat& f = doc_.Font(font);
            if (f.picture != 0) {
                Format(font);
                Picture(f.picture);
                ++i;
                continue;
            }
            int j = i;
            std::string text;
            while (j < to && doc_.At(j).font == font) text += doc_.At(j++).c;
            Format(font);
            w_.Text(text);
            i = j;
        }
    }

    rtf::Writer& W() { return w_; }

private:
    void Note(int font) {
        const CharFormat& f = doc_.Font(font);
        const FontKey key{f.face, f.charset};
        if (faces_.emplace(key, static_cast<int>(faceOrder_.size())).second) faceOrder_.push_back(key);
        if (std::find(colors_.begin(), colors_.end(), f.color) == colors_.end()) colors_.push_back(f.color);
    }

    void Format(int font) {
        const CharFormat& f = doc_.Font(font);
        if (!plain_) w_.Word("plain");
        plain_ = false;
        auto face = faces_.find(FontKey{f.face, f.charset});
        w_.Word("f", face == faces_.end() ? 0 : face->second);
        w_.Word("fs", f.points * 2);
        if (f.style & kStyleBold) w_.Word("b");
        if (f.style & kStyleItalic) w_.Word("i");
        if (f.style & kStyleUnderline) w_.Word("ul");
        if (f.style & kStyleProtected) w_.Word("protect");
        const auto color = std::find(colors_.begin(), colors_.end(), f.color) - colors_.begin();
        if (color > 0) w_.Word("cf", static_cast<std::int32_t>(color));
    }

    void Picture(int id) {
        const ter::Picture* p = doc_.PictureOf(id);
        if (!p) return;
        rtf::Writer::Group group(w_);
        w_.Word("pict");
        w_.Word("emfblip");
        w_.Word("picwgoal", p->width);
        w_.Word("pichgoal", p->height);
        static const char* hex = "0123456789abcdef";
        std::string digits;
        digits.reserve(p->data.size() * 2);
        for (unsigned char b : p->data) {
            digits += hex[b >> 4];
            digits += hex[b & 0xF];
        }
        w_.Raw(digits);
    }

    const Model& doc_;
    rtf::Writer w_;
    using FontKey = std::pair<std::string, int>;  // face, character set
    std::map<FontKey, int> faces_;
    std::vector<FontKey> faceOrder_;
    std::vector<Rgb> colors_;
    bool plain_ = false;
};

}  // namespace

std::string Editor::RtfOf(int from, int to) const {
    from = std::clamp(from, 0, doc.Size() - 1);
    to = std::clamp(to, from, doc.Size());
    std::string text;
    {
        Out out(doc, text);
        out.Header(from, to);
        int i = from;
        bool first = true;
        while (i < to || first) {
            int end = i;
            while (end < to && !Model::IsLineEnd(doc.At(end).c)) ++end;
            if (!first) out.W().LineEnd();
            first = false;
            const int line = doc.LineOf(std::min(end, doc.Size() - 1));
            out.Align(doc.At(doc.LineEnd(line)).para);
            out.Runs(i, end);
            out.W().Word("par");
            i = end + 1;
            if (i >= to) break;
        }
    }
    return text;
}

std::string Editor::WholeRtf() const {
    std::string text;
    {
        Out out(doc, text);
        out.Header(0, doc.Size());
        rtf::Writer& w = out.W();
        bool inTable = false;
        int rowStarted = 0;
        for (int line = 0, lines = doc.LineCount(); line < lines; ++line) {
            const int start = doc.LineStart(line), end = doc.LineEnd(line);
            const Char& e = doc.At(end);
            if (line > 0) w.LineEnd();
            if (e.c == kRowChar) {
                w.Word("row");
                rowStarted = 0;
                continue;
            }
            if (e.cell == 0) {
                if (inTable) w.Word("pard");
                inTable = false;
                out.Align(e.para);
                out.Runs(start, end);
                if (line + 1 < lines) w.Word("par");
                continue;
            }
            const Cell& cell = doc.Cells()[static_cast<std::size_t>(e.cell - 1)];
            if (rowStarted != cell.row) {
                rowStarted = cell.row;
                inTable = true;
                w.Word("trowd");
                const Row& row = doc.Rows()[static_cast<std::size_t>(cell.row - 1)];
                if (row.height != 0) w.Word("trrh", row.height);
                int right = 0;
                for (const Cell& c : doc.Cells()) {
                    if (c.row != cell.row) continue;
                    if (c.flags & kCellVertCentre) w.Word("clvertalc");
                    right += c.width;
                    w.Word("cellx", right);
                }
            }
            out.Align(e.para);
            w.Word("intbl");
            out.Runs(start, end);
            w.Word(e.c == kCellChar ? "cell" : "par");
        }
    }
    return text;
}

}  // namespace ter
