// Controls: the common part of every control, and control arrays.
//
// A control is a member of its form class, made with the form, its name and, when it lies
// inside a frame or picture box, that container:
//
//     forms::CommandButton cmdNext{this, "cmdNext"};
//     forms::ControlArray<forms::OptionButton> opt{this, "opt", 2, &Frame1};
//
// Properties whose setting does something (raises an event, moves the focus, clears a
// drawing) are methods: Caption()/SetCaption(), Text()/SetText(), Value()/SetValue(), ...;
// passive ones are plain fields: Left, Top, Width, Height (twips, relative to the container),
// Tag, TabStop, Font, HelpContextID. Event handlers are std::function members named after the
// events (Click, Change, KeyPress, ...). The elements of a control array raise the array's
// handlers instead, with their index first.
//
// What a form's controls hold when the form is first loaded is its design: every later load
// starts again from it (elements loaded at run time are gone, lists and drawings are as
// designed). Handlers are not part of the design: set them once, in the form's constructor.
//
// A new kind of control (an editor, a toolbar) derives from ControlOf<Kind>, gives a default
// constructor (a design copy) and one taking (form, name, container, index), names its kind in
// TypeName, copies its own properties in AssignProps after Control::AssignProps, and says what
// it takes: CanTakeFocus, WantsTab, WantsEnter, and its own key actions in DefaultKeyDown and
// DefaultChar.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/metrics.h"
#include "platform/system/windows.h"

namespace forms {

class Form;
class ControlArrayBase;

// Mouse buttons and shift states of mouse and key events.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

using KeyHandler = std::function<void(int& KeyCode, int Shift)>;
using KeyPressHandler = std::function<void(int& KeyAscii)>;
using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // ---- Identity ----
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }  // -1 when the control is no element of an array
    Form* Parent() const { return form_; }
    // "frm04.opt(1)"
    std::string FullName() const;
    virtual const char* TypeName() const = 0;
    Control* Container() const { return container_; }
    void SetContainer(Control* container);

    // ---- Passive properties ----
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    std::string Tag;
    int HelpContextID = 0;
    std::string ToolTipText;
    int MousePointer = 0;
    bool TabStop = true;
    forms::Font Font;
    void Move(float left, float top, float width = -1, float height = -1);

    // ---- Properties with effects ----
    Color ForeColor() const { return foreColor_; }
    virtual void SetForeColor(Color color) { foreColor_ = color; }
    Color BackColor() const { return backColor_; }
    virtual void SetBackColor(Color color) { backColor_ = color; }
    // Visible: the control, its containers and its form are all shown (while its form loads,
    // or is hidden, its controls count as not visible). OwnVisible is the control's own setting.
    bool Visible() const;
    bool OwnVisible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    // The control, its containers and its form's window all enabled.
    bool EffectivelyEnabled() const;
    void SetEnabled(bool enabled);
    int TabIndex() const;
    // Moves the control to that place in its form's tab order (0 first).
    void SetTabIndex(int index);
    // Gives the control the focus (activating its form). Raises RtError 5 when the control
    // cannot take it: a control kind that takes no focus, not visible, not enabled, or its form
    // not shown.
    void SetFocus();
    bool HasFocus() const;
    // 0 brings the control to the front of its container's controls, 1 sends it to the back.
    void ZOrder(int position = 0);
    // The control's window (child of its container's or form's window) while its form is
    // loaded; 0 for the windowless kinds (label, image, shape, timer, menu) and when unloaded.
    sys::HWND hWnd() const { return hwnd_; }
    // Where the control lies on the screen, in pixels (left, top, right, bottom).
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Rect ScreenRect() const;

    // ---- Events ----
    std::function<void()> Click, DblClick, Change, GotFocus, LostFocus, Scroll, Paint, Tick;
    KeyHandler KeyDown, KeyUp;
    KeyPressHandler KeyPress;
    MouseHandler MouseDown, MouseUp, MouseMove;

    // Raise an event (handlers of the control, or of its array with its index).
    void RaiseClick();
    void RaiseDblClick();
    void RaiseChange();
    void RaiseGotFocus();
    void RaiseLostFocus();
    void RaiseScroll();
    void RaisePaint();
    void RaiseTick();
    void RaiseKeyDown(int& keyCode, int shift);
    void RaiseKeyUp(int& keyCode, int shift);
    void RaiseKeyPress(int& keyAscii);
    void RaiseMouseDown(int button, int shift, float x, float y);
    void RaiseMouseUp(int button, int shift, float x, float y);
    void RaiseMouseMove(int button, int shift, float x, float y);

    // ---- The kind of control (overridden by the concrete kinds) ----
    virtual bool IsWindowed() const { return true; }
    // A component that shows nothing while the program runs (a timer, a component of another
    // maker that only serves calls): it has a place on the form's design but no window.
    virtual bool InvisibleAtRunTime() const { return false; }
    virtual bool CanTakeFocus() const { return false; }
    // Takes Tab (and Shift+Tab) itself instead of moving the focus on.
    virtual bool WantsTab() const { return false; }
    // Takes Enter itself even when the form has a default button.
    virtual bool WantsEnter() const { return false; }
    // Gets the Shift key's own KeyDown and KeyUp (16) around the keys typed with it.
    virtual bool WantsShiftKey() const { return false; }
    // The code page of the characters typed into the control: a key's character arrives as its
    // byte in this code page. Windows-1252, the program's own, unless the control sets its
    // keyboard to another character set.
    virtual int KeyboardCodePage() const { return 1252; }
    virtual bool IsContainer() const { return false; }
    // The offset of a contained control's coordinates inside this container (a border).
    virtual float ClientOffset() const { return 0; }

    // ---- A person's input, as the toolkit delivers it ----
    // A click with a mouse button at x, y (the control's scale); the base gives the focus to a
    // control that takes it and raises MouseDown, MouseUp and, for the left button, Click.
    virtual void UserClick(int button, int shift, float x, float y);
    // The control's own action on a key after its KeyDown (arrows, Delete, ...).
    virtual void DefaultKeyDown(int keyCode, int shift) {}
    // The control's own action on a character after its KeyPress.
    virtual void DefaultChar(int keyAscii) {}
    // Session scripts: "choose" on a control that is no list (a toolbar's tools); false when
    // the control takes no such choice. The text a control shows to "expect text" (false
    // when it shows none).
    virtual bool ScriptChoose(const std::string& text) { return false; }
    virtual bool ScriptText(std::string& text) const { return false; }
    // Session scripts: "type" into a control clicks into it, and the caret goes to the end of
    // its text (nothing for a control without a caret).
    virtual void ScriptCaretToEnd() {}

    // ---- Design (the toolkit's) ----
    // A copy of the properties in a control that belongs to no form.
    virtual std::unique_ptr<Control> CloneDetached() const = 0;
    // Takes every property of another control of the same kind (not name, index, form,
    // container or handlers).
    virtual void AssignProps(const Control& from);

protected:
    // A control of a form; registers itself with the form.
    Control(Form* form, const std::string& name, Control* container, int index);
    // A detached control (a design copy).
    Control() = default;
    // The array the control is an element of (nullptr when none): kinds with events of their
    // own raise them on the array's handlers, index first.
    ControlArrayBase* Array() const { return array_; }

    // The form was loaded or unloaded: windowed controls make or drop their window; timers
    // start or stop.
    virtual void OnFormLoaded();
    virtual void OnFormUnloaded();
    virtual void OnVisibilityChanged() {}
    virtual void OnEnabledChanged() {}
    // The window class of a windowed control.
    virtual std::string WindowClass() const { return std::string("Kelto") + TypeName(); }
    // The colours of the kinds that show a window's face (text boxes, lists): white, black text.
    void UseWindowColors() {
        backColor_ = vbWindowBackground;
        foreColor_ = vbWindowText;
    }

private:
    friend class Form;
    friend class ControlArrayBase;
    void MakeWindow();

    Form* form_ = nullptr;
    std::string name_;
    int index_ = -1;
    Control* container_ = nullptr;
    ControlArrayBase* array_ = nullptr;
    sys::HWND hwnd_ = 0;
    Color foreColor_ = vbButtonText;
    Color backColor_ = vbButtonFace;
    bool visible_ = true;
    bool enabled_ = true;
};

// Helper for the concrete kinds: the detached copy of a kind T.
template <class T, class Base = Control>
class ControlOf : public Base {
public:
    std::unique_ptr<Control> CloneDetached() const override {
        auto copy = std::make_unique<T>();
        copy->AssignProps(*this);
        return copy;
    }

protected:
    using Base::Base;
};

// The handlers and elements of a control array.
class ControlArrayBase {
public:
    virtual ~ControlArrayBase();
    ControlArrayBase(const ControlArrayBase&) = delete;
    ControlArrayBase& operator=(const ControlArrayBase&) = delete;

    const std::string& Name() const { return name_; }
    Form* Parent() const { return form_; }

    std::function<void(int Index)> Click, DblClick, Change, GotFocus, LostFocus, Scroll, Paint, Tick;
    std::function<void(int Index, int&KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int& KeyAscii)> KeyPress;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> MouseDown, MouseUp, MouseMove;

    // The indexes of the loaded elements, ascending.
    std::vector<int> Indexes() const;
    int Count() const { return static_cast<int>(elements_.size()); }
    int LBound() const;
    int UBound() const;
    bool Exists(int index) const { return elements_.count(index) != 0; }
    // The element; RtError 340 when it does not exist.
    Control& ElementAt(int index) const;

    // Loads a new element as a copy of the lowest-index element's properties, hidden, in the
    // tab order right after the element before it in the array (before the next one when it is
    // the lowest), so that Tab goes through the elements in turn. RtError 360 when it exists
    // already, 340 when the array is empty.
    void Load(int index);
    // Unloads an element loaded at run time; RtError 362 for a designed element.
    void Unload(int index);

protected:
    ControlArrayBase(Form* form, const std::string& name, Control* container);
    virtual std::unique_ptr<Control> Make(int index, Control* container) = 0;
    void Create(int count);

private:
    friend class Form;
    // The form was unloaded: the elements loaded at run time go (kept alive until the handler
    // that unloaded the form has returned).
    void DropRuntimeElements();

    Form* form_;
    std::string name_;
    Control* container_;
    std::map<int, std::unique_ptr<Control>> elements_;
    std::map<int, bool> designed_;
};

template <class T>
class ControlArray : public ControlArrayBase {
public:
    // An array with the designed elements 0 to count - 1.
    ControlArray(Form* form, const std::string& name, int count, Control* container = nullptr)
        : ControlArrayBase(form, name, container) {
        Create(count);
    }
    T& operator()(int index) const { return static_cast<T&>(ElementAt(index)); }
    T& operator[](int index) const { return static_cast<T&>(ElementAt(index)); }

protected:
    std::unique_ptr<Control> Make(int index, Control* container) override {
        return std::unique_ptr<Control>(new T(Parent(), Name(), container, index));
    }
};

}  // namespace forms
