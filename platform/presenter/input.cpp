// A person's input on the views, posted into the toolkit's event loop as the toolkit's input.
#include "platform/forms/input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/forms/keyboard.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/operator/script.h"
#include "platform/presenter/internal.h"
#include "platform/presenter/presenter.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/eventloop.h"
#include "platform/system/windows.h"

namespace present {

Target TargetOf(const forms::Control& control) {
    return Target{control.Parent(), control.Name(), control.Index()};
}

forms::Form* ResolveForm(const Target& t) {
    for (forms::Form* f : forms::Forms()) {
        if (f == t.form) return f->Loaded() ? f : nullptr;
    }
    return nullptr;
}

forms::Control* Resolve(const Target& t) {
    forms::Form* f = ResolveForm(t);
    return f && !t.name.empty() ? f->FindControl(t.name, t.index) : nullptr;
}

void PostInput(const Target& target, std::function<void(forms::Control*, forms::Form&)> action) {
    // A replay being watched is worked by its script alone.
    if (op::SessionActive()) return;
    sys::PostWork([target, action] {
        forms::Form* f = ResolveForm(target);
        if (!f) return;
        forms::Control* c = Resolve(target);
        if (!target.name.empty() && !c) return;
        try {
            action(c, *f);
        } catch (const op::ScriptFailure&) {
            // Out of the person's reach by now (disabled, hidden meanwhile): nothing happened.
            op::ClearFailure();
        } catch (const rt::RtError& e) {
            // A run-time error that no handler trapped ends the program, as it would anywhere.
            forms::MsgBox(
                "Run-time error '" + std::to_string(e.number) + "':\r\n\r\n" + std::string(e.what()),
                forms::vbCritical);
            rt::EndProcess(1);
        }
    });
}

std::string KeyNotation(const QKeyEvent& e) {
    static const std::map<int, const char*> kNamed = {
        {Qt::Key_Return, "Enter"}, {Qt::Key_Enter, "Enter"},   {Qt::Key_Tab, "Tab"},
        {Qt::Key_Backtab, "Tab"},  {Qt::Key_Backspace, "BS"},  {Qt::Key_Escape, "Esc"},
        {Qt::Key_Delete, "Del"},   {Qt::Key_Insert, "Insert"}, {Qt::Key_Home, "Home"},
        {Qt::Key_End, "End"},      {Qt::Key_PageUp, "PgUp"},   {Qt::Key_PageDown, "PgDn"},
        {Qt::Key_Up, "Up"},        {Qt::Key_Down, "Down"},     {Qt::Key_Left, "Left"},
        {Qt::Key_Right, "Right"}};
    const Qt::KeyboardModifiers m = e.modifiers();
    std::string held;
    if (m & Qt::ControlModifier) held += '^';
    if (m & Qt::AltModifier) held += '%';
    const int key = e.key();
    std::string name;
    if (auto it = kNamed.find(key); it != kNamed.end()) {
        name = it->second;
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F16) {
        name = "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    if (!name.empty()) {
        if ((m & Qt::ShiftModifier) || key == Qt::Key_Backtab) held += '+';
        return held + "{" + name + "}";
    }
    if (!held.empty() && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl and Alt with a letter: the letter key, as the notation writes it (^c).
        return held + static_cast<char>('a' + (key - Qt::Key_A));
    }
    const std::string text = e.text().toStdString();
    std::string out;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 32 || u == 127) continue;
        if (std::string("+^%~(){}").find(ch) != std::string::npos) {
            out += std::string("{") + ch + "}";
        } else {
            out += ch;
        }
    }
    return out.empty() ? out : held + out;
}

void ToScale(const forms::Control& c, QPointF p, float& x, float& y) {
    float tx = static_cast<float>(p.x() * kTwips), ty = static_cast<float>(p.y() * kTwips);
    if (auto* s = dynamic_cast<const forms::DrawSurface*>(&c)) {
        tx -= c.ClientOffset();
        ty -= c.ClientOffset();
        const float w = s->ClientWidthTwips(), h = s->ClientHeightTwips();
        x = s->ScaleLeft() + (w > 0 ? tx * s->ScaleWidth() / w : 0);
        y = s->ScaleTop() + (h > 0 ? ty * s->ScaleHeight() / h : 0);
        return;
    }
    x = std::clamp(tx, 0.0f, c.Width);
    y = std::clamp(ty, 0.0f, c.Height);
}

namespace {

// The row of a list box under a point: rows are as high as the toolkit measures a line.
int ListRowAt(const forms::ListBox& list, double yPixels) {
    const double row = forms::TextHeightTwips(list.Font, "X") / kTwips;
    const int border = 2;
    if (row <= 0) return -1;
    const int r = list.TopIndex() + static_cast<int>(std::floor((yPixels - border) / row));
    return r >= 0 && r < list.ListCount() ? r : -1;
}

void ComboDropDown(QWidget* view, const Target& target, const forms::ComboBox& combo) {
    QMenu menu(view);
    for (int i = 0; i < combo.ListCount(); ++i) {
        QAction* a = menu.addAction(ToQString(combo.List(i)));
        a->setData(i);
        a->setCheckable(true);
        a->setChecked(i == combo.ListIndex());
    }
    menu.setMinimumWidth(view->width());
    QAction* chosen = menu.exec(view->mapToGlobal(QPoint(0, view->height())));
    if (!chosen) return;
    const int index = chosen->data().toInt();
    PostInput(target, [index](forms::Control* c, forms::Form&) {
        auto* list = dynamic_cast<forms::ListControl*>(c);
        if (list && index < list->ListCount()) forms::UserChoose(*list, index);
    });
}

class InputFilter : public QObject {
public:
    static InputFilter& Instance() {
        static InputFilter* filter = new InputFilter;
        return *filter;
    }

    std::map<QObject*, Target> targets;

    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* view = nullptr;
        const Target* target = nullptr;
        for (QObject* o = watched; o != nullptr; o = o->parent()) {
            auto it = targets.find(o);
            if (it != targets.end()) {
                view = static_cast<QWidget*>(o);
                target = &it->second;
                break;
            }
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) break;
        }
        if (!target) return false;
        switch (event->type()) {
            case QEvent::Close:
                if (watched != view || !target->name.empty() || !view->isWindow()) return false;
                event->ignore();
                PostInput(*target, [](forms::Control*, forms::Form& f) { forms::UserClose(f); });
                return true;
            case QEvent::WindowActivate:
                // The person brought the form's window to the front (its frame, the window
                // manager): the toolkit's active form follows.
                if (watched != view || !target->name.empty() || !view->isWindow()) return false;
                PostInput(*target, [](forms::Control*, forms::Form& f) {
                    if (f.Visible() && f.Enabled() && forms::ActiveForm() != &f) {
                        sys::SetForegroundWindow(f.hWnd());
                        forms::SyncActivation();
                    }
                });
                return false;
            case QEvent::KeyPress: {
                const std::string keys = KeyNotation(*static_cast<QKeyEvent*>(event));
                if (!keys.empty())
                    PostInput(*target, [keys](forms::Control*, forms::Form&) {
                        // The characters in the code page of the keyboard of the control that
                        // takes them.
                        const forms::Control* focus = forms::ActiveControl();
                        forms::UserType(rt::FromUtf8(keys, focus ? focus->KeyboardCodePage() : 1252));
                    });
                return true;
            }
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
                return !IsScrollBar(view);
            case QEvent::MouseButtonDblClick:
                if (IsScrollBar(view)) return false;
                PostInput(*target, [](forms::Control* c, forms::Form&) {
                    if (c) forms::UserDblClick(*c);
                });
                skipRelease_ = true;
                return true;
            case QEvent::MouseButtonRelease: {
                if (IsScrollBar(view)) return false;
                if (skipRelease_) {
                    skipRelease_ = false;
                    return true;
                }
                auto* me = static_cast<QMouseEvent*>(event);
                const QPointF p = view->mapFromGlobal(me->globalPosition());
                if (!view->rect().contains(p.toPoint())) return true;
                Click(view, *target, p, me->button());
                return true;
            }
            default:
                return false;
        }
    }

private:
    static bool IsScrollBar(QWidget* view) { return qobject_cast<QScrollBar*>(view) != nullptr; }

    void Click(QWidget* view, const Target& target, QPointF p, Qt::MouseButton button) {
        const bool right = button == Qt::RightButton;
        if (button != Qt::LeftButton && !right) return;
        if (target.name.empty()) {
            const float x = static_cast<float>(p.x() * kTwips), y = static_cast<float>(p.y() * kTwips);
            if (!right)
                PostInput(target, [x, y](forms::Control*, forms::Form& f) { forms::UserClickForm(f, x, y); });
            return;
        }
        forms::Control* c = Resolve(target);
        if (!c) return;
        if (KitClick(view, target, p, right ? forms::vbRightButton : forms::vbLeftButton)) return;
        if (auto* list = dynamic_cast<forms::ListBox*>(c); list && !right) {
            const int row = ListRowAt(*list, p.y());
            PostInput(target, [row](forms::Control* c, forms::Form&) {
                auto* list = dynamic_cast<forms::ListBox*>(c);
                if (!list) return;
                if (row >= 0 && row < list->ListCount()) {
                    forms::UserChoose(*list, row);
                } else {
                    forms::UserClick(*list);
                }
            });
            return;
        }
        float x = 0, y = 0;
        ToScale(*c, p, x, y);
        PostInput(target, [x, y, right](forms::Control* c, forms::Form&) {
            if (right) {
                forms::UserRightClick(*c, x, y);
            } else {
                forms::UserClick(*c, x, y);
            }
        });
        if (auto* combo = dynamic_cast<forms::ComboBox*>(c); combo && !right && combo->EffectivelyEnabled())
            ComboDropDown(view, target, *combo);
    }

    bool skipRelease_ = false;
};

}  // namespace

void WatchInput(QWidget* widget, const Target& target) {
    InputFilter& filter = InputFilter::Instance();
    filter.targets[widget] = target;
    QObject::connect(widget, &QObject::destroyed, &filter,
                     [widget] { InputFilter::Instance().targets.erase(widget); });
    widget->installEventFilter(&filter);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (!filter.targets.count(child)) child->installEventFilter(&filter);
    }
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, target](int) {
            const int value = bar->sliderPosition();
            PostInput(target, [value](forms::Control* c, forms::Form&) {
                auto* b = dynamic_cast<forms::ScrollBar*>(c);
                if (b && value != b->Value()) forms::UserScroll(*b, value);
            });
        });
    }
}

}  // namespace present
