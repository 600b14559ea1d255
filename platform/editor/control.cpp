/*
 * Ties one Editor to a forms-toolkit control. While its form is loaded, the control is listed in a
 * process-wide map by window handle, so kit functions can find it. A person's clicks and keys
 * become kit commands after CommandNotice has had a chance to cancel them. Every entry point that
 * may change the caret, the selection or the text opens an Action. The outermost Action records
 * the caret, anchor and size; when it closes, RaiseAfter scrolls the view and raises CaretMoved,
 * SelectionChanged and CaretShown. For a TerArray member, those events go to the array's handlers
 * with the index first.
 */
#include "platform/editor/control.h"

#include <map>

#include "platform/editor/ter.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/metrics.h"
#include "platform/system/fonts.h"

namespace ter {
namespace {

// The kit's windows, by handle. Never destroyed, as the toolkit's own lists: an editor of a form
// that is still loaded when the process ends is destroyed with its form, after the statics of
// this file, and takes itself out of the list then.
std::map<sys::HWND, TerControl*>& Windows() {
    // Allocated once and never freed, so the map outlives every static destructor and a late
    // ~TerControl can still take itself out of it.
    static auto& windows = *new std::map<sys::HWND, TerControl*>;
    return windows;
}

}  // namespace

TerControl* TerFromWindow(sys::HWND window) {
    auto it = Windows().find(window);
    return it == Windows().end() ? nullptr : it->second;
}

TerControl::~TerControl() {
    // Erases every entry that points at this control, whatever handle it was filed under.
    for (auto it = Windows().begin(); it != Windows().end();) {
        it = it->second == this ? Windows().erase(it) : std::next(it);
    }
}

void TerControl::OnFormLoaded() {
    Control::OnFormLoaded();
    // A control without a window (handle 0) is not listed. The kit flags start from their defaults
    // on each load.
    if (hWnd() != 0) Windows()[hWnd()] = this;
    kit_.flags1 = DefaultFlags();
}

void TerControl::OnFormUnloaded() {
    // Taken out of the map first, so TerFromWindow no longer finds this control during or after
    // the unload.
    Windows().erase(hWnd());
    Control::OnFormUnloaded();
    // The next load starts from an empty editor, as a new window does.
    kit_ = Editor();
    dataFormat_ = kFormatRtf;
}

void TerControl::AssignProps(const forms::Control& from) {
    Control::AssignProps(from);
    // Only the data format is copied, and only from another TerControl; any other source passes
    // just the base properties.
    if (auto* t = dynamic_cast<const TerControl*>(&from)) dataFormat_ = t->dataFormat_;
}

TerArray* TerControl::ArrayOf() const { return dynamic_cast<TerArray*>(Array()); }

int TerControl::ViewHeight() const {
    // Height is in twips. For example, a control 100 pixels high leaves 100 - 2 = 98 pixels of
    // view inside its one-pixel border.
    return static_cast<int>(Height) / forms::kTwipsPerPixel - 2 * kWindowBorder;
}

// ---- Wrapper properties ----

std::string TerControl::Data() const {
    return dataFormat_ == kFormatText ? kit_.PlainText() : kit_.WholeRtf();
}

void TerControl::SetData(const std::string& content) {
    // The whole replacement is one Action, so the events come once, at the end, with the caret
    // back at 0.
    Action action(*this);
    kit_.Snapshot();
    kit_.doc.Clear(kit_.defaultFont);
    kit_.SetCaret(0);
    // An empty content leaves the editor empty.
    if (content.empty()) return;
    if (dataFormat_ != kFormatText) {
        Model m;
        // When the content is not readable RTF, it falls through and is inserted as plain text.
        if (ReadRtf(content, m)) {
            kit_.InsertModel(m);
            // The last paragraph of the content is the editor's last paragraph.
            const Char& last = m.At(m.Size() - 1);
            // InsertModel leaves out the model's final paragraph end, so that end's font and
            // paragraph flags are copied onto the editor's own final end here.
            CharFormat f = m.Font(last.font);
            const int end = kit_.doc.Size() - 1;
            kit_.doc.SetFont(end, kit_.doc.AddFont(f));
            kit_.doc.SetParaFlags(kit_.doc.LineOf(end), last.para);
            kit_.SetCaret(0);
            return;
        }
    }
    kit_.InsertText(content);
    kit_.SetCaret(0);
}

void TerControl::SetCommand(int id) { RunCommand(id); }

bool TerControl::RunCommand(int id) {
    Action action(*this);
    const bool move = id == kCmdPageUp || id == kCmdPageDown || id == kCmdLineUp || id == kCmdLineDown ||
                      id == kCmdLeft || id == kCmdRight || id == kCmdLineStart || id == kCmdLineEnd ||
                      id == kCmdTextStart || id == kCmdTextEnd;
    // Command collapses the anchor onto the caret, so the anchor is read first and the selection
    // is rebuilt from it afterwards. For example, Shift+Right with anchor 2 and caret 4 gives the
    // selection 2 to 5.
    if (move && (forms::KeyboardShift() & forms::vbShiftMask) != 0) {
        // Shift moves the caret and keeps the anchor.
        const int anchor = kit_.Anchor();
        kit_.Deselect();
        const bool done = kit_.Command(id);
        kit_.Select(anchor, kit_.Caret());
        return done;
    }
    return kit_.Command(id);
}

int TerControl::KeyboardCodePage() const { return sys::CharsetCodePage(kit_.charset); }

bool TerControl::ScriptText(std::string& text) const {
    // Starts with one empty line, so text before the first line end has a place. Row ends add
    // nothing.
    std::vector<std::string> lines(1);
    for (const Char& ch : kit_.doc.Chars()) {
        if (ch.c == kRowChar) continue;
        if (Model::IsLineEnd(ch.c)) {
            lines.emplace_back();
        } else {
            lines.back() += ch.c;
        }
    }
    // For a, b, paragraph end, paragraph end, the lines are "ab", "" and "", and the two pops
    // leave just "ab".
    lines.pop_back();                                                // after the last line end
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // the final empty paragraph
    text.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return true;
}

void TerControl::ScriptCaretToEnd() {
    Action action(*this);
    const Model& doc = kit_.doc;
    int end = doc.Size() - 1;  // the last paragraph's end
    // A text that ends in a table has a cell end, a row end, then the final paragraph end.
    // Stepping back two puts the caret on that cell end, after the last cell's text.
    if (end >= 2 && doc.At(end - 1).c == kRowChar && doc.At(end - 2).c == kCellChar) end -= 2;
    kit_.SetCaret(end);
}

// ---- Notices and events ----

bool TerControl::Notify(int kind, int value) {
    // The flag is saved and restored so that a notice raised inside a handler cannot leak its
    // IgnoreCommand into the outer notice. Only a call made during this handler counts.
    const bool outer = ignored_;
    ignored_ = false;
    {
        forms::Control* self = this;
        if (TerArray* a = ArrayOf()) {
            if (a->CommandNotice) a->CommandNotice(self->Index(), kind, value);
        } else if (CommandNotice) {
            CommandNotice(kind, value);
        }
    }
    const bool go = !ignored_;
    ignored_ = outer;
    return go;
}

TerControl::Action::Action(TerControl& c) : c_(c) {
    // Only the outermost Action records the state. Nested ones, such as DefaultKeyDown's and then
    // RunCommand's, only count.
    if (c_.depth_++ == 0) {
        c_.caretBefore_ = c_.kit_.Caret();
        c_.anchorBefore_ = c_.kit_.Anchor();
        c_.sizeBefore_ = static_cast<std::size_t>(c_.kit_.doc.Size());
    }
}

TerControl::Action::~Action() {
    // RaiseAfter runs once depth_ is back at 0, so kit calls made by the handlers open a new
    // outermost Action and raise their own events.
    if (--c_.depth_ == 0) c_.RaiseAfter();
}

void TerControl::RaiseAfter() {
    // A change in document size counts as a caret move even when the caret index stays, since the
    // text at the caret has shifted.
    const bool caretMoved =
        kit_.Caret() != caretBefore_ || static_cast<std::size_t>(kit_.doc.Size()) != sizeBefore_;
    const bool selectionChanged = kit_.Anchor() != anchorBefore_ || kit_.Caret() != caretBefore_;
    if (!caretMoved && !selectionChanged) return;
    if (caretMoved) kit_.ScrollToCaret(ViewHeight());
    // Handlers may call the kit again: their changes raise their own events.
    caretBefore_ = kit_.Caret();
    anchorBefore_ = kit_.Anchor();
    sizeBefore_ = static_cast<std::size_t>(kit_.doc.Size());
    TerArray* a = ArrayOf();
    const int i = Index();
    // The order is CaretMoved, then SelectionChanged, then CaretShown.
    if (caretMoved) {
        if (a) {
            if (a->CaretMoved) a->CaretMoved(i);
        } else if (CaretMoved) {
            CaretMoved();
        }
    }
    if (selectionChanged) {
        // The selection is reported as the line and column of SelStart and of SelEnd.
        int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
        kit_.doc.RowCol(kit_.SelStart(), l1, c1);
        kit_.doc.RowCol(kit_.SelEnd(), l2, c2);
        if (a) {
            if (a->SelectionChanged) a->SelectionChanged(i, l1, c1, l2, c2);
        } else if (SelectionChanged) {
            SelectionChanged(l1, c1, l2, c2);
        }
    }
    if (caretMoved) {
        int x = 0, y = 0;
        kit_.CaretPixels(x, y);
        if (a) {
            if (a->CaretShown) a->CaretShown(i, x, y);
        } else if (CaretShown) {
            CaretShown(x, y);
        }
    }
}

// ---- A person's input ----

void TerControl::UserClick(int button, int shift, float x, float y) {
    Action action(*this);
    // Focus is taken first because DefaultKeyDown and DefaultChar do nothing without it.
    if (!HasFocus()) Control::SetFocus();
    // A person moves the pointer there before pressing the button.
    RaiseMouseMove(0, shift, x, y);
    Notify(kNoticeMouseMove, 0);
    RaiseMouseDown(button, shift, x, y);
    const bool left = button == forms::vbLeftButton;
    // Only the left button places the caret, and only when the button-down notice was not ignored.
    // Shift extends the selection from the anchor.
    if (left && Notify(kNoticeButtonDown, 0)) {
        // Twips become pixels by integer division.
        const int px = static_cast<int>(x) / forms::kTwipsPerPixel;
        const int py = static_cast<int>(y) / forms::kTwipsPerPixel;
        kit_.SetCaret(kit_.PositionAt(px, py), (shift & forms::vbShiftMask) != 0);
    }
    RaiseMouseUp(button, shift, x, y);
    if (left) {
        Notify(kNoticeButtonUp, 0);
        RaiseClick();
    }
}

void TerControl::DefaultKeyDown(int keyCode, int shift) {
    if (!HasFocus()) return;
    const bool ctrl = (shift & forms::vbCtrlMask) != 0;
    int id = 0;
    switch (keyCode) {
        case forms::vbKeyLeft:
            id = kCmdLeft;
            break;
        case forms::vbKeyRight:
            id = kCmdRight;
            break;
        case forms::vbKeyUp:
            id = kCmdLineUp;
            break;
        case forms::vbKeyDown:
            id = kCmdLineDown;
            break;
        case forms::vbKeyPageUp:
            id = kCmdPageUp;
            break;
        case forms::vbKeyPageDown:
            id = kCmdPageDown;
            break;
        case forms::vbKeyHome:
            id = ctrl ? kCmdTextStart : kCmdLineStart;
            break;
        case forms::vbKeyEnd:
            id = ctrl ? kCmdTextEnd : kCmdLineEnd;
            break;
        case forms::vbKeyDelete:
            id = kCmdDelete;
            break;
        // Other keys raise no notice and open no Action, so they produce no events here.
        default:
            return;
    }
    Action action(*this);
    // An ignored notice returns before RunCommand. The Action then ends with nothing changed and
    // raises nothing.
    if (!Notify(kNoticeCommand, id)) return;
    RunCommand(id);
}

void TerControl::DefaultChar(int keyAscii) {
    if (!HasFocus()) return;
    Action action(*this);
    // Backspace (8) asks for a notice first. Enter (13) inserts a paragraph end through
    // InsertText, keeping the format's character set. Tab (9) and codes from 32 up go through
    // TypeText with the keyboard's character set. Any other control code is dropped.
    if (keyAscii == 8) {
        if (Notify(kNoticeCommand, kCmdBackspace)) kit_.Command(kCmdBackspace);
    } else if (keyAscii == 13) {
        kit_.InsertText("\r");
    } else if (keyAscii == 9 || keyAscii >= 32) {
        kit_.TypeText(std::string(1, static_cast<char>(keyAscii)));
    }
}

}  // namespace ter
