// Forms: a form is a class of its own derived from forms::Form, with its controls as members
// and its event handlers as methods:
//
//     class frm03 : public forms::Form {
//     public:
//         frm03() : Form("frm03") {
//             cmdNext.Click = [this] { cmdNext_Click(); };
//             opt.Click = [this](int Index) { opt_Click(Index); };
//         }
//         forms::CommandButton cmdNext{this, "cmdNext"};
//         forms::ControlArray<forms::OptionButton> opt{this, "opt", 5};
//         void Form_Load() override;
//         void cmdNext_Click();
//         void opt_Click(int Index);
//     };
//
// Life of a form: Load runs Form_Load; Show loads when needed, shows and activates (a modal
// show runs the event loop until the form is hidden or unloaded); Unload asks Form_QueryUnload
// and Form_Unload (either may cancel), then the window goes. The C++ object stays: the next
// Load starts again from the form's design (control.h). A form that unloads itself inside
// Form_Load makes Show fail with RtError 364. Controls loaded at run time into arrays, and
// forms released through FormInstance, are destroyed only after the outermost event handler
// running at that moment has returned.
//
// Activation: the active form is the one of this program whose window was brought to the
// foreground last. Form_Activate and Form_Deactivate run when the active form changes (not when
// the foreground goes to another program's window and comes back). The form a modal show
// returns to is activated after its window is enabled again, so its Form_Activate can give the
// focus.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/drawing.h"
#include "platform/forms/metrics.h"
#include "platform/system/windows.h"

namespace forms {

// Show styles.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// Unload modes of Form_QueryUnload.
constexpr int vbFormControlMenu = 0;  // the window's close box
constexpr int vbFormCode = 1;
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;
constexpr int vbFormOwner = 5;

// Border styles.
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbSizableToolWindow = 5;

// The window class of every form.
constexpr const char* kFormWindowClass = "KeltoForm";

// Frame of a bordered form: 3 pixels each side and a caption bar of 20 pixels.
constexpr float kFormBorderTwips = 45;
constexpr float kFormCaptionTwips = 300;

class Form : public DrawSurface {
public:
    explicit Form(const std::string& name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    // ---- Passive properties ----
    float Left = 0;
    float Top = 0;
    float Width = 4800;
    float Height = 3600;
    std::string Tag;
    int HelpContextID = 0;
    bool KeyPreview = false;
    forms::Font Font;
    int BorderStyle = vbSizable;
    bool ControlBox = true;
    bool MinButton = true;
    bool MaxButton = true;
    bool ShowInTaskbar = true;
    int MousePointer = 0;

    // ---- Properties with effects ----
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);  // also the window's title
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color color);  // clears the drawing
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color color) { foreColor_ = color; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);  // True shows (modeless), False hides
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Loaded() const { return loaded_; }
    sys::HWND hWnd() const { return hwnd_; }
    // The client area (without the frame) in twips: Width and Height are the outer size, the
    // frame of a bordered form (its border style other than vbBSNone) taken off.
    float ClientWidthTwips() const override;
    float ClientHeightTwips() const override;
    // Gives the form the outer size whose client area is width x height twips with its border
    // style, as a form's design gives its size (set the border style first).
    void SetClientSize(float width, float height);
    // Where the client area's top-left corner lies on the screen, in twips.
    float ClientScreenLeft() const;
    float ClientScreenTop() const;
    // The form lies at least partly on the screen.
    bool OnScreen() const;

    // ---- Methods ----
    // Runs Form_Load when the form is not loaded. False when the form unloaded itself there.
    bool Load();
    // Form_QueryUnload and Form_Unload, then the form's window goes. False when either
    // handler cancelled (the form stays as it was); true when unloaded or not loaded.
    bool Unload(int unloadMode = vbFormCode);
    // Loads when needed, shows and activates. vbModal runs the event loop until the form is
    // hidden or unloaded, with the other forms disabled; while it waits for the person it takes
    // the operator's next action (platform/operator). RtError 364 when the form unloads itself
    // while loading; RtError 401 for a modeless show while a modal form is up; RtError 400 for
    // a modal show of a form that is already shown.
    void Show(int style = vbModeless, Form* owner = nullptr);
    void Hide();
    // Raises Form_Paint unless AutoRedraw is on.
    void Refresh();
    // Shows a pop-up menu: asks the operator which item to choose (question "PopupMenu") and
    // raises that item's Click before returning.
    void PopupMenu(Menu& menu);
    bool IsModal() const { return modal_; }

    // The control that has (or last had) the focus on this form.
    Control* ActiveControl() const { return activeControl_; }
    CommandButton* DefaultButton() const;
    CommandButton* CancelButton() const;
    // The controls in the order they were made (elements of arrays included).
    const std::vector<Control*>& Controls() const { return controls_; }
    // A control by name (without regard to letter case) and, for an element of an array, index.
    Control* FindControl(const std::string& name, int index = -1) const;
    template <class T>
    T* Find(const std::string& name, int index = -1) const {
        return dynamic_cast<T*>(FindControl(name, index));
    }
    const std::vector<Control*>& TabOrder() const { return tabOrder_; }
    // The controls of one container (nullptr: the form itself), front first: a control made
    // later lies in front of those made before it, until ZOrder moves it.
    std::vector<Control*> ZOrderOf(const Control* container) const;
    // Moves the focus to the next (or previous) control in tab order that can take it.
    void MoveFocus(bool backwards);

    // ---- Events ----
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int Button, int Shift, float X, float Y) {}
    virtual void Form_MouseUp(int Button, int Shift, float X, float Y) {}
    virtual void Form_Paint() {}

protected:
    Color SurfaceForeColor() const override { return foreColor_; }
    Color SurfaceBackColor() const override { return backColor_; }
    const forms::Font& SurfaceFont() const override { return Font; }

private:
    // The frame's parts: nothing without a border.
    float BorderTwips() const;
    float CaptionTwips() const;

    friend class Control;
    friend class ControlArrayBase;
    friend void ResetFormsState();
    friend void SyncActivation();
    friend void MoveFocusTo(Control* c);
    friend void ForgetControl(Control* c);
    struct Design;

    void Register(Control* control);
    void Unregister(Control* control);
    void SaveDesign();
    void RestoreDesign();
    void Teardown();
    void ShowModal(Form* owner);
    void RunModalLoop();
    void MakeVisible();

    std::string name_;
    std::string caption_;
    Color backColor_ = vbButtonFace;
    Color foreColor_ = vbButtonText;
    bool visible_ = false;
    bool enabled_ = true;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool modal_ = false;
    sys::HWND hwnd_ = 0;
    Control* activeControl_ = nullptr;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    std::vector<Control*> zorder_;  // front first
    std::vector<ControlArrayBase*> arrays_;
    std::unique_ptr<Design> design_;
};

// The loaded forms, in the order they were loaded.
std::vector<Form*> Forms();
// A loaded form by name (without regard to letter case), or nullptr.
Form* FindForm(const std::string& name);
// The active form and the control with the focus (nullptr when none).
Form* ActiveForm();
Control* ActiveControl();
// The innermost form shown modally, or nullptr.
Form* ModalForm();

// Brings the toolkit's active form in line with the machine's foreground window (runs
// Form_Deactivate and Form_Activate when it changed). The toolkit calls it after its own
// steps; code that moves the foreground itself may call it too.
void SyncActivation();

// Lets the event loop run once (sys::DoEvents), then brings the activation in line. Returns
// the number of loaded forms.
int DoEvents();

// Runs fn inside the toolkit's event bracket: objects whose destruction waits for the
// handlers to return go when the outermost bracket ends.
void RunAsEvent(const std::function<void()>& fn);
// Destroys the object after the outermost running event handler has returned (at once when
// none runs).
void DeferDelete(std::unique_ptr<Form> form);
void DeferDelete(std::unique_ptr<Control> control);

// The program's forms as the system's default instances: made on first use, released on
// request (the release waits until the running event handlers have returned).
template <class T>
class FormInstance {
public:
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }
    T& Get() {
        if (!form_) form_ = std::make_unique<T>();
        return *form_;
    }
    bool Exists() const { return form_ != nullptr; }
    void Release() {
        if (form_) DeferDelete(std::unique_ptr<Form>(form_.release()));
    }

private:
    std::unique_ptr<T> form_;
};

// Forgets every form's loaded state and the toolkit's state (focus, activation, modal
// stack, screen size, message-box and file-dialog state), without running any handler.
void ResetFormsState();

}  // namespace forms
