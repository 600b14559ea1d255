/*
 * Keeps the forms toolkit's shared state and carries forms through their life. Process-wide lists
 * hold every form object, the loaded forms in load order, and the stack of modal forms, along with
 * the active form and the one focused control. Load snapshots a form's design the first time and
 * restores it on each later load. Unload goes through the QueryUnload and Unload handlers before
 * Teardown. SyncActivation brings the active form and focus in line with the system's foreground
 * window, raising the activation and focus events. Objects released while any EventScope is open
 * are queued and destroyed only when the outermost scope ends.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <map>

#include "platform/forms/internal.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/eventloop.h"

namespace forms {
namespace {

// The toolkit's lists live as long as the process: a form held by another module's static (a
// program's default form instance) is destroyed at exit after this file's statics would be, and
// takes itself off these lists then.
std::vector<Form*>& g_allForms = *new std::vector<Form*>;  // every form object alive
// Forms and FindForm report forms in this order, and SyncActivation matches the foreground window
// against it in this order.
std::vector<Form*>& g_loaded = *new std::vector<Form*>;    // load order
// Set only by SyncActivation; cleared by Teardown, by the destructor and by ResetFormsState.
Form* g_active = nullptr;
// The single focused control across all forms.
Control* g_focus = nullptr;
// A stack: the last entry is the topmost modal form.
std::vector<Form*>& g_modal = *new std::vector<Form*>;
// The number of open EventScopes; queued deletions run only when it drops back to 0.
int g_eventDepth = 0;
std::vector<std::unique_ptr<Form>>& g_deadForms = *new std::vector<std::unique_ptr<Form>>;
std::vector<std::unique_ptr<Control>>& g_deadControls = *new std::vector<std::unique_ptr<Control>>;

// Each round moves the queues out before destroying, so a destructor that queues more objects adds
// to fresh queues rather than to the vectors being cleared. Within a round, controls go before
// forms.
void FlushDead() {
    // Destroying a form may queue more (its released controls): repeat until nothing is left.
    while (!g_deadForms.empty() || !g_deadControls.empty()) {
        auto forms = std::move(g_deadForms);
        auto controls = std::move(g_deadControls);
        g_deadForms.clear();
        g_deadControls.clear();
        controls.clear();
        forms.clear();
    }
}

// A null control is never usable.
bool Usable(const Control* c) { return c && c->Visible() && c->EffectivelyEnabled(); }

bool Focusable(const Control* c) { return c && c->CanTakeFocus() && Usable(c); }

}  // namespace

// ---- Event bracket ----

EventScope::EventScope() { ++g_eventDepth; }

// Only the outermost scope flushes; nested scopes just lower the depth. Because this runs in a
// destructor, an exception thrown out of the bracket also ends it.
EventScope::~EventScope() {
    if (--g_eventDepth == 0) FlushDead();
}

void RunAsEvent(const std::function<void()>& fn) {
    EventScope scope;
    fn();
}

// Outside any event the form is deleted at once through FlushDead; inside one it waits for the
// outermost scope to end.
void DeferDelete(std::unique_ptr<Form> form) {
    if (!form) return;
    g_deadForms.push_back(std::move(form));
    if (g_eventDepth == 0) FlushDead();
}

void DeferDelete(std::unique_ptr<Control> control) {
    if (!control) return;
    g_deadControls.push_back(std::move(control));
    if (g_eventDepth == 0) FlushDead();
}

// Gives the numbers the toolkit raises their messages; any other number is raised with no message
// of its own.
void RaiseError(int number) {
    switch (number) {
        case 360:
            rt::Raise(360, "Object already loaded");
        case 362:
            rt::Raise(362, "Can't unload controls created at design time");
        case 364:
            rt::Raise(364, "Object was unloaded");
        case 383:
            rt::Raise(383, "'Text' property is read-only");
        case 400:
            rt::Raise(400, "Form already displayed; can't show modally");
        case 401:
            rt::Raise(401, "Can't show non-modal form when modal form is displayed");
        default:
            rt::Raise(number);
    }
}

// ---- Focus and activation ----

void MoveFocusTo(Control* c) {
    // g_focus changes before any event, and LostFocus is raised before GotFocus. GotFocus is
    // skipped when a LostFocus handler has already moved the focus elsewhere. The parent form
    // records c as its activeControl_, so a later activation can return the focus to it.
    if (g_focus == c) return;
    Control* old = g_focus;
    g_focus = c;
    if (c && c->Parent()) c->Parent()->activeControl_ = c;
    if (old) old->RaiseLostFocus();
    if (c && g_focus == c) c->RaiseGotFocus();
}

// Clears the focus and the parent's remembered control without raising any event.
void ForgetControl(Control* c) {
    if (g_focus == c) g_focus = nullptr;
    if (c && c->Parent() && c->Parent()->activeControl_ == c) c->Parent()->activeControl_ = nullptr;
}

// Compares pointers only, so it can be asked about a form that may already be destroyed.
bool FormAlive(const Form* f) {
    return std::find(g_allForms.begin(), g_allForms.end(), f) != g_allForms.end();
}

// A form without a window only resynchronises; the events come from SyncActivation.
void ActivateForm(Form& f) {
    if (f.hWnd() != 0) sys::SetForegroundWindow(f.hWnd());
    SyncActivation();
}

// Takes the first loaded form whose own window, or a child of it, is the foreground window.
// Nothing happens when there is no foreground window.
void SyncActivation() {
    const sys::HWND fg = sys::GetForegroundWindow();
    if (fg == 0) return;
    Form* f = nullptr;
    for (Form* candidate : g_loaded) {
        if (candidate->hwnd_ == fg || sys::IsChild(candidate->hwnd_, fg)) {
            f = candidate;
            break;
        }
    }
    // A form disabled behind a modal form passes the activation on to the modal form, as the
    // system does with the owner of a modal dialog. Once the modal form is gone, the disabled
    // form waits: the modal show activates it when it has enabled it again, so that its
    // activation handler can give one of its controls the focus.
    if (f != nullptr && !g_modal.empty() && f != g_modal.back() && !sys::IsWindowEnabled(f->hwnd_)) {
        Form* modal = g_modal.back();
        // A modal form that is not yet shown does not take the activation, and nothing changes.
        if (!modal->loaded_ || !modal->visible_ || modal->hwnd_ == 0) return;
        sys::SetForegroundWindow(modal->hwnd_);
        f = modal;
    }
    // A hidden form, or the form already active, raises no events.
    if (f == nullptr || f == g_active || !f->visible_) return;
    Form* old = g_active;
    g_active = f;
    // Forms or controls released by the handlers below are destroyed only after this function
    // stops using them.
    EventScope scope;
    // The old form's focused control gets LostFocus before the form gets Deactivate. Both are
    // skipped once the old form is unloaded.
    if (old && old->loaded_) {
        if (g_focus && g_focus->Parent() == old) {
            Control* c = g_focus;
            g_focus = nullptr;
            c->RaiseLostFocus();
        }
        old->Form_Deactivate();
    }
    f->Form_Activate();
    // Stops when the Activate handler has unloaded the form or activated another one.
    if (g_active != f || !f->loaded_) return;
    if (g_focus && g_focus->Parent() == f) return;
    // The form's last focused control gets the focus back when it can still take it; otherwise the
    // first focusable tab stop in tab order does.
    Control* target = Focusable(f->activeControl_) ? f->activeControl_ : nullptr;
    if (!target) {
        for (Control* c : f->tabOrder_) {
            if (Focusable(c) && c->TabStop) {
                target = c;
                break;
            }
        }
    }
    if (target) MoveFocusTo(target);
}

Form* ActiveForm() { return g_active; }
Control* ActiveControl() { return g_focus; }
Form* ModalForm() { return g_modal.empty() ? nullptr : g_modal.back(); }

// Returns a copy, so a caller may unload forms while it iterates.
std::vector<Form*> Forms() { return g_loaded; }

// Looks only at loaded forms, compares names without case, and returns the first match.
Form* FindForm(const std::string& name) {
    for (Form* f : g_loaded) {
        if (rt::EqualNoCase(f->Name(), name)) return f;
    }
    return nullptr;
}

// Returns the number of loaded forms after the events have run.
int DoEvents() {
    sys::DoEvents();
    SyncActivation();
    return static_cast<int>(g_loaded.size());
}

// ---- Form ----

struct Form::Design {
    // A form's state as first loaded. RestoreDesign puts it back at each later Load.
    std::string caption;
    Color backColor = 0, foreColor = 0;
    bool enabled = true;
    float left = 0, top = 0, width = 0, height = 0;
    std::string tag;
    int helpContextID = 0;
    bool keyPreview = false;
    forms::Font font;
    int borderStyle = 0;
    bool controlBox = true, minButton = true, maxButton = true, showInTaskbar = true;
    int mousePointer = 0;
    int drawMode = vbCopyPen, drawWidth = 1, drawStyle = 0, fillStyle = vbFSTransparent;
    Color fillColor = 0;
    bool fontTransparent = true, autoRedraw = false;
    // Keyed by the live control; each value is a detached clone holding that control's design
    // properties.
    std::map<Control*, std::unique_ptr<Control>> controls;
    std::vector<Control*> tabOrder;
    std::vector<Control*> zorder;
};

// The caption starts as the form's name.
Form::Form(const std::string& name) : name_(name), caption_(name) { g_allForms.push_back(this); }

Form::~Form() {
    if (loaded_) Teardown();
    g_allForms.erase(std::remove(g_allForms.begin(), g_allForms.end(), this), g_allForms.end());
    g_modal.erase(std::remove(g_modal.begin(), g_modal.end(), this), g_modal.end());
    if (g_active == this) g_active = nullptr;
    // The controls are members of the derived class and already gone; forget them.
    for (Control* c : controls_) {
        if (g_focus == c) g_focus = nullptr;
        c->form_ = nullptr;
    }
    controls_.clear();
    for (ControlArrayBase* a : arrays_) a->form_ = nullptr;
}

// A new control goes last in creation and tab order and first in the z-order.
void Form::Register(Control* control) {
    controls_.push_back(control);
    tabOrder_.push_back(control);
    // A control made later lies in front of those made before it, as the designer stacks them.
    zorder_.insert(zorder_.begin(), control);
}

// Also removes the control from the design snapshot, so RestoreDesign never reaches a control that
// is gone.
void Form::Unregister(Control* control) {
    auto drop = [control](std::vector<Control*>& v) {
        v.erase(std::remove(v.begin(), v.end(), control), v.end());
    };
    drop(controls_);
    drop(tabOrder_);
    drop(zorder_);
    if (activeControl_ == control) activeControl_ = nullptr;
    if (design_) design_->controls.erase(control);
}

void Form::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (hwnd_ != 0) sys::SetWindowText(hwnd_, caption);
}

// Changing the back colour clears the drawing.
void Form::SetBackColor(Color color) {
    backColor_ = color;
    Cls();
}

// true shows the form non-modally, loading it when needed.
void Form::SetVisible(bool visible) {
    if (visible) {
        Show();
    } else {
        Hide();
    }
}

// While the window exists its state is read, so a modal show that disables the window is seen
// here.
bool Form::Enabled() const { return hwnd_ != 0 ? sys::IsWindowEnabled(hwnd_) : enabled_; }

void Form::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd_ != 0) sys::EnableWindow(hwnd_, enabled);
}

float Form::BorderTwips() const { return BorderStyle == vbBSNone ? 0 : kFormBorderTwips; }

float Form::CaptionTwips() const { return BorderStyle == vbBSNone ? 0 : kFormCaptionTwips; }

// The client area is Width less a border on each side, clamped at 0. A form of vbBSNone has no
// border or caption to subtract.
float Form::ClientWidthTwips() const { return std::max(0.0f, Width - 2 * BorderTwips()); }

float Form::ClientHeightTwips() const { return std::max(0.0f, Height - 2 * BorderTwips() - CaptionTwips()); }

// The inverse of ClientWidthTwips and ClientHeightTwips: a client size set here reads back
// unchanged.
void Form::SetClientSize(float width, float height) {
    Width = width + 2 * BorderTwips();
    Height = height + 2 * BorderTwips() + CaptionTwips();
}

float Form::ClientScreenLeft() const { return Left + BorderTwips(); }

float Form::ClientScreenTop() const { return Top + BorderTwips() + CaptionTwips(); }

// True when any part overlaps the screen; a form that only touches an edge counts as off screen.
bool Form::OnScreen() const {
    return Left < Screen.Width() && Top < Screen.Height() && Left + Width > 0 && Top + Height > 0;
}

void Form::SaveDesign() {
    design_ = std::make_unique<Design>();
    Design& d = *design_;
    d.caption = caption_;
    d.backColor = backColor_;
    d.foreColor = foreColor_;
    d.enabled = enabled_;
    d.left = Left;
    d.top = Top;
    d.width = Width;
    d.height = Height;
    d.tag = Tag;
    d.helpContextID = HelpContextID;
    d.keyPreview = KeyPreview;
    d.font = Font;
    d.borderStyle = BorderStyle;
    d.controlBox = ControlBox;
    d.minButton = MinButton;
    d.maxButton = MaxButton;
    d.showInTaskbar = ShowInTaskbar;
    d.mousePointer = MousePointer;
    d.drawMode = DrawMode;
    d.drawWidth = DrawWidth;
    d.drawStyle = DrawStyle;
    d.fillStyle = FillStyle;
    d.fillColor = FillColor;
    d.fontTransparent = FontTransparent;
    d.autoRedraw = AutoRedraw;
    // Each control is cloned detached, so its design properties survive later changes to the live
    // control.
    for (Control* c : controls_) d.controls[c] = c->CloneDetached();
    d.tabOrder = tabOrder_;
    d.zorder = zorder_;
}

// Besides the properties, the drawing is reset: the current position goes to 0, 0, the scale back
// to twips, and the display list is emptied.
void Form::RestoreDesign() {
    Design& d = *design_;
    caption_ = d.caption;
    backColor_ = d.backColor;
    foreColor_ = d.foreColor;
    enabled_ = d.enabled;
    Left = d.left;
    Top = d.top;
    Width = d.width;
    Height = d.height;
    Tag = d.tag;
    HelpContextID = d.helpContextID;
    KeyPreview = d.keyPreview;
    Font = d.font;
    BorderStyle = d.borderStyle;
    ControlBox = d.controlBox;
    MinButton = d.minButton;
    MaxButton = d.maxButton;
    ShowInTaskbar = d.showInTaskbar;
    MousePointer = d.mousePointer;
    DrawMode = d.drawMode;
    DrawWidth = d.drawWidth;
    DrawStyle = d.drawStyle;
    FillStyle = d.fillStyle;
    FillColor = d.fillColor;
    FontTransparent = d.fontTransparent;
    AutoRedraw = d.autoRedraw;
    CurrentX = CurrentY = 0;
    Scale();
    ClearDrawing();
    for (auto& [c, copy] : d.controls) c->AssignProps(*copy);
    // Keeps the designed order for controls still present, then appends controls made since:
    // designed [A, B, C] with B unloaded and D added gives [A, C, D].
    auto keep = [this](const std::vector<Control*>& designed) {
        std::vector<Control*> v;
        for (Control* c : designed) {
            if (std::find(controls_.begin(), controls_.end(), c) != controls_.end()) v.push_back(c);
        }
        for (Control* c : controls_) {
            if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
        }
        return v;
    };
    tabOrder_ = keep(d.tabOrder);
    zorder_ = keep(d.zorder);
}

// A loaded form returns true without running Form_Load again. The result is loaded_, which is
// false when Form_Load unloaded the form.
bool Form::Load() {
    if (loaded_) return true;
    // The bracket spans the whole load: a form released by its own Form_Load goes only after
    // the last access below.
    EventScope scope;
    if (!design_) {
        SaveDesign();
    } else {
        RestoreDesign();
    }
    loaded_ = true;
    loading_ = true;
    visible_ = false;
    modal_ = false;
    activeControl_ = nullptr;
    // The form joins g_loaded before its window exists and before Form_Load, so handlers can
    // already find it.
    g_loaded.push_back(this);
    sys::WindowSpec spec;
    spec.className = kFormWindowClass;
    spec.title = caption_;
    // The window starts hidden; only MakeVisible shows it.
    spec.visible = false;
    spec.enabled = enabled_;
    hwnd_ = sys::CreateWindow(spec);
    // Iterates over a copy, since a control's handler may add or remove controls.
    for (Control* c : std::vector<Control*>(controls_)) c->OnFormLoaded();
    try {
        Form_Load();
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    return loaded_;
}

// Returns true when the form ends up unloaded, including when it was never loaded. Returns false
// when the unload is cancelled or is already under way.
bool Form::Unload(int unloadMode) {
    if (!loaded_) return true;
    // An Unload called from this form's own QueryUnload or Unload handler returns false here.
    if (unloading_) return false;
    // The bracket is made first so that it ends last: a form released by its own handlers goes
    // only after the flag below is cleared.
    EventScope scope;
    unloading_ = true;
    // Clears unloading_ on every exit, including cancels and exceptions.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{unloading_};
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    // A nonzero cancel stops the unload. The result then tells whether the form is still loaded.
    if (cancel != 0 || !loaded_) return !loaded_;
    Form_Unload(cancel);
    if (cancel != 0 || !loaded_) return !loaded_;
    Teardown();
    // Once the form is gone, the new foreground window decides the active form.
    SyncActivation();
    return true;
}

// Drops the focus and the activation without raising events, tells the controls, destroys the
// window, and removes the form from g_loaded. Runtime elements of the control arrays are dropped,
// while the controls and the design snapshot stay for the next Load.
void Form::Teardown() {
    if (g_focus && g_focus->Parent() == this) g_focus = nullptr;
    if (g_active == this) g_active = nullptr;
    for (Control* c : std::vector<Control*>(controls_)) c->OnFormUnloaded();
    if (hwnd_ != 0 && sys::IsWindow(hwnd_)) sys::DestroyWindow(hwnd_);
    hwnd_ = 0;
    visible_ = false;
    loaded_ = false;
    loading_ = false;
    activeControl_ = nullptr;
    g_loaded.erase(std::remove(g_loaded.begin(), g_loaded.end(), this), g_loaded.end());
    for (ControlArrayBase* a : std::vector<ControlArrayBase*>(arrays_)) a->DropRuntimeElements();
}

// The window is shown without being activated (SW_SHOWNA). Then Paint goes to the form unless
// AutoRedraw is set, and to each visible picture box without AutoRedraw.
void Form::MakeVisible() {
    if (visible_) return;
    visible_ = true;
    if (hwnd_ != 0) sys::ShowWindow(hwnd_, sys::SW_SHOWNA);
    EventScope scope;
    if (!AutoRedraw) Form_Paint();
    for (Control* c : std::vector<Control*>(controls_)) {
        auto* pic = dynamic_cast<PictureBox*>(c);
        if (pic && !pic->AutoRedraw && pic->Visible()) pic->RaisePaint();
    }
}

// A modal show of an already visible form raises 400. A non-modal show while a modal form is up
// raises 401, unless this form is itself the modal one. A Load that leaves the form unloaded
// raises 364.
void Form::Show(int style, Form* owner) {
    if (style == vbModal) {
        if (visible_) RaiseError(400);
        if (!Load()) RaiseError(364);
        ShowModal(owner);
        return;
    }
    if (!g_modal.empty() && !modal_) RaiseError(401);
    if (!Load()) RaiseError(364);
    MakeVisible();
    // A Paint handler may have unloaded the form, so it is activated only when still loaded.
    if (loaded_) ActivateForm(*this);
}

// An unloaded form is loaded, hidden, by this call. Its focused control loses the focus without
// LostFocus.
void Form::Hide() {
    if (!loaded_ && !Load()) return;
    if (!visible_) return;
    visible_ = false;
    if (hwnd_ != 0) sys::ShowWindow(hwnd_, sys::SW_HIDE);
    if (g_focus && g_focus->Parent() == this) g_focus = nullptr;
    SyncActivation();
}

void Form::Refresh() {
    if (AutoRedraw) return;
    EventScope scope;
    Form_Paint();
}

// Disables every other loaded form's enabled window and remembers only those. On a normal end or
// an exception, restore re-enables the ones still alive and loaded. The activation then goes back
// to the previously active form, else to the owner, else to whatever the foreground window is.
void Form::ShowModal(Form* owner) {
    EventScope scope;  // nothing released meanwhile goes before the modal show ends
    modal_ = true;
    g_modal.push_back(this);
    std::vector<Form*> disabled;
    for (Form* f : g_loaded) {
        if (f != this && f->hwnd_ != 0 && sys::IsWindowEnabled(f->hwnd_)) {
            sys::EnableWindow(f->hwnd_, false);
            disabled.push_back(f);
        }
    }
    Form* previous = g_active;
    auto restore = [&] {
        modal_ = false;
        g_modal.erase(std::remove(g_modal.begin(), g_modal.end(), this), g_modal.end());
        for (Form* f : disabled) {
            if (FormAlive(f) && f->loaded_ && f->hwnd_ != 0) sys::EnableWindow(f->hwnd_, true);
        }
    };
    try {
        MakeVisible();
        ActivateForm(*this);
        RunModalLoop();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    if (previous && FormAlive(previous) && previous->loaded_ && previous->visible_) {
        ActivateForm(*previous);
    } else if (owner && FormAlive(owner) && owner->loaded_ && owner->visible_) {
        ActivateForm(*owner);
    } else {
        SyncActivation();
    }
}

// Runs while the form is loaded and visible. Pending system events come first, then queued input,
// and only then is the operator asked. An answer that is not queued input closes the form as with
// its close box; a form that stays up after that throws.
void Form::RunModalLoop() {
    while (loaded_ && visible_) {
        sys::DoEvents();
        SyncActivation();
        if (!(loaded_ && visible_)) break;
        if (sys::PendingEventCount() > 0) continue;
        if (PostNextInput()) continue;
        // Nothing left for the person to do: the operator is asked. A person at the screen
        // acts (the action is queued: the loop goes on); a test harness answers, and the
        // dialog is closed as with its close box.
        op::Shown q;
        q.kind = "Input";
        q.title = caption_;
        q.text = name_ + " waits for input (shown modally)";
        if (op::AskForInput(q).kind == op::kInputQueued) continue;
        Unload(vbFormControlMenu);
        if (loaded_ && visible_)
            throw op::UnexpectedQuestion(name_ + " waits for input and refuses to close");
    }
}

// The first Default button in creation order.
CommandButton* Form::DefaultButton() const {
    for (Control* c : controls_) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (b && b->Default()) return b;
    }
    return nullptr;
}

CommandButton* Form::CancelButton() const {
    for (Control* c : controls_) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (b && b->Cancel()) return b;
    }
    return nullptr;
}

// Matches the name without case and the index exactly.
Control* Form::FindControl(const std::string& name, int index) const {
    for (Control* c : controls_) {
        if (c->Index() == index && rt::EqualNoCase(c->Name(), name)) return c;
    }
    return nullptr;
}

// Front to back, limited to the controls whose container is the one given.
std::vector<Control*> Form::ZOrderOf(const Control* container) const {
    std::vector<Control*> v;
    for (Control* c : zorder_) {
        if (c->Container() == container) v.push_back(c);
    }
    return v;
}

// Candidates are the focusable tab stops in tab order. Movement wraps around at both ends. When
// the focus is on none of them, the first candidate is taken, or the last one when moving
// backwards.
void Form::MoveFocus(bool backwards) {
    std::vector<Control*> candidates;
    for (Control* c : tabOrder_) {
        if (!Focusable(c) || !c->TabStop) continue;
        if (auto* opt = dynamic_cast<OptionButton*>(c)) {
            // Of a group only the selected option is a stop (the first when none is).
            bool anySelected = false;
            OptionButton* first = nullptr;
            for (OptionButton* o : opt->Group()) {
                if (!Focusable(o)) continue;
                if (!first) first = o;
                anySelected = anySelected || o->Value();
            }
            // In a group A, B, C with B selected, only B is a stop; with none selected, only A,
            // the first focusable option, is.
            if (anySelected ? !opt->Value() : opt != first) continue;
        }
        candidates.push_back(c);
    }
    if (candidates.empty()) return;
    auto it = std::find(candidates.begin(), candidates.end(), g_focus);
    Control* next;
    if (it == candidates.end()) {
        next = backwards ? candidates.back() : candidates.front();
    } else if (backwards) {
        next = it == candidates.begin() ? candidates.back() : *(it - 1);
    } else {
        next = (it + 1 == candidates.end()) ? candidates.front() : *(it + 1);
    }
    EventScope scope;
    MoveFocusTo(next);
}

// Lists the visible items one per line, separators as "-" and disabled items marked. The answer is
// matched without case against the plain captions. A cancel does nothing, while a disabled or
// unknown item fails through op::Fail.
void Form::PopupMenu(Menu& menu) {
    op::Shown q;
    q.kind = "PopupMenu";
    q.text = menu.PlainCaption();
    q.title = caption_;
    std::string items;
    for (Menu* item : menu.Items()) {
        if (!item->OwnVisible()) continue;
        if (!items.empty()) items += "\n";
        items += item->IsSeparator() ? "-" : item->PlainCaption();
        if (!item->IsSeparator() && !item->Enabled()) items += " (disabled)";
    }
    q.fields["items"] = items;
    op::Answer a = op::Ask(q);
    if (a.result != vbOK) return;
    for (Menu* item : menu.Items()) {
        if (item->OwnVisible() && !item->IsSeparator() && rt::EqualNoCase(item->PlainCaption(), a.value)) {
            if (!item->Enabled()) op::Fail("the pop-up menu's item " + op::Quote(a.value) + " is disabled");
            item->RaiseClick();
            return;
        }
    }
    op::Fail("the pop-up menu has no item " + op::Quote(a.value) + " (it has: " + items + ")");
}

// Tears down every loaded form but keeps the form objects in g_allForms. The event depth goes to 0
// before FlushDead, so queued objects are destroyed at once. The screen size and the file dialog,
// keyboard and message box state are reset too.
void ResetFormsState() {
    for (Form* f : std::vector<Form*>(g_allForms)) {
        if (f->loaded_) f->Teardown();
        f->modal_ = false;
        f->unloading_ = false;
    }
    g_loaded.clear();
    g_modal.clear();
    g_active = nullptr;
    g_focus = nullptr;
    g_eventDepth = 0;
    FlushDead();
    SetScreenPixels(1024, 768);
    ResetFileDialogState();
    ResetKeyboardState();
    ResetMsgBoxState();
}

}  // namespace forms
