// A person's input on the views, posted into the toolkit's event loop as the toolkit's input.
#include "platform/forms/input.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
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
    const int border = forms::kListBorderPixels;
    if (row <= 0) return -1;
    const int r = list.TopIndex() + static_cast<int>(std::floor((yPixels - border) / row));
    return r >= 0 && r < list.ListCount() ? r : -1;
}

void ComboDropDown(QWidget* view, const Target& target, const forms::ComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.ListCount(); ++i) items << ToQString(combo.List(i));
    const int index = DropDownList(view, view->rect(), items, combo.ListIndex());
    if (index < 0) return;
    PostInput(target, [index](forms::Control* c, forms::Form&) {
        auto* list = dynamic_cast<forms::ListControl*>(c);
        if (list && index < list->ListCount()) forms::UserChoose(*list, index);
    });
}

// Closes a drop-down list when it is hidden (a click elsewhere) or left with Esc, and picks
// the current item with Enter.
class DropDownKeys : public QObject {
public:
    DropDownKeys(QListWidget& list, QEventLoop& loop, int& chosen)
        : list_(list), loop_(loop), chosen_(chosen) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            loop_.quit();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) chosen_ = list_.currentRow();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
                key == Qt::Key_Tab) {
                list_.hide();
                return true;
            }
        }
        return false;
    }

private:
    QListWidget& list_;
    QEventLoop& loop_;
    int& chosen_;
};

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
            case QEvent::Wheel:
                if (ScrollsOnItsOwn(view, watched)) return false;
                Wheel(*target, *static_cast<QWheelEvent*>(event));
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::MouseButtonPress:
            case QEvent::MouseMove:
                return !ScrollsOnItsOwn(view, watched);
            case QEvent::MouseButtonDblClick:
                if (ScrollsOnItsOwn(view, watched)) return false;
                PostInput(*target, [](forms::Control* c, forms::Form&) {
                    if (c) forms::UserDblClick(*c);
                });
                skipRelease_ = true;
                return true;
            case QEvent::MouseButtonRelease: {
                if (ScrollsOnItsOwn(view, watched)) return false;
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
    // A scroll bar (a control of its own, or a list's) moves its thumb itself and reports it.
    static bool ScrollsOnItsOwn(QWidget* view, QObject* watched) {
        return qobject_cast<QScrollBar*>(view) != nullptr || qobject_cast<QScrollBar*>(watched) != nullptr;
    }

    // The wheel scrolls a list box three rows a notch; elsewhere it does nothing.
    static void Wheel(const Target& target, const QWheelEvent& e) {
        const int rows = -3 * e.angleDelta().y() / 120;
        if (rows == 0) return;
        PostInput(target, [rows](forms::Control* c, forms::Form&) {
            if (auto* list = dynamic_cast<forms::ListBox*>(c))
                forms::UserScrollList(*list, list->TopIndex() + rows);
        });
    }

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

int DropDownList(QWidget* view, const QRect& under, const QStringList& items, int current) {
    if (items.isEmpty()) return -1;
    QListWidget list;
    list.setWindowFlags(Qt::Popup);
    list.setFont(view->font());
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.addItems(items);
    const int rows = std::min<int>(kDropDownRows, static_cast<int>(items.size()));
    // As wide as the box, wider where an item needs it: each item shows whole beside the bar.
    const int bar =
        rows < items.size() ? list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) : 0;
    const int width = std::max(under.width(), list.sizeHintForColumn(0) + bar + 2 * list.frameWidth());
    list.resize(width, rows * list.sizeHintForRow(0) + 2 * list.frameWidth());
    list.move(view->mapToGlobal(under.bottomLeft() + QPoint(0, 1)));
    if (current >= 0 && current < items.size()) {
        list.setCurrentRow(current);
        list.scrollToItem(list.item(current), QAbstractItemView::PositionAtTop);
    }
    int chosen = -1;
    QEventLoop loop;
    DropDownKeys keys(list, loop, chosen);
    list.installEventFilter(&keys);
    QObject::connect(&list, &QListWidget::itemClicked, &list, [&](QListWidgetItem* item) {
        chosen = list.row(item);
        list.hide();
    });
    list.show();
    list.setFocus(Qt::PopupFocusReason);
    if (list.isVisible()) loop.exec();
    list.removeEventFilter(&keys);
    return chosen;
}

}  // namespace present
