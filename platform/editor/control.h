// The editor window as a control of the forms toolkit: the wrapper of one kit window.
//
//     ter::TerControl TER{this, "TER"};
//     ter::TerArray TER{this, "TER", 2};      // an array: handlers get the index first
//
// It takes the focus, joins the tab order (it takes Tab and Enter itself), has a window in the
// machine's window list while its form is loaded (the handle every kit function takes, ter.h),
// and is worked by a person like the other controls (typing, clicking at a point, Shift+click).
//
// Wrapper properties: DataFormat (kFormatRtf or kFormatText) and Data (the whole content in
// that format; setting it replaces the content, "" empties the editor); SetCommand runs a kit
// command as TerCommand does.
//
// Events, by the wrapper's numbers (the toolkit's own events where there is one):
//   9 Click, 11 KeyDown, 12 KeyPress, 13 KeyUp, 20 MouseDown, 22 MouseMove, 24 MouseUp,
//   GotFocus and LostFocus;
//   17 CaretMoved: the caret moved or the format at it may have changed;
//   19 SelectionChanged(first line, first column, last line, last column);
//   21 CaretShown(x, y): the caret's point in pixels of the window, after it moved;
//   23 CommandNotice(kind, value): before the kit acts on a person's command (kind 1, the
//      command number) or mouse message (kind 5 left button down, 7 up, 14 move);
//      TerIgnoreCommand during it cancels that action.
// A click is a move of the pointer to the point (MouseMove without a button, notice 14), then
// the button down and up.
// Key and mouse events come before the kit acts on the key or message; 17, 19 and 21 come
// after the outermost kit action or call that changed the caret or the selection.
// The window keeps its caret in view: after such an action that moved the caret or changed the
// text, its view scrolls to the caret's line (Editor::ScrollToCaret, in the room inside the
// window's border), before the events.
#pragma once
#include <functional>
#include <string>

#include "platform/editor/editor.h"
#include "platform/forms/control.h"

namespace ter {

// The window's border, in pixels on each side: the kit's pixels start inside it.
constexpr int kWindowBorder = 1;

constexpr int kEventClick = 9;
constexpr int kEventKeyDown = 11;
constexpr int kEventKeyPress = 12;
constexpr int kEventKeyUp = 13;
constexpr int kEventCaretMoved = 17;
constexpr int kEventSelectionChanged = 19;
constexpr int kEventMouseDown = 20;
constexpr int kEventCaretShown = 21;
constexpr int kEventMouseMove = 22;
constexpr int kEventCommandNotice = 23;
constexpr int kEventMouseUp = 24;

// Notice kinds.
constexpr int kNoticeCommand = 1;
constexpr int kNoticeButtonDown = 5;
constexpr int kNoticeButtonUp = 7;
constexpr int kNoticeMouseMove = 14;

class TerArray;

class TerControl : public forms::ControlOf<TerControl> {
public:
    TerControl() = default;
    TerControl(forms::Form* form, const std::string& name, forms::Control* container = nullptr,
               int index = -1)
        : ControlOf(form, name, container, index) {}
    ~TerControl() override;
    const char* TypeName() const override { return "TerControl"; }

    // ---- Wrapper properties ----
    int DataFormat() const { return dataFormat_; }
    void SetDataFormat(int format) { dataFormat_ = format; }
    std::string Data() const;
    void SetData(const std::string& content);
    void SetCommand(int id);

    // ---- Events of the wrapper (see the top) ----
    std::function<void()> CaretMoved;
    std::function<void(int, int, int, int)> SelectionChanged;
    std::function<void(int, int)> CaretShown;
    std::function<void(int Kind, int Value)> CommandNotice;

    // The kit's window state.
    Editor& Kit() { return kit_; }
    const Editor& Kit() const { return kit_; }

    // Runs a kit command; a caret move while Shift is held (the keystroke being delivered)
    // extends the selection from its anchor.
    bool RunCommand(int id);

    // Asks the wrapper before the kit acts: true when the action goes ahead.
    bool Notify(int kind, int value);
    void IgnoreCommand() { ignored_ = true; }

    // Brackets a kit action: when the outermost one ends, events 17, 19 and 21 follow what
    // changed.
    class Action {
    public:
        explicit Action(TerControl& c);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        TerControl& c_;
    };

    bool CanTakeFocus() const override { return true; }
    bool WantsTab() const override { return true; }
    bool WantsEnter() const override { return true; }
    bool WantsShiftKey() const override { return true; }
    // The code page of the keyboard's character set (TerSetCharSet): typed text is stored in
    // that code page's bytes.
    int KeyboardCodePage() const override;
    void UserClick(int button, int shift, float x, float y) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultChar(int keyAscii) override;
    void AssignProps(const forms::Control& from) override;
    // "expect text" in a session script: the lines of the text joined by CR LF (a cell end
    // ends a line; row ends and a last empty paragraph are left out).
    bool ScriptText(std::string& text) const override;
    // "type" in a session script: the caret goes to the end of the text; when the text ends in
    // a table, to the end of its last cell's text (typing after the table would land outside
    // every cell).
    void ScriptCaretToEnd() override;

protected:
    void OnFormLoaded() override;
    void OnFormUnloaded() override;
    std::string WindowClass() const override { return "TER32"; }

private:
    void RaiseAfter();
    TerArray* ArrayOf() const;
    // The pixels of the window's height inside its border.
    int ViewHeight() const;

    Editor kit_;
    int dataFormat_ = kFormatRtf;
    bool ignored_ = false;
    int depth_ = 0;
    int caretBefore_ = 0, anchorBefore_ = 0;
    std::size_t sizeBefore_ = 0;
};

class TerArray : public forms::ControlArray<TerControl> {
public:
    using ControlArray::ControlArray;
    std::function<void(int Index)> CaretMoved;
    std::function<void(int Index, int, int, int, int)> SelectionChanged;
    std::function<void(int Index, int, int)> CaretShown;
    std::function<void(int Index, int Kind, int Value)> CommandNotice;
};

// The editor whose window this is, or nullptr.
TerControl* TerFromWindow(sys::HWND window);

}  // namespace ter
