/*
 * Turns RTF text into a SimpleDocument of paragraph and table-row blocks, then lays that document
 * out on stacked paper sheets and paints it. Reader walks the tokens once, keeping a stack of
 * per-group State copies so that formatting and destination end with their group, while font and
 * colour tables, fields and the row definition are collected in members. Body text gathers into
 * runs and paragraphs, which go either straight to the document or into the cells of the row being
 * built. DocumentSheets takes the finished document, breaks paragraphs into lines and places lines
 * and rows on sheets. Paint then draws the sheets, cell boxes and lines that meet the painted
 * area.
 */
#include "platform/presenter/word_document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "platform/presenter/internal.h"
#include "platform/rtf/token.h"
#include "platform/runtime/text.h"
#include "platform/word/barcodefield.h"

namespace present {

// Joins the runs' text with no separator; bar-code runs add their text, which is empty when Bars
// made them.
std::string DocParagraph::Text() const {
    std::string text;
    for (const DocRun& r : runs) text += r.text;
    return text;
}

namespace {

// Where a group's text goes: Body into paragraphs, the two tables into fonts_ and colors_,
// FieldCode into a field's code, Skip nowhere.
enum class Dest { Body, FontTable, ColorTable, FieldCode, Skip };

// What a group inherits and can change; GroupOpen pushes a copy of the enclosing State, so a
// change lasts only until its group closes.
struct State {
    DocRun format;
    int align = 0;
    bool inTable = false;
    Dest dest = Dest::Body;
    int field = -1;  // FieldCode: the field whose code this is
    // True only in the group that held \field; it is cleared on each copy so that closing a nested
    // group does not end the field.
    bool opensField = false;
    int uc = 1;
};

// One field being read; fields_ holds them as a stack, so nested fields end innermost first.
struct Field {
    std::string code;
    // Set by \fldrslt; a field without a result shows its code instead.
    bool hasResult = false;
    std::vector<bool> bars;  // a postal bar code's, drawn in the field's place
};

// Lengths read from a document are bounded as the program bounds twips, to a billion either
// way: sums and differences of a few of them stay far inside an int.
constexpr int kTwipsLimit = 1000000000;
int Bounded(int twips) { return std::clamp(twips, -kTwipsLimit, kTwipsLimit); }

// Pictures are skipped too: the simple view draws none.
bool SkippedDestination(std::string_view w) {
    // Only checked on the first word of a group, so these words name destinations whose whole
    // group is dropped.
    return w == "pict" || w == "shppict" || rtf::HoldsNoBodyText(w);
}

// The control words that stand for a character of their own.
const char* SymbolWord(std::string_view w) {
    // Looked up by exact control word; any other word gives null and Word ignores it.
    static const std::map<std::string_view, const char*> kSymbols = {
        {"emdash", "\x97"}, {"endash", "\x96"},    {"bullet", "\x95"},   {"lquote", "\x91"},
        {"rquote", "\x92"}, {"ldblquote", "\x93"}, {"rdblquote", "\x94"}};
    auto it = kSymbols.find(w);
    return it == kSymbols.end() ? nullptr : it->second;
}

// Single use: Read pushes onto stack_ and fills doc_, so each document needs a fresh Reader, as
// ReadSimpleDocument makes.
class Reader {
public:
    // Runs the tokenizer to End and dispatches each token; the root State is never popped, so
    // stray closing braces cannot empty the stack.
    SimpleDocument Read(std::string_view text) {
        rtf::Tokenizer t(text);
        stack_.push_back(State{});
        stack_.back().format = Default();
        bool pendingStar = false, groupStart = false;
        int skipFallback = 0;
        for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
            switch (k.kind) {
                case rtf::TokenKind::GroupOpen:
                    stack_.push_back(stack_.back());
                    stack_.back().opensField = false;
                    pendingStar = false;
                    groupStart = true;
                    skipFallback = 0;
                    // continue skips the resets at the loop's end, so the flags survive to the
                    // next token; {\*\name reaches Word with both still set.
                    continue;
                case rtf::TokenKind::GroupClose:
                    skipFallback = 0;
                    // An unbalanced closing brace is ignored rather than popping the root state.
                    if (stack_.size() > 1) EndGroup();
                    break;
                case rtf::TokenKind::Symbol:
                    if (k.name == "*") {
                        pendingStar = true;
                        continue;
                    }
                    if (k.name == "\\" || k.name == "{" || k.name == "}") Text(std::string(k.name));
                    if (k.name == "~") Text("\xA0");
                    if (k.name == "_") Text("-");
                    break;
                case rtf::TokenKind::HexByte:
                    if (skipFallback > 0) {
                        --skipFallback;
                        break;
                    }
                    Text(std::string(1, static_cast<char>(k.byte)));
                    break;
                case rtf::TokenKind::Text: {
                    std::string_view run = text.substr(k.begin, k.size());
                    const std::size_t drop =
                        std::min<std::size_t>(run.size(), static_cast<std::size_t>(skipFallback));
                    run.remove_prefix(drop);
                    skipFallback -= static_cast<int>(drop);
                    Text(std::string(run));
                    break;
                }
                case rtf::TokenKind::Word: {
                    State& s = stack_.back();
                    // Inside a skipped group no control word matters, not even \par or a format
                    // change.
                    if (s.dest == Dest::Skip) break;
                    // A skipped destination, or any {\* group other than \fldinst, is dropped;
                    // {\*\fldinst still reads the field code.
                    if (groupStart && (SkippedDestination(k.name) || (pendingStar && k.name != "fldinst"))) {
                        s.dest = Dest::Skip;
                        break;
                    }
                    if (k.name == "u") {
                        // Code points above 32767 are written as negative numbers, so -4064
                        // becomes 61472.
                        const char32_t cp = static_cast<char32_t>(k.param < 0 ? k.param + 65536 : k.param);
                        const int b = rt::Byte1252(cp);
                        Text(std::string(1, b >= 0 ? static_cast<char>(b) : '?'));
                        skipFallback = s.uc;
                        break;
                    }
                    Word(s, k);
                    break;
                }
                default:
                    break;
            }
            pendingStar = false;
            groupStart = false;
        }
        while (stack_.size() > 1) EndGroup();
        // Groups left open are closed first so pending fields emit their codes or bars; the last
        // paragraph and row may lack their \par or \row, and flushing keeps their text.
        if (!para_.runs.empty()) EndParagraph(stack_.back());
        if (!cells_.empty() || !cellParas_.empty()) EndRow();
        return std::move(doc_);
    }

private:
    // The run \plain resets to: default formatting with the \deff font's face, if the font table
    // has it yet.
    DocRun Default() const {
        DocRun r;
        auto it = fonts_.find(deff_);
        if (it != fonts_.end()) r.face = it->second;
        return r;
    }

    void EndGroup() {
        // Copied before popping, since the closing group's flags decide what happens after
        // pop_back.
        const State closing = stack_.back();
        // A font entry cut off by its group's end without a ';' is still stored.
        if (closing.dest == Dest::FontTable && !fontText_.empty()) EndFont();
        stack_.pop_back();
        // The field's output is added after the pop, so it goes to the enclosing group's
        // destination: the body, or an outer field's code when nested.
        if (closing.opensField && !fields_.empty()) {
            Field f = std::move(fields_.back());
            fields_.pop_back();
            // A field with a result had its bars computed at \fldrslt; otherwise the code alone
            // decides whether it is a bar code.
            if (!f.hasResult) f.bars = word::PostnetBars(f.code);
            if (!f.bars.empty()) {
                Bars(std::move(f.bars));
            } else if (!f.hasResult) {
                // A field with a result already put its result text in place, so only a field
                // without one shows its trimmed code in braces, marked as field code.
                const std::string code(rt::TrimRightBlanks(rt::TrimLeftBlanks(f.code)));
                if (!code.empty()) Text("{ " + code + " }", true);
            }
        }
    }

    // Routes text by the current group's destination; fieldCode marks runs that Paint draws grey.
    void Text(const std::string& text, bool fieldCode = false) {
        if (text.empty()) return;
        State& s = stack_.back();
        switch (s.dest) {
            case Dest::Skip:
                return;
            case Dest::FontTable:
                fontText_ += text;
                // The face ends at the first ';'; anything after it in the same text is lost when
                // EndFont clears fontText_.
                if (fontText_.find(';') != std::string::npos) EndFont();
                return;
            case Dest::ColorTable:
                // Each ';' completes one table entry with the colour set so far, then resets to
                // black, so a table starting with ';' has black as entry 0.
                for (char c : text) {
                    if (c != ';') continue;
                    colors_.push_back(color_);
                    color_ = Qt::black;
                }
                return;
            case Dest::FieldCode:
                // A field index out of range, such as -1 from \fldinst with no \field, drops the
                // text.
                if (s.field >= 0 && s.field < static_cast<int>(fields_.size()))
                    fields_[static_cast<std::size_t>(s.field)].code += text;
                return;
            case Dest::Body:
                break;
        }
        std::string clean;
        // Source line breaks are not text; \par and \line end paragraphs instead.
        for (char c : text) {
            if (c != '\r' && c != '\n' && c != 0) clean += c;
        }
        if (clean.empty()) return;
        DocRun run = s.format;
        run.fieldCode = fieldCode;
        // Adjacent text of identical format joins the previous run, so a paragraph has one run per
        // format change; bar runs never take text.
        if (!para_.runs.empty()) {
            DocRun& last = para_.runs.back();
            if (last.bars.empty() && last.face == run.face && last.halfPoints == run.halfPoints &&
                last.bold == run.bold && last.italic == run.italic && last.underline == run.underline &&
                last.color == run.color && last.fieldCode == run.fieldCode) {
                last.text += clean;
                return;
            }
        }
        run.text = clean;
        para_.runs.push_back(run);
    }

    // A bar code where the text stands (a field nested in another's code adds nothing to it).
    void Bars(std::vector<bool> bars) {
        const State& s = stack_.back();
        if (s.dest != Dest::Body) return;
        DocRun run = s.format;
        run.bars = std::move(bars);
        para_.runs.push_back(std::move(run));
    }

    void EndFont() {
        // With no ';' the whole text is the face.
        std::string face = fontText_.substr(0, fontText_.find(';'));
        fonts_[fontNumber_] = std::string(rt::TrimRightBlanks(rt::TrimLeftBlanks(face)));
        fontText_.clear();
    }

    void EndParagraph(const State& s) {
        para_.align = s.align;
        // A paragraph inside a table row, or one ending after a cell has closed but before its row
        // ends, belongs to the next cell.
        if (s.inTable || !cells_.empty()) {
            cellParas_.push_back(std::move(para_));
        } else {
            DocBlock b;
            b.newSheet = newSheet_;
            newSheet_ = false;
            b.paragraph = std::move(para_);
            doc_.blocks.push_back(std::move(b));
        }
        para_ = DocParagraph{};
    }

    void EndCell(const State& s) {
        // An empty trailing paragraph is kept only when the cell would otherwise have none, so
        // each cell has at least one paragraph.
        if (!para_.runs.empty() || cellParas_.empty()) {
            para_.align = s.align;
            cellParas_.push_back(std::move(para_));
            para_ = DocParagraph{};
        }
        DocCell cell;
        cell.paragraphs = std::move(cellParas_);
        cellParas_.clear();
        cells_.push_back(std::move(cell));
    }

    void EndRow() {
        // Paragraphs left after the last \cell become one more cell.
        if (!cellParas_.empty()) EndCell(stack_.back());
        DocBlock b;
        b.isRow = true;
        b.newSheet = newSheet_;
        newSheet_ = false;
        // Keeps the definition's left, height and gap; the cells come from what was read, their
        // edges from the definition by position.
        b.row = definition_;
        b.row.cells.clear();
        int right = definition_.left;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            DocCell cell = std::move(cells_[i]);
            // Cells beyond the definition end 1440 twips past the previous one: with one
            // \cellx2000 and two cells read, the second ends at 3440.
            if (i < definition_.cells.size()) {
                cell.right = definition_.cells[i].right;
                cell.vcentre = definition_.cells[i].vcentre;
            } else {
                cell.right = right + 1440;  // a cell the row does not define
            }
            right = cell.right;
            b.row.cells.push_back(std::move(cell));
        }
        cells_.clear();
        // A row with no cells adds no block.
        if (!b.row.cells.empty()) doc_.blocks.push_back(std::move(b));
    }

    void Break() {
        if (!para_.runs.empty()) EndParagraph(stack_.back());
        // A break before any block starts no new sheet, so it never leaves the first sheet blank.
        newSheet_ = !doc_.blocks.empty();
    }

    void Word(State& s, const rtf::Token& k) {
        const std::string_view w = k.name;
        const int p = k.param;
        // A toggle without a parameter or with a nonzero one turns on; \b0 turns it off.
        const bool on = !k.hasParam || p != 0;
        if (w == "fonttbl") {
            s.dest = Dest::FontTable;
        } else if (w == "colortbl") {
            s.dest = Dest::ColorTable;
            colors_.clear();
        } else if (s.dest == Dest::FontTable) {
            if (w == "f") {
                if (!fontText_.empty()) EndFont();
                fontNumber_ = p;
            }
        } else if (s.dest == Dest::ColorTable) {
            // Components are clamped to 0..255; other words in the colour table are ignored.
            const int v = std::clamp(p, 0, 255);
            if (w == "red") color_.setRed(v);
            if (w == "green") color_.setGreen(v);
            if (w == "blue") color_.setBlue(v);
        } else if (w == "field") {
            // The current group ends the field when it closes.
            s.opensField = true;
            fields_.push_back(Field{});
        } else if (w == "fldinst") {
            s.dest = Dest::FieldCode;
            // -1 when no field is open, which Text then ignores.
            s.field = static_cast<int>(fields_.size()) - 1;
        } else if (w == "fldrslt") {
            // The result shows where the field stands (its group's destination: the text, or an
            // outer field's code); a postal bar code's result is its picture, which its bars
            // stand for.
            if (!fields_.empty()) {
                Field& f = fields_.back();
                f.hasResult = true;
                f.bars = word::PostnetBars(f.code);
                // Skipping the result group hides its picture and text; the bars stored here are
                // drawn when the field group closes.
                if (!f.bars.empty()) s.dest = Dest::Skip;
            }
        } else if (FormatWord(s, w, p, k.hasParam, on)) {
        } else if (w == "par" || w == "line") {
            // A break inside a field code only separates words.
            if (s.dest == Dest::FieldCode) {
                Text(" ");
            } else {
                EndParagraph(s);
            }
        } else if (w == "tab") {
            Text("\t");
        } else if (w == "cell" || w == "nestcell") {
            EndCell(s);
        } else if (w == "row" || w == "nestrow") {
            EndRow();
        } else if (w == "page" || w == "sect") {
            Break();
        } else if (w == "trowd") {
            // Each definition starts fresh; later \cellx words append to it, and it serves every
            // row until the next \trowd.
            definition_ = DocRow{};
            vcentre_ = false;
        } else if (w == "trleft") {
            definition_.left = Bounded(p);
        } else if (w == "trrh") {
            definition_.height = Bounded(p);
        } else if (w == "trgaph") {
            definition_.gap = Bounded(std::max(0, p));
        } else if (w == "clvertalc") {
            // Applies only to the next \cellx, which clears it.
            vcentre_ = true;
        } else if (w == "cellx") {
            DocCell c;
            c.right = Bounded(p);
            c.vcentre = vcentre_;
            vcentre_ = false;
            definition_.cells.push_back(std::move(c));
        } else if (w == "paperw" && p > 0) {
            doc_.paperWidth = Bounded(p);
        } else if (w == "paperh" && p > 0) {
            doc_.paperHeight = Bounded(p);
        } else if (w == "margl") {
            doc_.marginLeft = Bounded(std::max(0, p));
        } else if (w == "margr") {
            doc_.marginRight = Bounded(std::max(0, p));
        } else if (w == "margt") {
            doc_.marginTop = Bounded(std::max(0, p));
        } else if (w == "margb") {
            doc_.marginBottom = Bounded(std::max(0, p));
        } else if (w == "uc") {
            s.uc = std::clamp(p, 0, 10);
        } else if (const char* c = SymbolWord(w)) {
            Text(c);
        }
    }

    // The character and paragraph formats; true when w is one of them.
    bool FormatWord(State& s, std::string_view w, int p, bool hasParam, bool on) {
        // Changes the group's State copy, so the format reverts when the group closes.
        DocRun& f = s.format;
        if (w == "deff") {
            deff_ = p;
        } else if (w == "plain") {
            f = Default();
        } else if (w == "f") {
            // An unknown font number leaves the face unchanged.
            if (auto it = fonts_.find(p); it != fonts_.end()) f.face = it->second;
        } else if (w == "fs") {
            // Half points; \fs without a positive parameter is ignored, and sizes are capped at
            // 3276 (1638 points).
            if (hasParam && p > 0) f.halfPoints = std::min(p, 3276);
        } else if (w == "b") {
            f.bold = on;
        } else if (w == "i") {
            f.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw") {
            f.underline = on;
        } else if (w == "ulnone") {
            f.underline = false;
        } else if (w == "cf") {
            // Indexes the colour table as read so far; an index out of range gives black.
            f.color = p >= 0 && p < static_cast<int>(colors_.size()) ? colors_[static_cast<std::size_t>(p)]
                                                                     : QColor(Qt::black);
        } else if (w == "pard") {
            // Resets paragraph properties only; character formatting stays.
            s.align = 0;
            s.inTable = false;
        } else if (w == "intbl") {
            s.inTable = true;
        } else if (w == "ql" || w == "qj") {
            // Justified text is laid out left-aligned; 0, 1 and 2 mean left, centre and right to
            // layOut.
            s.align = 0;
        } else if (w == "qc") {
            s.align = 1;
        } else if (w == "qr") {
            s.align = 2;
        } else {
            return false;
        }
        return true;
    }

    SimpleDocument doc_;
    std::vector<State> stack_;
    std::map<int, std::string> fonts_;
    // deff_ is the default font number, fontNumber_ the entry the font table is reading.
    int deff_ = 0, fontNumber_ = 0;
    std::string fontText_;
    std::vector<QColor> colors_;
    // The colour-table entry being built.
    QColor color_ = Qt::black;
    std::vector<Field> fields_;
    DocParagraph para_;
    // Paragraphs of the cell being built; cells_ holds the finished cells of the current row.
    std::vector<DocParagraph> cellParas_;
    std::vector<DocCell> cells_;
    DocRow definition_;
    // Set by \clvertalc for the next \cellx.
    bool vcentre_ = false;
    // Set by a page or section break and consumed by the next block.
    bool newSheet_ = false;
};

// halfPoints*10 is twips: \fs24 (12 points) is 240 twips, 16 pixels at scale 1 by the rate noted
// below; faces containing Times hint serif, others sans serif.
QFont FontOf(const DocRun& r, double scale) {
    QFont f(QString::fromStdString(r.face));
    f.setStyleHint(r.face.find("Times") != std::string::npos ? QFont::Serif : QFont::SansSerif);
    // Points to pixels at 96 pixels an inch (15 twips a pixel).
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(r.halfPoints * 10.0 / kTwips * scale))));
    f.setBold(r.bold);
    f.setItalic(r.italic);
    f.setUnderline(r.underline);
    return f;
}

// A length of the bar code's measures (thousandths of an inch) in pixels at the scale.
double BarPixels(int thousandths, double scale) { return thousandths * 1.44 / kTwips * scale; }

// From the first bar's left edge to the last bar's right: (count-1) pitches plus one bar width; a
// thousandth of an inch is 1.44 twips.
double BarsWidth(const DocRun& r, double scale) {
    return r.bars.empty()
               ? 0
               : BarPixels(static_cast<int>(r.bars.size() - 1) * word::kPostnetPitch + word::kPostnetBarWidth,
                           scale);
}

}  // namespace

// A fresh Reader per call.
SimpleDocument ReadSimpleDocument(const std::string& rtf) { return Reader().Read(rtf); }

// Places every line and cell box once, in painted-area coordinates, so Paint only filters and
// draws.
DocumentSheets::DocumentSheets(const SimpleDocument& doc, double scale, int gap) : scale_(scale), gap_(gap) {
    auto px = [&](int twips) { return twips / kTwips * scale; };
    sheetSize_ = QSize(std::max(1, static_cast<int>(px(doc.paperWidth))),
                       std::max(1, static_cast<int>(px(doc.paperHeight))));
    const double left = px(doc.marginLeft);
    // The text area is at least 720 twips wide and tall, even when the margins meet or exceed the
    // paper.
    const double width = std::max(px(720), px(doc.paperWidth - doc.marginLeft - doc.marginRight));
    const double top = px(doc.marginTop);
    const double bottom = std::max(top + px(720), px(doc.paperHeight - doc.marginBottom));
    int sheet = 0;
    double y = top;
    // Begins the next sheet when h more would not fit (unless the sheet is still empty).
    auto room = [&](double h) {
        // A sheet's first line is placed even if taller than the area, so an oversized line cannot
        // produce empty sheets.
        if (y + h > bottom && y > top) {
            ++sheet;
            y = top;
        }
    };
    // The lines of a paragraph at (x, 0) in width; returns their height.
    auto layOut = [&](const DocParagraph& para, double x, double w, std::vector<Line>& out) {
        // This paragraph's lines stack from y 0; the caller moves them into place.
        const std::size_t first = out.size();
        Line line{};
        double used = 0;
        const DocRun* lastRun = nullptr;  // the run the line's last part comes from
        auto finish = [&] {
            double height = 0, ascent = 0;
            for (const DocRun& r : line.runs) {
                const QFontMetricsF fm(FontOf(r, scale_));
                // Bars stand on the base line, reaching above the text when taller.
                const double above = r.bars.empty()
                                         ? fm.ascent()
                                         : std::max(fm.ascent(), BarPixels(word::kPostnetFullHeight, scale_));
                // Line height is the tallest ascent, bars included, plus the deepest part below
                // the ascent.
                height = std::max(height, above + fm.height() - fm.ascent());
                ascent = std::max(ascent, above);
            }
            // A line with no parts, from an empty paragraph, takes the height of the paragraph's
            // last font or the default.
            if (line.runs.empty()) {
                const QFontMetricsF fm(FontOf(para.runs.empty() ? DocRun{} : para.runs.back(), scale_));
                height = fm.height();
            }
            // The line's width without its trailing blanks, for the alignment.
            double inked = used;
            if (!line.runs.empty()) {
                const DocRun& r = line.runs.back();
                const std::string trimmed(rt::TrimRightBlanks(r.text));
                inked = line.xs.back() + BarsWidth(r, scale_) +
                        QFontMetricsF(FontOf(r, scale_)).horizontalAdvance(ToQString(trimmed));
            }
            // Centre and right shifts use the inked width; a line wider than w gets no negative
            // shift and stays left.
            const double shift = para.align == 1 ? (w - inked) / 2 : para.align == 2 ? w - inked : 0;
            for (double& rx : line.xs) rx += x + std::max(0.0, shift);
            // Each later line starts at the previous line's bottom.
            const double lineTop = out.size() > first ? out.back().rect.bottom() : 0;
            line.rect = QRectF(x, lineTop, w, height);
            line.baseline = ascent;
            out.push_back(line);
            line = Line{};
            used = 0;
        };
        for (const DocRun& run : para.runs) {
            if (!run.bars.empty()) {
                // A bar code is one piece.
                const double bw = BarsWidth(run, scale_);
                // A bar code wraps only when the line already holds something, so one wider than w
                // stands alone and overflows.
                if (!line.runs.empty() && used + bw > w) finish();
                line.runs.push_back(run);
                line.xs.push_back(used);
                lastRun = &run;
                used += bw;
                continue;
            }
            const QFontMetricsF fm(FontOf(run, scale_));
            std::string text = run.text;
            // Tabs become four spaces, not stops.
            for (std::size_t at; (at = text.find('\t')) != std::string::npos;) text.replace(at, 1, "    ");
            std::size_t start = 0;
            while (start < text.size()) {
                // Each piece is a word with its following spaces: "ab  cd" gives "ab  " and "cd".
                std::size_t end = text.find(' ', start);
                end = end == std::string::npos ? text.size() : text.find_first_not_of(' ', end);
                if (end == std::string::npos) end = text.size();
                const std::string piece = text.substr(start, end - start);
                const double pw = fm.horizontalAdvance(ToQString(piece));
                const double ink = fm.horizontalAdvance(ToQString(std::string(rt::TrimRightBlanks(piece))));
                // Wrapping tests only the inked width, so trailing spaces may pass the edge; a
                // word wider than w stays whole on its own line.
                if (!line.runs.empty() && used + ink > w) finish();
                // Pieces of one run on one line stay one part, drawn by one drawText.
                if (!line.runs.empty() && &run == lastRun) {
                    line.runs.back().text += piece;
                } else {
                    DocRun part = run;
                    part.text = piece;
                    line.runs.push_back(part);
                    line.xs.push_back(used);
                }
                lastRun = &run;
                used += pw;
                start = end;
            }
        }
        // The last, possibly partial line; an empty paragraph still gives one line.
        finish();
    };

    for (const DocBlock& block : doc.blocks) {
        // A page or section break forces the next sheet even when space remains.
        if (block.newSheet) {
            ++sheet;
            y = top;
        }
        if (!block.isRow) {
            std::vector<Line> lines;
            layOut(block.paragraph, left, width, lines);
            for (Line& l : lines) {
                // Paragraphs split between sheets only at line boundaries.
                room(l.rect.height());
                l.rect.moveTop(y);
                l.sheet = sheet;
                y += l.rect.height();
                lines_.push_back(std::move(l));
            }
            continue;
        }
        const DocRow& row = block.row;
        const double gapPx = px(row.gap);
        std::vector<std::vector<Line>> cellLines(row.cells.size());
        std::vector<double> heights(row.cells.size(), 0);
        double content = 0;
        // Cells abut: each begins where the previous one ended, starting at the row's left offset.
        int cellLeft = row.left;
        std::vector<std::pair<double, double>> spans;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const DocCell& cell = row.cells[i];
            // An edge left of the cell's start is raised to 15 twips past it, so no cell has
            // negative width.
            const int cellRight = std::max(cell.right, cellLeft + 15);
            const double x0 = left + px(cellLeft), x1 = left + px(cellRight);
            spans.emplace_back(x0, x1);
            for (const DocParagraph& para : cell.paragraphs) {
                std::vector<Line> lines;
                // Text is inset by the gap on both sides, keeping at least one pixel of width.
                layOut(para, x0 + gapPx, std::max(1.0, x1 - x0 - 2 * gapPx), lines);
                for (Line& l : lines) {
                    l.rect.moveTop(heights[i]);
                    heights[i] += l.rect.height();
                    cellLines[i].push_back(std::move(l));
                }
            }
            content = std::max(content, heights[i]);
            cellLeft = cellRight;
        }
        double rowHeight = content;
        // A negative \trrh is an exact height, a positive one a minimum, zero fits the content;
        // -600 gives 600 twips whatever the text.
        if (row.height < 0) rowHeight = px(-row.height);
        if (row.height > 0) rowHeight = std::max(content, px(row.height));
        // The whole row moves to the next sheet when it does not fit; rows are never split.
        room(rowHeight);
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            CellBox box{sheet, QRectF(spans[i].first, y, spans[i].second - spans[i].first, rowHeight), {}};
            // Centring splits the spare height; content taller than the row is not shifted.
            const double shift = row.cells[i].vcentre ? std::max(0.0, (rowHeight - heights[i]) / 2) : 0;
            for (const DocParagraph& para : row.cells[i].paragraphs) {
                if (!box.text.empty()) box.text += "\r\n";
                box.text += para.Text();
            }
            for (Line& l : cellLines[i]) {
                l.rect.moveTop(y + shift + l.rect.top());
                if (l.rect.top() >= y + rowHeight) break;  // an exact height cuts the cell
                l.sheet = sheet;
                lines_.push_back(std::move(l));
            }
            cells_.push_back(std::move(box));
        }
        y += rowHeight;
    }
    // At least one sheet, even for an empty document.
    sheets_ = sheet + 1;
    // Places on the sheet become places in the painted area.
    for (Line& l : lines_) {
        // Lines and boxes were laid out in sheet coordinates; SheetRect gives each sheet's offset.
        const QPointF at = SheetRect(l.sheet).topLeft();
        l.rect.translate(at);
        for (double& x : l.xs) x += at.x();
    }
    for (CellBox& c : cells_) c.rect.translate(SheetRect(c.sheet).topLeft());
}

// Sheets stack downward with gap_ around them: with height 1000 and gap 10, sheet 2's top is 10 +
// 2*1010 = 2030.
QRectF DocumentSheets::SheetRect(int sheet) const {
    return QRectF(gap_, gap_ + sheet * (static_cast<double>(sheetSize_.height()) + gap_), sheetSize_.width(),
                  sheetSize_.height());
}

QSize DocumentSheets::Size() const {
    // Clamped to Qt's widget size limit for very long documents; the height reaches the top of the
    // sheet after the last, leaving one gap below it.
    auto fit = [](double pixels) { return static_cast<int>(std::min<double>(pixels, QWIDGETSIZE_MAX)); };
    return QSize(fit(sheetSize_.width() + 2.0 * gap_), fit(SheetRect(sheets_).top()));
}

void DocumentSheets::Paint(QPainter& p) const {
    // Only what lies in the area being painted: a document of thousands of sheets costs no
    // more to paint than the sheets in view.
    const QRectF area = p.hasClipping() ? p.clipBoundingRect() : QRectF(p.window());
    auto inView = [&area](const QRectF& r) { return r.bottom() >= area.top() && r.top() <= area.bottom(); };
    const double pitch = sheetSize_.height() + static_cast<double>(gap_);
    // Sheet indices come from the area's edges by the sheet pitch, clamped to 0..sheets_-1: with
    // pitch 1010 and gap 10, an area top of 2500 gives sheet 2.
    const int first = static_cast<int>(std::clamp((area.top() - gap_) / pitch, 0.0, sheets_ - 1.0));
    const int last = static_cast<int>(std::clamp((area.bottom() - gap_) / pitch, 0.0, sheets_ - 1.0));
    for (int s = first; s <= last; ++s) p.fillRect(SheetRect(s), Qt::white);
    // A zero pen width draws one-pixel cell borders at any scale.
    p.setPen(QPen(QColor(192, 192, 192), 0));
    p.setBrush(Qt::NoBrush);
    for (const CellBox& c : cells_) {
        if (inView(c.rect)) p.drawRect(c.rect);
    }
    for (const Line& l : lines_) {
        if (!inView(l.rect)) continue;
        for (std::size_t i = 0; i < l.runs.size(); ++i) {
            const DocRun& r = l.runs[i];
            const double baseline = l.rect.top() + l.baseline;
            // Bars stand on the baseline, full or half height by their value, one pitch apart from
            // the run's x.
            for (std::size_t b = 0; b < r.bars.size(); ++b) {
                const double h =
                    BarPixels(r.bars[b] ? word::kPostnetFullHeight : word::kPostnetHalfHeight, scale_);
                p.fillRect(QRectF(l.xs[i] + BarPixels(static_cast<int>(b) * word::kPostnetPitch, scale_),
                                  baseline - h, BarPixels(word::kPostnetBarWidth, scale_), h),
                           r.color);
            }
            if (r.text.empty()) continue;
            p.setFont(FontOf(r, scale_));
            // Shown field codes are grey; other text takes the run's colour.
            p.setPen(r.fieldCode ? QColor(96, 96, 96) : r.color);
            p.drawText(QPointF(l.xs[i], baseline), ToQString(r.text));
        }
    }
}

}  // namespace present
