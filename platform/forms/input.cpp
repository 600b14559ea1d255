#include "platform/forms/input.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/internal.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/session.h"
#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace forms {
namespace {

void Activate(Form& f) {
    if (ActiveForm() != &f) ActivateForm(f);
}

float MiddleX(const Control& c) {
    if (auto* s = dynamic_cast<const DrawSurface*>(&c)) return s->ScaleLeft() + s->ScaleWidth() / 2;
    return c.Width / 2;
}

float MiddleY(const Control& c) {
    if (auto* s = dynamic_cast<const DrawSurface*>(&c)) return s->ScaleTop() + s->ScaleHeight() / 2;
    return c.Height / 2;
}

// A point given for a click or a press must lie on the control or form (edges included), in
// its scale.
void CheckPoint(const std::string& name, float left, float top, float right, float bottom, float x, float y) {
    const bool across = x >= std::min(left, right) && x <= std::max(left, right);
    const bool down = y >= std::min(top, bottom) && y <= std::max(top, bottom);
    if (across && down) return;
    auto number = [](float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    };
    op::Fail("the point " + number(x) + " " + number(y) + " lies outside " + name + " (" + number(left) +
             " " + number(top) + " to " + number(right) + " " + number(bottom) + ")");
}

void CheckPoint(const DrawSurface& s, const std::string& name, float x, float y) {
    CheckPoint(name, s.ScaleLeft(), s.ScaleTop(), s.ScaleLeft() + s.ScaleWidth(),
               s.ScaleTop() + s.ScaleHeight(), x, y);
}

void CheckPoint(const Control& c, float x, float y) {
    if (auto* s = dynamic_cast<const DrawSurface*>(&c)) {
        CheckPoint(*s, c.FullName(), x, y);
    } else {
        CheckPoint(c.FullName(), 0, 0, c.Width, c.Height, x, y);
    }
}

void Click(Control& control, int button, float x, float y) {
    if (auto* menu = dynamic_cast<Menu*>(&control)) {
        Form* f = menu->Parent();
        if (!f || !f->Loaded() || !f->Visible()) op::Fail(control.FullName() + ": its form is not shown");
        for (Control* m = menu; m != nullptr; m = m->Container()) {
            if (!m->OwnVisible())
                op::Fail(control.FullName() +
                         " is not on a visible menu (a pop-up menu shows it: answer with popup)");
            if (!m->Enabled()) op::Fail(control.FullName() + " is disabled");
        }
        Activate(*f);
        RunAsEvent([&] { menu->UserClick(button, 0, 0, 0); });
        return;
    }
    CheckReachable(control);
    if (std::isnan(x)) x = MiddleX(control);
    if (std::isnan(y)) y = MiddleY(control);
    CheckPoint(control, x, y);
    Activate(*control.Parent());
    RunAsEvent([&] { control.UserClick(button, 0, x, y); });
}

}  // namespace

void CheckReachable(Form& f) {
    if (!f.Loaded()) op::Fail(f.Name() + " is not loaded");
    if (!f.Visible()) op::Fail(f.Name() + " is not shown");
    if (!f.OnScreen()) op::Fail(f.Name() + " is off the screen");
    if (!f.Enabled()) {
        Form* modal = ModalForm();
        op::Fail(f.Name() + " is disabled" +
                 (modal && modal != &f ? " (" + modal->Name() + " is shown modally)" : std::string()));
    }
}

void CheckReachable(Control& control) {
    Form* f = control.Parent();
    if (!f) op::Fail(control.Name() + " belongs to no form");
    CheckReachable(*f);
    if (!control.Visible()) op::Fail(control.FullName() + " is not visible");
    if (!control.EffectivelyEnabled()) op::Fail(control.FullName() + " is disabled");
}

void UserClick(Control& control, float x, float y) { Click(control, vbLeftButton, x, y); }

void UserRightClick(Control& control, float x, float y) { Click(control, vbRightButton, x, y); }

void UserPress(Control& control, float x, float y, int button) {
    CheckReachable(control);
    if (std::isnan(x)) x = MiddleX(control);
    if (std::isnan(y)) y = MiddleY(control);
    CheckPoint(control, x, y);
    Activate(*control.Parent());
    RunAsEvent([&] {
        if (control.CanTakeFocus() && !control.HasFocus()) MoveFocusTo(&control);
        control.RaiseMouseDown(button, 0, x, y);
    });
}

void UserRelease(Control& control, float x, float y, int button) {
    CheckReachable(control);
    if (std::isnan(x)) x = MiddleX(control);
    if (std::isnan(y)) y = MiddleY(control);
    RunAsEvent([&] { control.RaiseMouseUp(button, 0, x, y); });
}

void UserDblClick(Control& control) {
    Click(control, vbLeftButton, kMiddle, kMiddle);
    RunAsEvent([&] { control.RaiseDblClick(); });
}

void UserClickForm(Form& form, float x, float y) {
    CheckReachable(form);
    CheckPoint(form, form.Name(), x, y);
    Activate(form);
    RunAsEvent([&] {
        form.Form_MouseDown(vbLeftButton, 0, x, y);
        form.Form_MouseUp(vbLeftButton, 0, x, y);
        form.Form_Click();
    });
}

void UserChoose(ListControl& list, int index) {
    CheckReachable(list);
    if (index < 0 || index >= list.ListCount())
        op::Fail(list.FullName() + " has no item " + std::to_string(index) + " (it has " +
                 std::to_string(list.ListCount()) + ")");
    Activate(*list.Parent());
    RunAsEvent([&] {
        if (!list.HasFocus()) MoveFocusTo(&list);
        list.UserSelect(index);
    });
}

void UserChoose(ListControl& list, const std::string& text) {
    CheckReachable(list);
    int found = -1;
    for (int i = 0; i < list.ListCount() && found < 0; ++i) {
        if (list.List(i) == text) found = i;
    }
    if (found < 0) found = list.FindStringExact(text);
    if (found < 0) found = list.FindString(text);
    if (found < 0) op::Fail(list.FullName() + " has no item " + op::Quote(text));
    UserChoose(list, found);
}

void UserType(const std::string& keys) {
    Form* f = ActiveForm();
    if (!f || !f->Loaded() || !f->Visible()) op::Fail("no form is active to type into");
    std::vector<KeyStroke> strokes;
    try {
        strokes = ParseKeys(keys);
    } catch (const rt::RtError&) {
        op::Fail("cannot read the keys " + op::Quote(keys));
    }
    // A person's keys arrive one by one: what a handler queued meanwhile (keys it sent, work it
    // posted) runs before the next key.
    for (const KeyStroke& k : strokes) {
        PressKey(k);
        SettleEvents();
    }
    ReleaseModifiers();
    SettleEvents();
}

void UserType(Control& control, const std::string& keys) {
    CheckReachable(control);
    if (!control.CanTakeFocus()) op::Fail(control.FullName() + " takes no typing");
    Activate(*control.Parent());
    RunAsEvent([&] {
        if (!control.HasFocus()) MoveFocusTo(&control);
    });
    if (!control.HasFocus()) op::Fail(control.FullName() + " did not keep the focus");
    RunAsEvent([&] { control.ScriptCaretToEnd(); });
    UserType(keys);
}

void UserTick(CheckBox& box, bool tick) {
    CheckReachable(box);
    if ((box.Value() == vbChecked) == tick) return;
    UserClick(box);
}

void UserClose(Form& form) {
    // The close box is out of reach like the rest of the window: off screen, or disabled behind
    // a modal dialog.
    CheckReachable(form);
    if (!form.ControlBox) op::Fail(form.Name() + " has no close box");
    RunAsEvent([&] { form.Unload(vbFormControlMenu); });
}

void UserScroll(ScrollBar& bar, int value) {
    CheckReachable(bar);
    const int lo = std::min(bar.Min(), bar.Max()), hi = std::max(bar.Min(), bar.Max());
    if (value < lo || value > hi)
        op::Fail(bar.FullName() + " runs from " + std::to_string(lo) + " to " + std::to_string(hi) +
                 ", not to " + std::to_string(value));
    Activate(*bar.Parent());
    RunAsEvent([&] {
        if (!bar.HasFocus()) MoveFocusTo(&bar);
        bar.RaiseScroll();
        bar.SetValue(value);
    });
}

void UserScrollList(ListControl& list, int topIndex) {
    CheckReachable(list);
    list.topIndex_ = std::clamp(topIndex, 0, list.LastTopIndex());
}

}  // namespace forms
