/*
 * Keeps one document model together with a caret, an anchor, a pending character format and a
 * bounded undo stack, and carries out editing and caret commands on them. Each change snapshots
 * the document before it acts. A run of typed text shares the snapshot taken at its first
 * character (typing_), and any caret move or other edit ends that run. A format chosen with no
 * selection waits in pending_ for the next insertion, unless the paragraph is empty. Copy and cut
 * remember the copied text and a formatted fragment, so a later paste of the same text brings back
 * its formats.
 */
#include "platform/editor/editor.h"

#include <algorithm>

#include "platform/system/clipboard.h"

namespace ter {
namespace {

// At most 100 states are kept; Snapshot drops the oldest beyond that.
constexpr std::size_t kUndoDepth = 100;

// What the last copy put on the clipboard, so that a paste of the same text keeps its formats
// even without an RTF reader.
struct Copied {
    std::string text;
    Model fragment;
    // False until the first copy or cut in the process.
    bool valid = false;
};
Copied& LastCopy() {
    static Copied copied;
    return copied;
}

}  // namespace

Editor::Editor() { Clear(); }

void Editor::Clear() {
    doc.Clear(defaultFont);
    caret_ = anchor_ = 0;
    firstLine_ = 0;
    // -1 means no format is pending.
    pending_ = -1;
    typing_ = false;
    undo_.clear();
}

// ---- Caret and selection ----

void Editor::Keep(int& pos) const {
    // Clamped to 0 .. Size()-1. The last index is the final paragraph end, the place after all
    // text.
    pos = std::clamp(pos, 0, doc.Size() - 1);
    // In keep-in-cell mode, the target is held inside the cell of the current caret, not of the
    // target.
    if ((flags3 & kFlags3KeepInCell) != 0) {
        int first = 0, end = 0;
        if (doc.CellRange(caret_, first, end)) pos = std::clamp(pos, first, end);
    }
    // The caret never rests on a row end.
    while (pos < doc.Size() - 1 && doc.At(pos).c == kRowChar) ++pos;
}

void Editor::SetCaret(int pos, bool extend) {
    Keep(pos);
    if (pos != caret_) {
        // A pending format given to an empty paragraph stays with it; any other goes.
        ForgetPending();
        typing_ = false;
    }
    caret_ = pos;
    // With extend, the anchor stays put and the span between the two becomes the selection.
    if (!extend) anchor_ = pos;
}

void Editor::Select(int from, int to) {
    // Only clamped to the document. Unlike SetCaret, there is no keep-in-cell limit and no row-end
    // skip.
    from = std::clamp(from, 0, doc.Size() - 1);
    to = std::clamp(to, 0, doc.Size() - 1);
    if (to != caret_) ForgetPending();
    typing_ = false;
    anchor_ = from;
    caret_ = to;
}

void Editor::ClampCaret() {
    caret_ = std::clamp(caret_, 0, doc.Size() - 1);
    anchor_ = std::clamp(anchor_, 0, doc.Size() - 1);
}

int Editor::MoveLine(int delta) const {
    int line = 0, column = 0;
    doc.RowCol(caret_, line, column);
    int target = line + delta;
    // Row ends are no place for the caret: step over them.
    while (target >= 0 && target < doc.LineCount() && doc.At(doc.LineStart(target)).c == kRowChar)
        target += delta;
    if (target < 0 || target >= doc.LineCount()) return caret_;
    return doc.Abs(target, column);
}

// ---- Editing ----

void Editor::Snapshot() {
    undo_.push_back(State{doc, caret_, anchor_});
    // Erasing the front of the vector drops the oldest state.
    if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
}

bool Editor::Undo() {
    if (undo_.empty()) return false;
    State s = std::move(undo_.back());
    undo_.pop_back();
    doc = std::move(s.doc);
    caret_ = s.caret;
    anchor_ = s.anchor;
    // The restored positions are clamped against the restored document.
    ClampCaret();
    pending_ = -1;
    typing_ = false;
    return true;
}

int Editor::EffectiveFont() const {
    // A pending format wins. Otherwise the character before the caret on the same line is used, so
    // typing continues its left neighbour's format. At a line start, the character at the caret is
    // used, which for an empty paragraph is its end.
    if (pending_ >= 0) return pending_;
    const int line = doc.LineOf(caret_);
    if (caret_ > doc.LineStart(line)) return doc.At(caret_ - 1).font;
    return doc.At(caret_).font;
}

int Editor::InsertionFont() const {
    CharFormat f = doc.Font(EffectiveFont());
    // The picture is cleared so text typed right after a picture does not become one.
    f.picture = 0;
    return const_cast<Model&>(doc).AddFont(f);
}

bool Editor::DeleteSelection() {
    if (!HasSelection()) return false;
    const int from = SelStart(), to = SelEnd();
    // A range holding any protected character is left whole; false tells the caller nothing
    // changed.
    if (doc.RangeProtected(from, to)) return false;
    if (!doc.Erase(from, to)) return false;
    // Cell and row ends stay: the caret goes where the first removed character was.
    caret_ = anchor_ = from;
    ClampCaret();
    return true;
}

bool Editor::InsertText(const std::string& text) { return Insert(text, -1); }

// TypeText forces the keyboard's character set. InsertText passes -1 to keep the format's own.
bool Editor::TypeText(const std::string& text) { return Insert(text, charset); }

bool Editor::Insert(const std::string& text, int withCharset) {
    if (text.empty()) return false;
    if (HasSelection() && doc.RangeProtected(SelStart(), SelEnd())) return false;
    // Only the first insertion of a typing run takes a snapshot, so Undo removes the whole run at
    // once.
    if (!typing_) Snapshot();
    // The format is taken before the selection is removed, from the caret's context at that
    // moment.
    int font = InsertionFont();
    if (withCharset >= 0 && doc.Font(font).charset != withCharset) {
        CharFormat f = doc.Font(font);
        f.charset = withCharset;
        font = doc.AddFont(f);
    }
    if (HasSelection()) DeleteSelection();
    if (doc.InsideProtected(caret_)) return false;
    const int before = doc.Size();
    if (!doc.Insert(caret_, text, font)) return false;
    // The caret advances by the growth of the model, not by text.size(), so it follows however
    // many characters Insert actually stored.
    caret_ += doc.Size() - before;
    anchor_ = caret_;
    // The pending format has been used; the text keeps it, and so does a new empty paragraph.
    pending_ = -1;
    const int line = doc.LineOf(caret_);
    // When the text ended in a paragraph end, the caret sits in a new empty paragraph. Its end
    // takes the format so the next typing keeps it; a row end is left alone.
    if (doc.LineStart(line) == doc.LineEnd(line) && doc.At(caret_).c != kRowChar) doc.SetFont(caret_, font);
    typing_ = true;
    return true;
}

namespace {

// The characters [begin, end) of a model as characters of another (their formats and pictures
// added to it); cell ends become paragraph ends and row ends go.
std::vector<Char> CopyChars(const Model& from, int begin, int end, Model& into) {
    std::vector<Char> chars;
    // The bounds are clamped to the source model.
    for (int i = std::max(begin, 0); i < std::min(end, from.Size()); ++i) {
        Char ch = from.At(i);
        if (ch.c == kRowChar) continue;
        if (ch.c == kCellChar) ch.c = kParaChar;
        CharFormat f = from.Font(ch.font);
        if (f.picture != 0) {
            const Picture* p = from.PictureOf(f.picture);
            // A picture the source cannot find leaves the character with picture id 0.
            f.picture = p ? into.AddPicture(*p) : 0;
        }
        ch.font = into.AddFont(f);
        chars.push_back(ch);
    }
    return chars;
}

}  // namespace

Model Editor::Fragment(int from, int to) const {
    Model m;
    m.InsertChars(0, CopyChars(doc, from, to, m));
    return m;
}

bool Editor::InsertModel(const Model& from) {
    if (HasSelection() && doc.RangeProtected(SelStart(), SelEnd())) return false;
    // Unlike typing, each model insertion is its own undo step.
    Snapshot();
    typing_ = false;
    if (HasSelection()) DeleteSelection();
    if (doc.InsideProtected(caret_)) return false;
    // The source's last character, its final paragraph end, is left out, so a one-paragraph model
    // adds no extra paragraph.
    std::vector<Char> chars = CopyChars(from, 0, from.Size() - 1, doc);
    const int before = doc.Size();
    if (!doc.InsertChars(caret_, std::move(chars))) return false;
    caret_ += doc.Size() - before;
    anchor_ = caret_;
    pending_ = -1;
    return true;
}

int Editor::PastePicture(int format, const std::string& data, int width, int height) {
    // Returns the new picture id, or 0 when the caret or selection is protected or the insertion
    // fails.
    if (doc.InsideProtected(caret_) || (HasSelection() && doc.RangeProtected(SelStart(), SelEnd()))) return 0;
    Snapshot();
    typing_ = false;
    if (HasSelection()) DeleteSelection();
    const int id = doc.AddPicture(Picture{format, data, width, height});
    CharFormat f = doc.Font(InsertionFont());
    f.picture = id;
    Char ch;
    ch.c = kPictureChar;
    ch.font = doc.AddFont(f);
    if (!doc.InsertChars(caret_, {ch})) return 0;
    // Caret and anchor both go past the single picture character.
    anchor_ = ++caret_;
    return id;
}

bool Editor::CreateTable(int rows, int columns) {
    Snapshot();
    // Columns get equal widths: a text width of 9000 over 3 columns gives 3000 each. Zero columns
    // gives width 0.
    const int width = columns > 0 ? TextWidth() / columns : 0;
    const int at = doc.CreateTable(caret_, rows, columns, width);
    if (at < 0) {
        // A failed table leaves the undo stack as it was.
        undo_.pop_back();
        return false;
    }
    // The new cells take the default cell margin.
    const int cells = rows * columns;
    // The new cells are taken to be the last rows*columns ids, which count from 1. With 2 cells
    // before a 2 by 3 table, Cells() holds 8 and ids 3 to 8 get the margin.
    for (int id = static_cast<int>(doc.Cells().size()) - cells + 1;
         id <= static_cast<int>(doc.Cells().size()); ++id)
        doc.CellAt(id).margin = defCellMargin;
    caret_ = anchor_ = at;
    typing_ = false;
    return true;
}

// ---- Formats ----

void Editor::ChangeFormat(const std::function<void(CharFormat&)>& change) {
    typing_ = false;
    // With a selection, every selected character is rewritten, all as one undo step.
    if (HasSelection()) {
        Snapshot();
        for (int i = SelStart(); i < SelEnd(); ++i) {
            CharFormat f = doc.Font(doc.At(i).font);
            change(f);
            doc.SetFont(i, doc.AddFont(f));
        }
        return;
    }
    // Without a selection, the change applies to the format the next insertion would use.
    CharFormat f = doc.Font(EffectiveFont());
    f.picture = 0;
    change(f);
    const int font = doc.AddFont(f);
    const int line = doc.LineOf(caret_);
    if (doc.LineStart(line) == doc.LineEnd(line)) {
        // An empty paragraph keeps the format on its end.
        Snapshot();
        doc.SetFont(caret_, font);
        pending_ = -1;
    } else {
        // In a paragraph with text, the format waits in pending_ until Insert uses it or the caret
        // moves.
        pending_ = font;
    }
}

void Editor::SetParaFlags(int bits, bool on) {
    Snapshot();
    typing_ = false;
    const int last = doc.LineOf(HasSelection() ? std::max(SelStart(), SelEnd() - 1) : caret_);
    for (int line = doc.LineOf(SelStart()); line <= last; ++line) {
        // Paragraph flags live on each line's end character.
        const int flags = doc.At(doc.LineEnd(line)).para;
        doc.SetParaFlags(line, on ? (flags | bits) : (flags & ~bits));
    }
}

void Editor::ParaNormal() {
    Snapshot();
    typing_ = false;
    const int last = doc.LineOf(HasSelection() ? std::max(SelStart(), SelEnd() - 1) : caret_);
    for (int line = doc.LineOf(SelStart()); line <= last; ++line) doc.SetParaFlags(line, 0);
}

void Editor::SetCellFlags(int bits, bool on) {
    Snapshot();
    typing_ = false;
    // With no selection, the span is the one character at the caret, so only its cell changes.
    const int to = HasSelection() ? SelEnd() : caret_ + 1;
    for (int i = SelStart(); i < to && i < doc.Size(); ++i) {
        const int cell = doc.At(i).cell;
        // Cell id 0 marks a character outside any table.
        if (cell == 0) continue;
        Cell& c = doc.CellAt(cell);
        c.flags = on ? (c.flags | bits) : (c.flags & ~bits);
    }
}

// ---- Commands ----

int Editor::MenuEnable(int id) const {
    // 0 enables the menu item and 1 grays it.
    switch (id) {
        case kCmdCut:
            return HasSelection() && !doc.RangeProtected(SelStart(), SelEnd()) ? 0 : 1;
        case kCmdCopy:
            return HasSelection() ? 0 : 1;
        case kCmdPaste: {
            bool any = false;
            // A failing clipboard query counts as nothing to paste.
            try {
                any = sys::ClipboardGetFormat(sys::CF_TEXT) || sys::ClipboardGetFormat(sys::CF_RTF);
            } catch (...) {
                any = false;
            }
            return any && !doc.InsideProtected(caret_) ? 0 : 1;
        }
        case kCmdUndo:
            return undo_.empty() ? 1 : 0;
        case kCmdDelete:
        case kCmdSelectAll:
        case kCmdProtect:
        case kCmdProtectionLock:
        case kCmdGridlines:
            return 0;
        default:
            return 0;
    }
}

bool Editor::Command(int id) {
    // Caret commands never extend here; TerControl::RunCommand rebuilds a Shift selection around
    // them.
    const bool extend = false;
    switch (id) {
        case kCmdPageUp:
        case kCmdTextStart: {
            int pos = 0;
            int first = 0, end = 0;
            if ((flags3 & kFlags3KeepInCell) && doc.CellRange(caret_, first, end)) pos = first;
            // Page Up goes to the first line of the document, or of the cell, keeping the caret's
            // column. Text Start goes to that first character.
            if (id == kCmdPageUp) {
                int line = 0, column = 0;
                doc.RowCol(caret_, line, column);
                pos = doc.Abs(doc.LineOf(pos), column);
            }
            SetCaret(pos, extend);
            return true;
        }
        case kCmdPageDown:
        case kCmdTextEnd: {
            // The target is the final paragraph end, or the cell's end in keep-in-cell mode.
            int pos = doc.Size() - 1;
            int first = 0, end = 0;
            if ((flags3 & kFlags3KeepInCell) && doc.CellRange(caret_, first, end)) pos = end;
            SetCaret(pos, extend);
            return true;
        }
        case kCmdLineUp:
            SetCaret(MoveLine(-1), extend);
            return true;
        case kCmdLineDown:
            SetCaret(MoveLine(1), extend);
            return true;
        case kCmdLeft:
            // With a selection, Left collapses it at its start. Otherwise it steps back over row
            // ends, and a step before 0 is clamped by Keep.
            if (HasSelection()) {
                SetCaret(SelStart());
            } else {
                int pos = caret_ - 1;
                while (pos > 0 && doc.At(pos).c == kRowChar) --pos;
                SetCaret(pos);
            }
            return true;
        case kCmdRight:
            // Right relies on Keep to clamp the position and to skip a row end forward.
            SetCaret(HasSelection() ? SelEnd() : caret_ + 1);
            return true;
        case kCmdLineStart:
            SetCaret(doc.LineStart(doc.LineOf(caret_)));
            return true;
        case kCmdLineEnd:
            SetCaret(doc.LineEnd(doc.LineOf(caret_)));
            return true;
        case kCmdDelete:
        case kCmdBackspace: {
            typing_ = false;
            if (HasSelection()) {
                if (doc.RangeProtected(SelStart(), SelEnd())) return false;
                Snapshot();
                return DeleteSelection();
            }
            // Delete removes the character at the caret and Backspace the one before it. Backspace
            // at 0 gives -1 and fails.
            const int at = id == kCmdDelete ? caret_ : caret_ - 1;
            // The final paragraph end can never be deleted.
            if (at < 0 || at >= doc.Size() - 1) return false;
            const char c = doc.At(at).c;
            // Cell and row ends are never deleted one at a time.
            if (c == kCellChar || c == kRowChar) return false;
            if (doc.RangeProtected(at, at + 1)) return false;
            Snapshot();
            doc.Erase(at, at + 1);
            caret_ = anchor_ = at;
            pending_ = -1;
            return true;
        }
        case kCmdSelectAll:
            Select(0, doc.Size() - 1);
            return true;
        case kCmdCopy:
        case kCmdCut: {
            if (!HasSelection()) return false;
            if (id == kCmdCut && doc.RangeProtected(SelStart(), SelEnd())) return false;
            const std::string text = SelectedText();
            sys::ClipboardClear();
            sys::ClipboardSetText(text, sys::CF_TEXT);
            sys::ClipboardSetText(RtfOf(SelStart(), SelEnd()), sys::CF_RTF);
            Copied& copied = LastCopy();
            // The remembered text is read back from the clipboard, so a later paste compares it
            // with the same form of the text.
            copied.text = sys::ClipboardGetText(sys::CF_TEXT);
            copied.fragment = Fragment(SelStart(), SelEnd());
            copied.valid = true;
            if (id == kCmdCut) {
                Snapshot();
                DeleteSelection();
            }
            return true;
        }
        case kCmdPaste: {
            if (MenuEnable(kCmdPaste) != 0) return false;
            const std::string text = sys::ClipboardGetText(sys::CF_TEXT);
            const Copied& copied = LastCopy();
            Model from;
            bool haveModel = false;
            // If the clipboard still holds the last copied text, the remembered fragment is used.
            // Otherwise RTF is used when it is readable, and plain text when it is not.
            if (copied.valid && copied.text == text) {
                from = copied.fragment;
                haveModel = true;
            } else if (sys::ClipboardGetFormat(sys::CF_RTF)) {
                haveModel = ReadRtf(sys::ClipboardGetText(sys::CF_RTF), from);
            }
            if (haveModel) return InsertModel(from);
            typing_ = false;
            return InsertText(text);
        }
        case kCmdUndo:
            return Undo();
        case kCmdRepaginate:
            // Only counted; no layout is done here.
            ++repaginations;
            return true;
        case kCmdProtect:
            if (!HasSelection()) return false;
            Snapshot();
            for (int i = SelStart(); i < SelEnd(); ++i) {
                CharFormat f = doc.Font(doc.At(i).font);
                f.style |= kStyleProtected;
                doc.SetFont(i, doc.AddFont(f));
            }
            return true;
        case kCmdProtectionLock:
            doc.protection = !doc.protection;
            return true;
        case kCmdGridlines:
            gridlines = !gridlines;
            return true;
        case kCmdParaStart:
            SetCaret(doc.LineStart(doc.LineOf(caret_)));
            return true;
        default:
            return false;
    }
}

// ---- Text out ----

std::string Editor::PlainText() const {
    std::string out;
    const auto& chars = doc.Chars();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char c = chars[i].c;
        if (c == kParaChar || c == kRowChar) {
            // The final paragraph end writes no CR LF when it closes an empty last paragraph. So
            // "ab/" gives "ab\r\n", "ab//" also gives "ab\r\n", and a lone "/" gives "".
            const bool lastEmpty = i + 1 == chars.size() && (i == 0 || Model::IsLineEnd(chars[i - 1].c));
            if (!lastEmpty) out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Editor::Sketch() const {
    // Builds a one-line picture of the document: [ and ] mark the selection's bounds, | the caret,
    // / a paragraph end, # a cell end, = a row end and P a picture.
    std::string out;
    for (int p = 0; p < doc.Size(); ++p) {
        if (HasSelection() && p == SelStart()) out += '[';
        if (HasSelection() && p == SelEnd()) out += ']';
        if (p == caret_) out += '|';
        const char c = doc.At(p).c;
        out += c == kParaChar      ? '/'
               : c == kCellChar    ? '#'
               : c == kRowChar     ? '='
               : c == kPictureChar ? 'P'
                                   : c;
    }
    return out;
}

std::string Editor::SelectedText() const {
    std::string out;
    for (int i = SelStart(); i < SelEnd(); ++i) {
        const char c = doc.At(i).c;
        // Every line end, as Model::IsLineEnd counts it, becomes CR LF, the last one included.
        if (Model::IsLineEnd(c)) {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace ter
