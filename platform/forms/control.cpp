#include "platform/forms/control.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/forms/form.h"
#include "platform/forms/internal.h"
#include "platform/runtime/error.h"

namespace forms {

Control::Control(Form* form, const std::string& name, Control* container, int index)
    : form_(form), name_(name), index_(index), container_(container) {
    if (form_) form_->Register(this);
}

Control::~Control() {
    ForgetControl(this);
    if (hwnd_ != 0 && sys::IsWindow(hwnd_)) sys::DestroyWindow(hwnd_);
    if (form_) form_->Unregister(this);
}

std::string Control::FullName() const {
    std::string s = form_ ? form_->Name() + "." + name_ : name_;
    if (index_ >= 0) s += "(" + std::to_string(index_) + ")";
    return s;
}

void Control::SetContainer(Control* container) { container_ = container; }

void Control::Move(float left, float top, float width, float height) {
    Left = left;
    Top = top;
    if (width >= 0) Width = width;
    if (height >= 0) Height = height;
}

bool Control::Visible() const {
    if (!visible_ || !form_ || !form_->Loaded() || !form_->Visible()) return false;
    return container_ ? container_->Visible() : true;
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    if (hwnd_ != 0) sys::ShowWindow(hwnd_, visible ? sys::SW_SHOWNA : sys::SW_HIDE);
    OnVisibilityChanged();
}

bool Control::EffectivelyEnabled() const {
    if (!enabled_ || !form_ || !form_->Enabled()) return false;
    return container_ ? container_->EffectivelyEnabled() : true;
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd_ != 0) sys::EnableWindow(hwnd_, enabled);
    OnEnabledChanged();
}

int Control::TabIndex() const {
    if (!form_) return 0;
    const auto& order = form_->tabOrder_;
    auto it = std::find(order.begin(), order.end(), this);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

void Control::SetTabIndex(int index) {
    if (!form_) return;
    auto& order = form_->tabOrder_;
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    index = std::clamp(index, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + index, this);
}

void Control::SetFocus() {
    Form* f = form_;
    if (!f || !f->Loaded() || !f->Visible() || !CanTakeFocus() || !Visible() || !EffectivelyEnabled())
        rt::Raise(5);
    f->activeControl_ = this;
    if (ActiveForm() != f) ActivateForm(*f);
    // Activation may have moved the focus elsewhere (a handler of the form).
    if (ActiveForm() == f) MoveFocusTo(this);
}

bool Control::HasFocus() const { return forms::ActiveControl() == this; }

void Control::ZOrder(int position) {
    if (!form_) return;
    auto& z = form_->zorder_;
    z.erase(std::remove(z.begin(), z.end(), this), z.end());
    if (position == 0) {
        z.insert(z.begin(), this);
    } else {
        z.push_back(this);
    }
}

Control::Rect Control::ScreenRect() const {
    float x = Left, y = Top;
    for (const Control* c = container_; c != nullptr; c = c->container_) {
        x += c->Left + c->ClientOffset();
        y += c->Top + c->ClientOffset();
    }
    if (form_) {
        x += form_->ClientScreenLeft();
        y += form_->ClientScreenTop();
    }
    Rect r;
    r.left = static_cast<int>(std::floor(x / kTwipsPerPixel));
    r.top = static_cast<int>(std::floor(y / kTwipsPerPixel));
    r.right = static_cast<int>(std::floor((x + Width) / kTwipsPerPixel));
    r.bottom = static_cast<int>(std::floor((y + Height) / kTwipsPerPixel));
    return r;
}

// ---- Events ----

#define KELTO_RAISE0(Method, Event)                   \
    void Control::Method() {                          \
        EventScope scope;                             \
        if (array_) {                                 \
            if (array_->Event) array_->Event(index_); \
        } else if (Event) {                           \
            Event();                                  \
        }                                             \
    }
KELTO_RAISE0(RaiseClick, Click)
KELTO_RAISE0(RaiseDblClick, DblClick)
KELTO_RAISE0(RaiseChange, Change)
KELTO_RAISE0(RaiseGotFocus, GotFocus)
KELTO_RAISE0(RaiseLostFocus, LostFocus)
KELTO_RAISE0(RaiseScroll, Scroll)
KELTO_RAISE0(RaisePaint, Paint)
KELTO_RAISE0(RaiseTick, Tick)
#undef KELTO_RAISE0

void Control::RaiseKeyDown(int& keyCode, int shift) {
    EventScope scope;
    if (array_) {
        if (array_->KeyDown) array_->KeyDown(index_, keyCode, shift);
    } else if (KeyDown) {
        KeyDown(keyCode, shift);
    }
}

void Control::RaiseKeyUp(int& keyCode, int shift) {
    EventScope scope;
    if (array_) {
        if (array_->KeyUp) array_->KeyUp(index_, keyCode, shift);
    } else if (KeyUp) {
        KeyUp(keyCode, shift);
    }
}

void Control::RaiseKeyPress(int& keyAscii) {
    EventScope scope;
    if (array_) {
        if (array_->KeyPress) array_->KeyPress(index_, keyAscii);
    } else if (KeyPress) {
        KeyPress(keyAscii);
    }
}

#define KELTO_RAISE_MOUSE(Method, Event)                                   \
    void Control::Method(int button, int shift, float x, float y) {        \
        EventScope scope;                                                  \
        if (array_) {                                                      \
            if (array_->Event) array_->Event(index_, button, shift, x, y); \
        } else if (Event) {                                                \
            Event(button, shift, x, y);                                    \
        }                                                                  \
    }
KELTO_RAISE_MOUSE(RaiseMouseDown, MouseDown)
KELTO_RAISE_MOUSE(RaiseMouseUp, MouseUp)
KELTO_RAISE_MOUSE(RaiseMouseMove, MouseMove)
#undef KELTO_RAISE_MOUSE

void Control::UserClick(int button, int shift, float x, float y) {
    EventScope scope;
    if (CanTakeFocus() && !HasFocus()) MoveFocusTo(this);
    RaiseMouseDown(button, shift, x, y);
    RaiseMouseUp(button, shift, x, y);
    if (button == vbLeftButton) RaiseClick();
}

void Control::AssignProps(const Control& from) {
    Left = from.Left;
    Top = from.Top;
    Width = from.Width;
    Height = from.Height;
    Tag = from.Tag;
    HelpContextID = from.HelpContextID;
    ToolTipText = from.ToolTipText;
    MousePointer = from.MousePointer;
    TabStop = from.TabStop;
    Font = from.Font;
    foreColor_ = from.foreColor_;
    backColor_ = from.backColor_;
    visible_ = from.visible_;
    enabled_ = from.enabled_;
    if (hwnd_ != 0) {
        sys::ShowWindow(hwnd_, visible_ ? sys::SW_SHOWNA : sys::SW_HIDE);
        sys::EnableWindow(hwnd_, enabled_);
    }
}

void Control::MakeWindow() {
    if (!IsWindowed() || !form_ || form_->hWnd() == 0 || hwnd_ != 0) return;
    sys::WindowSpec spec;
    spec.className = WindowClass();
    spec.parent = (container_ && container_->hwnd_ != 0) ? container_->hwnd_ : form_->hWnd();
    spec.child = true;
    spec.visible = visible_;
    spec.enabled = enabled_;
    hwnd_ = sys::CreateWindow(spec);
}

void Control::OnFormLoaded() { MakeWindow(); }

void Control::OnFormUnloaded() {
    if (hwnd_ != 0 && sys::IsWindow(hwnd_)) sys::DestroyWindow(hwnd_);
    hwnd_ = 0;
}

// ---- Control arrays ----

ControlArrayBase::ControlArrayBase(Form* form, const std::string& name, Control* container)
    : form_(form), name_(name), container_(container) {
    if (form_) form_->arrays_.push_back(this);
}

ControlArrayBase::~ControlArrayBase() {
    if (form_) {
        auto& a = form_->arrays_;
        a.erase(std::remove(a.begin(), a.end(), this), a.end());
    }
}

void ControlArrayBase::Create(int count) {
    for (int i = 0; i < count; ++i) {
        auto element = Make(i, container_);
        element->array_ = this;
        elements_[i] = std::move(element);
        designed_[i] = true;
    }
}

std::vector<int> ControlArrayBase::Indexes() const {
    std::vector<int> v;
    for (const auto& [i, e] : elements_) v.push_back(i);
    return v;
}

int ControlArrayBase::LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
int ControlArrayBase::UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }

Control& ControlArrayBase::ElementAt(int index) const {
    auto it = elements_.find(index);
    if (it == elements_.end())
        rt::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
    return *it->second;
}

void ControlArrayBase::Load(int index) {
    if (elements_.count(index)) rt::Raise(360, "Object already loaded");
    if (elements_.empty())
        rt::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
    const Control& first = *elements_.begin()->second;
    auto element = Make(index, first.container_);
    element->AssignProps(first);
    element->visible_ = false;
    element->array_ = this;
    Control* raw = element.get();
    // In the tab order the new element follows the element before it in the array (or comes
    // before the one after it), so that Tab goes through the array's elements in turn.
    auto after = elements_.lower_bound(index);
    if (after != elements_.begin()) {
        raw->SetTabIndex(std::prev(after)->second->TabIndex() + 1);
    } else if (after != elements_.end()) {
        raw->SetTabIndex(after->second->TabIndex());
    }
    elements_[index] = std::move(element);
    designed_[index] = false;
    if (form_ && form_->Loaded()) raw->OnFormLoaded();
}

void ControlArrayBase::Unload(int index) {
    auto it = elements_.find(index);
    if (it == elements_.end())
        rt::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
    if (designed_[index]) rt::Raise(362, "Can't unload controls created at design time");
    std::unique_ptr<Control> element = std::move(it->second);
    elements_.erase(it);
    designed_.erase(index);
    element->OnFormUnloaded();
    ForgetControl(element.get());
    if (element->form_) element->form_->Unregister(element.get());
    element->form_ = nullptr;
    element->array_ = nullptr;
    DeferDelete(std::move(element));
}

void ControlArrayBase::DropRuntimeElements() {
    std::vector<int> runtime;
    for (const auto& [i, designed] : designed_) {
        if (!designed) runtime.push_back(i);
    }
    for (int i : runtime) Unload(i);
}

}  // namespace forms
