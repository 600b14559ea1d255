// One editor window of the kit, without its window: the model, the caret and the selection,
// the pending insertion format, the kit's flags, protection, zoom, paper and margins, undo
// snapshots, the commands by number, and the text and layout that the kit hands out.
//
// - The caret and the anchor are absolute positions; the selection runs between them (empty
//   when they are equal). With bit kFlags3KeepInCell of the third flag word the caret never
//   leaves the cell it is in.
// - Setting a character format with nothing selected sets the pending insertion format: the
//   text typed next takes it. On an empty paragraph it is given to the paragraph end itself,
//   so it stays there when the caret goes away and comes back; elsewhere it lasts until the
//   caret moves.
// - Every change keeps an undo snapshot first (a run of typed characters keeps one); command
//   kCmdUndo goes back one snapshot.
// - The clipboard is the machine's (platform/system/clipboard.h), shared by every editor: a
//   copy puts the selection there as plain text and as RTF; a paste takes the RTF when the
//   clipboard holds it, else the plain text.
// - Layout metric (twips at zoom 100, from the top-left of the text): a line is 1.2 x the
//   largest size on it high, each character as wide as the forms toolkit's text metrics make it
//   (forms/metrics.h: its thousandths of the size, an em being points x 20 twips, bold adding
//   50; a tab as wide as a blank), a picture as wide as it is;
//   the lines of a cell stack inside the cell's column, a row is as high as its tallest cell
//   (exactly its height when that is negative, at least it when positive), and the lines of a
//   vertically centred cell move down by half the height left free. Pixels are twips x zoom
//   / 100 / 15.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/editor/model.h"

namespace ter {

// Command numbers.
constexpr int kCmdPageUp = 600;
constexpr int kCmdPageDown = 601;
constexpr int kCmdLineUp = 602;
constexpr int kCmdLineDown = 603;
constexpr int kCmdLeft = 604;
constexpr int kCmdRight = 605;
constexpr int kCmdDelete = 606;
constexpr int kCmdBackspace = 607;
constexpr int kCmdLineStart = 608;
constexpr int kCmdLineEnd = 609;
constexpr int kCmdTextStart = 612;
constexpr int kCmdTextEnd = 613;
constexpr int kCmdSelectAll = 625;
constexpr int kCmdCut = 628;
constexpr int kCmdCopy = 629;
constexpr int kCmdPaste = 630;
constexpr int kCmdUndo = 638;
constexpr int kCmdRepaginate = 671;
constexpr int kCmdProtect = 689;
constexpr int kCmdProtectionLock = 690;
constexpr int kCmdGridlines = 699;
constexpr int kCmdParaStart = 715;  // drops the selection, caret to the start of its paragraph

// Bits of the third flag word.
constexpr int kFlags3KeepInCell = 0x20;

// Content formats of the wrapper.
constexpr int kFormatRtf = 0;
constexpr int kFormatText = 1;

struct Paper {
    int paper = 0;
    int width = 12240;
    int height = 15840;
    int orientation = 1;
};

struct Margins {
    int left = 1440, right = 1440, top = 1440, bottom = 1440;
};

// Reads RTF into a model of its own (the paragraphs, formats and pictures; tables reduced to
// their text; rtf_reader.cpp says what it reads); false when the text is no RTF. The text
// after the last paragraph mark is the model's last paragraph.
bool ReadRtf(const std::string& rtf, Model& out);

// Where a line lies, in twips at zoom 100.
struct LineBox {
    int x = 0, y = 0, width = 0, height = 0;  // the text of the line
    int left = 0, right = 0;                  // the column it stands in (its cell, or the text)
};

class Editor {
public:
    Editor();

    Model doc;

    // ---- Caret and selection ----
    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    int SelStart() const { return std::min(caret_, anchor_); }
    int SelEnd() const { return std::max(caret_, anchor_); }
    // Moves the caret (clamped; kept in its cell with kFlags3KeepInCell); extend keeps the
    // anchor, else the selection goes.
    void SetCaret(int pos, bool extend = false);
    void Select(int from, int to);
    void Deselect() { anchor_ = caret_; }

    // ---- Editing ----
    // Types text at the caret (replacing the selection) in the insertion format.
    bool InsertText(const std::string& text);
    // Text from the keyboard: its bytes are in the keyboard's code page, so it takes the
    // keyboard's character set (charset, set by TerSetCharSet; 0 the ANSI one) in its format.
    bool TypeText(const std::string& text);
    // Inserts a model's text at the caret (replacing the selection); its last paragraph end
    // is kept, as a pasted or inserted RTF text keeps it.
    bool InsertModel(const Model& from);
    bool DeleteSelection();
    // The characters of [from, to) as a model of their own (cell ends become paragraph ends).
    Model Fragment(int from, int to) const;
    // Runs a command by number; false when it did nothing.
    bool Command(int id);
    // 0 when the command can run now, else 1 (as the kit's menu state).
    int MenuEnable(int id) const;
    // Inserts a picture at the caret; its id, 0 in protected text.
    int PastePicture(int format, const std::string& data, int width, int height);
    // A table at the caret; false when refused.
    bool CreateTable(int rows, int columns);

    // ---- Formats ----
    // The format in force at the caret: the pending one, else the character before the caret
    // on its line, else the character at the caret.
    int EffectiveFont() const;
    // Changes the selection's characters (or the pending format) with change.
    void ChangeFormat(const std::function<void(CharFormat&)>& change);
    // Sets or clears paragraph bits on the lines of the selection (or the caret's line);
    // ParaNormal gives them the plain, left-aligned form.
    void SetParaFlags(int bits, bool on);
    void ParaNormal();
    // Cell flags of the cells the selection touches (or the caret's cell).
    void SetCellFlags(int bits, bool on);
    CharFormat defaultFont;

    // ---- Text out ----
    std::string PlainText() const;
    std::string SelectedText() const;
    // The text drawn in one line for diagnostics and tests: "|" at the caret, "[" and "]"
    // around the selection, "/" a paragraph end, "#" a cell end, "=" a row end, "P" a picture.
    std::string Sketch() const;
    // RTF of [from, to) (no table markup), and of the whole content (with tables).
    std::string RtfOf(int from, int to) const;
    std::string WholeRtf() const;

    // ---- Layout ----
    std::vector<LineBox> Layout() const;
    // The caret's point in pixels of the window (zoom and scrolling applied).
    void CaretPixels(int& x, int& y) const;
    // The position under a point in pixels of the window.
    int PositionAt(int px, int py) const;

    // ---- The window's view ----
    // The line that the window shows at its top: the lines before it are scrolled out of the
    // window, whose pixels (CaretPixels, PositionAt, the painting) start at this line's top.
    int FirstShownLine() const { return firstLine_; }
    // Scrolls a line at a time so that the caret's line stands whole in a window viewHeight
    // pixels high, as a rich-text control keeps its caret in view: a caret above the first
    // shown line makes its line the first; a line that ends below the window brings up the
    // fewest lines that show it whole (its own line first when it is taller than the window);
    // a text grown shorter scrolls back as far as its end leaves room below it. The text and
    // its layout do not change. Without a height (0 or less) nothing moves.
    void ScrollToCaret(int viewHeight);
    // How far the text is scrolled up, in pixels of the window.
    int ScrollPixels() const;
    // Twips across the character at pos (zoom 100): the layout metric's advance.
    int AdvanceAt(int pos) const;
    // Twips across the text when no table gives a width.
    int TextWidth() const;

    // ---- Undo ----
    void Snapshot();
    bool Undo();

    // ---- State that the kit keeps ----
    int flags1 = 0;
    int flags3 = 0;
    bool gridlines = false;
    int zoom = 100;
    Paper paper;
    Margins margins;
    int defCellMargin = 0;
    int charset = 0;  // the keyboard's character set, for TypeText
    int accelHandle = 0;
    bool refresh = true;
    int repaints = 0;
    int repaginations = 0;
    void Clear();

private:
    struct State {
        Model doc;
        int caret = 0, anchor = 0;
    };
    // InsertText with the font's character set replaced (-1: kept).
    bool Insert(const std::string& text, int withCharset);
    void Keep(int& pos) const;
    void ClampCaret();
    int MoveLine(int delta) const;
    int InsertionFont() const;
    void ForgetPending() { pending_ = -1; }

    // The first shown line's top in pixels, from boxes of the current layout.
    int ScrollOf(const std::vector<LineBox>& boxes) const;

    int caret_ = 0;
    int anchor_ = 0;
    int firstLine_ = 0;
    int pending_ = -1;
    bool typing_ = false;
    std::vector<State> undo_;
};

}  // namespace ter
