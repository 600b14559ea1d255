#include "platform/presenter/presenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/forms/forms.h"
#include "platform/operator/script.h"
#include "platform/presenter/internal.h"
#include "platform/runtime/text.h"
#include "platform/system/eventloop.h"
#include "platform/system/windows.h"
#include "platform/word/control.h"

namespace present {
namespace {

int Px(float twips) { return static_cast<int>(std::lround(twips / kTwips)); }

// A place on the screen in whole pixels: the pixel that holds it, as the toolkit counts a
// control's screen rectangle (forms: Control::ScreenRect). Widgets are placed by the pixels of
// their edges on the screen, so that rounding does not add up through nested containers.
int ScreenPx(double twips) { return static_cast<int>(std::floor(twips / kTwips)); }

// The top-left corner of a control on the screen, in twips (its containers' places and
// borders added); for nullptr, the form's client area.
QPointF ScreenTwips(const forms::Form& f, const forms::Control* c) {
    double x = f.ClientScreenLeft(), y = f.ClientScreenTop();
    if (c) {
        x += c->Left;
        y += c->Top;
        for (const forms::Control* k = c->Container(); k != nullptr; k = k->Container()) {
            x += k->Left + k->ClientOffset();
            y += k->Top + k->ClientOffset();
        }
    }
    return {x, y};
}

// ---- Views painted from the model ----

// Whether a control's widget shows the focus: the toolkit's focus is on its control (SyncControls
// marks it), whether or not Qt's window is active.
constexpr const char* kFocusProperty = "toolkitFocus";
bool ShowsFocus(const QWidget* w) { return w->property(kFocusProperty).toBool(); }

// A view that paints a control (or a form's client area) from the model at every paint.
class PaintedView : public QWidget {
public:
    PaintedView(QWidget* parent, Target target) : QWidget(parent), target_(std::move(target)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (target_.name.empty()) {
            if (forms::Form* f = ResolveForm(target_)) PaintForm(p, *f);
        } else if (forms::Control* c = Resolve(target_)) {
            PaintControl(p, *c);
        }
    }

private:
    void PaintForm(QPainter& p, forms::Form& f) {
        p.fillRect(rect(), ToQColor(f.BackColor()));
        PaintDisplayList(p, f.DisplayList());
    }

    void PaintControl(QPainter& p, forms::Control& c) {
        const QRectF all(0, 0, width(), height());
        if (auto* box = dynamic_cast<forms::PictureBox*>(&c)) {
            p.fillRect(all, ToQColor(box->BackColor()));
            const double border = box->ClientOffset() / kTwips;
            if (!box->Picture().Empty()) {
                PaintPicture(
                    p, box->Picture(),
                    QRectF(border, border, box->Picture().Width / kTwips, box->Picture().Height / kTwips));
            }
            p.save();
            p.translate(border, border);
            p.setClipRect(QRectF(0, 0, box->ClientWidthTwips() / kTwips, box->ClientHeightTwips() / kTwips));
            PaintDisplayList(p, box->DisplayList());
            p.restore();
            if (box->BorderStyle != 0) Sunken(p, all);
        } else if (auto* image = dynamic_cast<forms::Image*>(&c)) {
            if (!image->Picture().Empty()) {
                const QRectF where = image->Stretch ? all
                                                    : QRectF(0, 0, image->Picture().Width / kTwips,
                                                             image->Picture().Height / kTwips);
                PaintPicture(p, image->Picture(), where);
            }
            if (image->BorderStyle != 0) p.drawRect(all.adjusted(0, 0, -1, -1));
        } else if (auto* shape = dynamic_cast<forms::Shape*>(&c)) {
            PaintShape(p, *shape, all);
        } else if (auto* list = dynamic_cast<forms::ListBox*>(&c)) {
            PaintList(p, *list, all);
        } else {
            // A kind of control this view does not know: its outline and name.
            p.drawRect(all.adjusted(0, 0, -1, -1));
            p.drawText(all, Qt::AlignCenter, ToQString(c.Name()));
        }
    }

    static void Sunken(QPainter& p, const QRectF& r) {
        p.setPen(ToQColor(forms::vbButtonShadow));
        p.drawLine(r.topLeft(), QPointF(r.right() - 1, r.top()));
        p.drawLine(r.topLeft(), QPointF(r.left(), r.bottom() - 1));
        p.setPen(ToQColor(forms::vb3DHighlight));
        p.drawLine(QPointF(r.left(), r.bottom() - 1), QPointF(r.right() - 1, r.bottom() - 1));
        p.drawLine(QPointF(r.right() - 1, r.top()), QPointF(r.right() - 1, r.bottom() - 1));
    }

    static void PaintShape(QPainter& p, const forms::Shape& s, const QRectF& all) {
        const QRectF r = all.adjusted(0.5, 0.5, -0.5, -0.5);
        QPen pen(ToQColor(s.BorderColor), std::max(1, s.BorderWidth));
        p.setPen(s.BorderStyle == 0 ? QPen(Qt::NoPen) : pen);
        if (s.FillStyle != forms::vbFSTransparent) {
            p.setBrush(ToQColor(s.FillColor));
        } else if (s.BackStyle != 0) {
            p.setBrush(ToQColor(s.BackColor()));
        } else {
            p.setBrush(Qt::NoBrush);
        }
        QRectF box = r;
        if (s.Kind == forms::vbShapeSquare || s.Kind == forms::vbShapeCircle ||
            s.Kind == forms::vbShapeRoundedSquare) {
            const double side = std::min(r.width(), r.height());
            box = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        switch (s.Kind) {
            case forms::vbShapeOval:
            case forms::vbShapeCircle:
                p.drawEllipse(box);
                break;
            case forms::vbShapeRoundedRectangle:
            case forms::vbShapeRoundedSquare:
                p.drawRoundedRect(box, 8, 8);
                break;
            default:
                p.drawRect(box);
        }
    }

    // A list box: rows as high as the toolkit measures a line, its tab stops in quarters of
    // the average character width.
    void PaintList(QPainter& p, const forms::ListBox& list, const QRectF& all) {
        p.fillRect(all, ToQColor(list.EffectivelyEnabled() ? list.BackColor() : forms::vbButtonFace));
        const QFont font = ToQFont(list.Font);
        p.setFont(font);
        const double quarter = QFontMetricsF(font).averageCharWidth() / 4;
        const double row = forms::TextHeightTwips(list.Font, "X") / kTwips;
        const double border = forms::kListBorderPixels;
        const QScrollBar* bar = findChild<QScrollBar*>();
        const double rowWidth = width() - 2 * border - (bar && bar->isVisibleTo(this) ? bar->width() : 0);
        std::vector<double> stops;
        for (std::int32_t s : list.TabStops()) stops.push_back(s * quarter);
        const double step = stops.size() == 1 ? stops[0] : 32 * quarter;
        auto stopAfter = [&](double x) {
            for (double s : stops) {
                if (s > x + 0.5) return s;
            }
            double last = stops.size() > 1 ? stops.back() : 0;
            while (last <= x + 0.5) last += step;
            return last;
        };
        // The focus: on the selected item, or on the first in view when none is selected.
        const int focusRow = !ShowsFocus(this)       ? -1
                             : list.ListIndex() >= 0 ? list.ListIndex()
                                                     : list.TopIndex();
        for (int i = list.TopIndex(); i < list.ListCount(); ++i) {
            const double y = border + (i - list.TopIndex()) * row;
            if (y > height()) break;
            const QRectF line(border, y, rowWidth, row);
            const bool selected = list.Selected(i);
            if (selected) p.fillRect(line, ToQColor(forms::vbHighlight));
            p.setPen(ToQColor(selected ? forms::vbHighlightText
                                       : (list.EffectivelyEnabled() ? list.ForeColor() : forms::vbGrayText)));
            const std::string text = list.List(i);
            double x = 0;
            std::size_t start = 0;
            while (true) {
                const std::size_t tab = text.find('\t', start);
                const std::string part =
                    text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
                p.drawText(QRectF(border + 1 + x, y, rowWidth - 1 - x, row), Qt::AlignLeft | Qt::AlignVCenter,
                           ToQString(part));
                if (tab == std::string::npos) break;
                x = stopAfter(x + QFontMetricsF(font).horizontalAdvance(ToQString(part)));
                start = tab + 1;
            }
            if (i == focusRow) PaintFocusMark(p, line.toAlignedRect().adjusted(0, 0, -1, -1));
        }
        Sunken(p, all);
    }

    Target target_;
};

// An option button or check box whose caption wraps at word boundaries inside its box when it
// is wider than the box and the box has room for a second line, centred in the box's height, as
// the platform draws these buttons. In a box of one line the caption stays on it: the faces here
// are wider than the toolkit's metrics, which fit such boxes to their captions.
template <class Button, QStyle::ControlElement kElement, QStyle::SubElement kContents>
class WrappingButton : public Button {
public:
    using Button::Button;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        p.drawControl(kElement, option);
        option.text = caption;
        const QRect contents = this->style()->subElementRect(kContents, &option, this);
        const bool twoLines = contents.height() >= 2 * this->fontMetrics().lineSpacing();
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | (twoLines ? Qt::TextWordWrap : Qt::TextDontClip);
        p.drawItemText(contents, flags, option.palette, this->isEnabled(), caption, QPalette::WindowText);
        // The focus: a dotted frame round the caption.
        if (ShowsFocus(this) && !caption.isEmpty()) {
            const QRect text = p.fontMetrics().boundingRect(contents, flags, caption);
            PaintFocusMark(p, text.adjusted(-1, 0, 1, 0) & this->rect().adjusted(0, 0, -1, -1));
        }
    }
};

// A command button; the focus shows as a dotted frame inside its edge.
class ButtonView : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        if (!ShowsFocus(this)) return;
        QPainter p(this);
        PaintFocusMark(p, rect().adjusted(4, 4, -5, -5));
    }
};
// The platform's option and check marks: 13 pixels, their caption 3 pixels on, so that a
// caption fits the 270 twips (18 pixels) the pages allow beside its measured text.
class MarkStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
                return 13;
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                return 3;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

// One for the application's life.
QStyle* TheMarkStyle() {
    static QPointer<MarkStyle> style;
    if (!style) {
        style = new MarkStyle;
        style->setParent(QApplication::instance());
    }
    return style;
}

using OptionView = WrappingButton<QRadioButton, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents>;
using CheckView = WrappingButton<QCheckBox, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents>;

// ---- The views of one form ----

struct ControlView {
    QPointer<QWidget> widget;  // gone with its container's widget: made again
    std::string kind;
    bool viewless = false;  // components invisible at run time and menu items have no widget
};

struct FormView {
    std::unique_ptr<QWidget> window;
    QMenuBar* menuBar = nullptr;
    PaintedView* client = nullptr;
    std::map<const forms::Control*, ControlView> controls;
    std::string menuSignature;
    Qt::WindowFlags frame;  // as the window was last given it
};

std::map<const forms::Form*, FormView> g_views;
bool g_running = false;
bool g_programEnded = false;               // the word processor outlives the program
const forms::Form* g_activated = nullptr;  // the active form whose window was last activated
sys::HWND g_front = 0;                     // the machine's foreground window at the last Sync

void SetTextIfChanged(QAbstractButton* b, const QString& text) {
    if (b->text() != text) b->setText(text);
}

// Sets the colours a control shows while it is enabled; a disabled one keeps the grey of disabled
// text (UsePlatformDisabledText), as the platform greys a disabled control's caption whatever its
// colours.
void SetEnabledColor(QPalette& pal, QPalette::ColorRole role, const QColor& color) {
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
}

void SetColors(QWidget* w, const forms::Control& c, bool fill, bool greysWithWindow = true) {
    QPalette pal = w->palette();
    const QColor back = ToQColor(c.BackColor()), fore = ToQColor(c.ForeColor());
    // The face is the same either way.
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Button, back);
    SetEnabledColor(pal, QPalette::WindowText, fore);
    SetEnabledColor(pal, QPalette::ButtonText, fore);
    // A label greys when it is disabled itself, not with its window behind a dialog.
    if (!greysWithWindow)
        pal.setColor(QPalette::Disabled, QPalette::WindowText,
                     c.Enabled() ? fore : ToQColor(forms::vbGrayText));
    if (pal == w->palette() && w->autoFillBackground() == fill) return;
    w->setPalette(pal);
    w->setAutoFillBackground(fill);
}

QWidget* MakeView(forms::Control& c, QWidget* parent) {
    if (QWidget* kit = MakeKitView(c, parent)) return kit;
    const Target t = TargetOf(c);
    if (dynamic_cast<forms::CommandButton*>(&c)) return new ButtonView(parent);
    if (dynamic_cast<forms::CheckBox*>(&c)) {
        auto* b = new CheckView(parent);
        b->setStyle(TheMarkStyle());
        b->setTristate(true);
        return b;
    }
    if (dynamic_cast<forms::OptionButton*>(&c)) {
        auto* b = new OptionView(parent);
        b->setStyle(TheMarkStyle());
        b->setAutoExclusive(false);
        return b;
    }
    if (dynamic_cast<forms::Label*>(&c)) return new QLabel(parent);
    if (dynamic_cast<forms::Frame*>(&c)) return new QGroupBox(parent);
    if (auto* box = dynamic_cast<forms::TextBox*>(&c)) {
        if (box->MultiLine) return new QPlainTextEdit(parent);
        return new QLineEdit(parent);
    }
    if (dynamic_cast<forms::ComboBox*>(&c)) return new QComboBox(parent);
    if (dynamic_cast<forms::HScrollBar*>(&c)) return new QScrollBar(Qt::Horizontal, parent);
    if (dynamic_cast<forms::VScrollBar*>(&c)) return new QScrollBar(Qt::Vertical, parent);
    if (c.InvisibleAtRunTime() || dynamic_cast<forms::Menu*>(&c)) return nullptr;
    auto* view = new PaintedView(parent, t);
    if (dynamic_cast<forms::ListBox*>(&c)) {
        // The list's own scroll bar, shown when its items do not fit: moving it scrolls the list.
        auto* bar = new QScrollBar(Qt::Vertical, view);
        bar->hide();
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, t](int) {
            const int top = bar->sliderPosition();
            PostInput(t, [top](forms::Control* c, forms::Form&) {
                if (auto* list = dynamic_cast<forms::ListBox*>(c)) forms::UserScrollList(*list, top);
            });
        });
    }
    return view;
}

// A list box's scroll bar inside its border at the right, over the rows that are not in view.
void SyncListScrollBar(QWidget* view, const forms::ListBox& list) {
    auto* bar = view->findChild<QScrollBar*>();
    if (!bar) return;
    const int rows = list.RowsInView(), border = forms::kListBorderPixels;
    const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    bar->setGeometry(view->width() - border - extent, border, extent,
                     std::max(0, view->height() - 2 * border));
    bar->setRange(0, std::max(0, list.ListCount() - rows));
    bar->setPageStep(rows);
    if (bar->value() != list.TopIndex()) bar->setValue(list.TopIndex());
    bar->setVisible(list.ListCount() > rows);
}

Qt::Alignment AlignmentOf(int alignment) {
    switch (alignment) {
        case forms::vbRightJustify:
            return Qt::AlignRight;
        case forms::vbCenter:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

void UpdateView(QWidget* w, forms::Control& c) {
    const QFont font = ToQFont(c.Font);
    if (w->font() != font) w->setFont(font);
    if (UpdateKitView(w, c)) return;
    if (auto* b = dynamic_cast<forms::CommandButton*>(&c)) {
        auto* v = static_cast<QPushButton*>(w);
        SetTextIfChanged(v, ToQString(WithoutMnemonics(b->Caption())));
        v->setDefault(b->Default());
        SetColors(w, c, false);
    } else if (auto* b = dynamic_cast<forms::CheckBox*>(&c)) {
        auto* v = static_cast<QCheckBox*>(w);
        SetTextIfChanged(v, ToQString(WithoutMnemonics(b->Caption())));
        v->setCheckState(b->Value() == forms::vbChecked  ? Qt::Checked
                         : b->Value() == forms::vbGrayed ? Qt::PartiallyChecked
                                                         : Qt::Unchecked);
        v->setLayoutDirection(b->Alignment == forms::vbRightJustify ? Qt::RightToLeft : Qt::LeftToRight);
        SetColors(w, c, true);
    } else if (auto* b = dynamic_cast<forms::OptionButton*>(&c)) {
        auto* v = static_cast<QRadioButton*>(w);
        SetTextIfChanged(v, ToQString(WithoutMnemonics(b->Caption())));
        v->setChecked(b->Value());
        v->setLayoutDirection(b->Alignment == forms::vbRightJustify ? Qt::RightToLeft : Qt::LeftToRight);
        SetColors(w, c, true);
    } else if (auto* l = dynamic_cast<forms::Label*>(&c)) {
        auto* v = static_cast<QLabel*>(w);
        const QString text = ToQString(l->UseMnemonic ? WithoutMnemonics(l->Caption()) : l->Caption());
        if (v->text() != text) v->setText(text);
        v->setTextFormat(Qt::PlainText);
        // Its caption wraps inside its box; a label that takes its caption's size wraps only
        // with WordWrap (then it grows downwards).
        v->setWordWrap(l->WordWrap || !l->AutoSize());
        v->setAlignment(AlignmentOf(l->Alignment) | Qt::AlignTop);
        v->setFrameStyle(l->BorderStyle != 0 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        SetColors(w, c, l->BackStyle != 0, false);
    } else if (auto* f = dynamic_cast<forms::Frame*>(&c)) {
        auto* v = static_cast<QGroupBox*>(w);
        const QString title = ToQString(WithoutMnemonics(f->Caption()));
        if (v->title() != title) v->setTitle(title);
        v->setFlat(f->BorderStyle == 0);
        SetColors(w, c, true);
    } else if (auto* t = dynamic_cast<forms::TextBox*>(&c)) {
        const QString text = ToQString(t->Text());
        if (auto* v = qobject_cast<QLineEdit*>(w)) {
            if (v->text() != text) v->setText(text);
            v->setEchoMode(t->PasswordChar.empty() ? QLineEdit::Normal : QLineEdit::Password);
            v->setAlignment(AlignmentOf(t->Alignment) | Qt::AlignVCenter);
            v->setFrame(t->BorderStyle != 0);
            if (t->HasFocus()) {
                v->setSelection(t->SelStart(), t->SelLength());
                if (t->SelLength() == 0) v->setCursorPosition(t->SelStart());
            }
        } else if (auto* v = qobject_cast<QPlainTextEdit*>(w)) {
            if (v->toPlainText() != text) v->setPlainText(text);
        }
        // A disabled box shows the button face and grey text.
        QPalette pal = w->palette();
        SetEnabledColor(pal, QPalette::Base, ToQColor(c.BackColor()));
        SetEnabledColor(pal, QPalette::Text, ToQColor(c.ForeColor()));
        pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(forms::vbButtonFace));
        w->setPalette(pal);
    } else if (auto* cb = dynamic_cast<forms::ComboBox*>(&c)) {
        auto* v = static_cast<QComboBox*>(w);
        QStringList items;
        for (int i = 0; i < cb->ListCount(); ++i) items << ToQString(cb->List(i));
        QStringList shown;
        for (int i = 0; i < v->count(); ++i) shown << v->itemText(i);
        const bool editable = cb->Style() != forms::vbComboDropdownList;
        if (v->isEditable() != editable) {
            v->setEditable(editable);
            if (editable) WatchInput(v, TargetOf(c));
        }
        if (shown != items) {
            v->clear();
            v->addItems(items);
        }
        if (v->currentIndex() != cb->ListIndex()) v->setCurrentIndex(cb->ListIndex());
        if (editable && v->lineEdit()->text() != ToQString(cb->Text()))
            v->lineEdit()->setText(ToQString(cb->Text()));
    } else if (auto* s = dynamic_cast<forms::ScrollBar*>(&c)) {
        auto* v = static_cast<QScrollBar*>(w);
        v->setInvertedAppearance(s->Min() > s->Max());
        v->setRange(std::min(s->Min(), s->Max()), std::max(s->Min(), s->Max()));
        v->setSingleStep(s->SmallChange());
        v->setPageStep(std::max(1, s->LargeChange()));
        if (v->value() != s->Value()) v->setValue(s->Value());
    } else {
        if (auto* list = dynamic_cast<forms::ListBox*>(&c)) SyncListScrollBar(w, *list);
        w->update();
    }
}

// Menus: a bar of the form's visible top-level menus, rebuilt when what they show changed.
std::string MenuSignature(const forms::Form& f) {
    std::string sig;
    for (forms::Control* c : f.Controls()) {
        auto* m = dynamic_cast<forms::Menu*>(c);
        if (!m) continue;
        sig += m->FullName() + "|" + m->Caption() + "|" + (m->OwnVisible() ? "v" : "") +
               (m->Enabled() ? "e" : "") + (m->Checked ? "c" : "") + "|" +
               (m->Container() ? m->Container()->FullName() : "") + "\n";
    }
    return sig;
}

void AddMenuItems(QMenu* into, forms::Menu& menu) {
    for (forms::Menu* item : menu.Items()) {
        if (!item->OwnVisible()) continue;
        if (item->IsSeparator()) {
            into->addSeparator();
            continue;
        }
        const QString caption = ToQString(item->Caption());
        if (!item->Items().empty()) {
            QMenu* sub = into->addMenu(caption);
            sub->setEnabled(item->Enabled());
            AddMenuItems(sub, *item);
            continue;
        }
        QAction* a = into->addAction(caption);
        a->setEnabled(item->Enabled());
        a->setCheckable(item->Checked);
        a->setChecked(item->Checked);
        const Target t = TargetOf(*item);
        QObject::connect(a, &QAction::triggered, a, [t] {
            PostInput(t, [](forms::Control* c, forms::Form&) { forms::UserClick(*c); });
        });
    }
}

void SyncMenus(FormView& view, forms::Form& f) {
    const std::string sig = MenuSignature(f);
    if (sig == view.menuSignature) return;
    view.menuSignature = sig;
    std::vector<forms::Menu*> top;
    for (forms::Control* c : f.Controls()) {
        auto* m = dynamic_cast<forms::Menu*>(c);
        if (m && m->Container() == nullptr && m->OwnVisible()) top.push_back(m);
    }
    if (top.empty()) {
        delete view.menuBar;
        view.menuBar = nullptr;
        return;
    }
    if (!view.menuBar) view.menuBar = new QMenuBar(view.window.get());
    view.menuBar->clear();
    for (forms::Menu* m : top) {
        if (m->Items().empty()) {
            QAction* a = view.menuBar->addAction(ToQString(m->Caption()));
            a->setEnabled(m->Enabled());
            const Target t = TargetOf(*m);
            QObject::connect(a, &QAction::triggered, a, [t] {
                PostInput(t, [](forms::Control* c, forms::Form&) { forms::UserClick(*c); });
            });
        } else {
            QMenu* sub = view.menuBar->addMenu(ToQString(m->Caption()));
            sub->setEnabled(m->Enabled());
            AddMenuItems(sub, *m);
        }
    }
    view.menuBar->show();
}

QWidget* ParentWidget(FormView& view, const forms::Control* container) {
    if (!container) return view.client;
    auto it = view.controls.find(container);
    return it != view.controls.end() && it->second.widget ? it->second.widget : view.client;
}

// A control shows only inside its container's client area, as the platform clips a child window:
// a container's border stays drawn around what it holds, and what reaches past it takes no
// mouse. The widget is masked to that area; false when nothing of it lies there.
bool ClipToContainer(QWidget* w, const forms::Control& c, const QWidget* container) {
    const int border =
        c.Container() ? static_cast<int>(std::lround(c.Container()->ClientOffset() / kTwips)) : 0;
    const QRect client = container->rect().adjusted(border, border, -border, -border);
    const QRect place = w->geometry();
    if (client.contains(place)) {
        if (!w->mask().isEmpty()) w->clearMask();
        return true;
    }
    const QRect shown = client.intersected(place).translated(-place.topLeft());
    if (shown.isEmpty()) return false;
    if (w->mask() != QRegion(shown)) w->setMask(shown);
    return true;
}

void SyncControls(FormView& view, forms::Form& f) {
    const std::vector<forms::Control*>& controls = f.Controls();
    const std::set<const forms::Control*> present(controls.begin(), controls.end());
    for (auto it = view.controls.begin(); it != view.controls.end();) {
        if (!present.count(it->first) || it->second.kind != it->first->TypeName()) {
            delete it->second.widget;
            it = view.controls.erase(it);
        } else {
            ++it;
        }
    }
    // Containers before what they hold: the order the controls were made puts them first,
    // except for elements loaded later into a container; two passes settle both.
    for (int pass = 0; pass < 2; ++pass) {
        for (forms::Control* c : controls) {
            auto it = view.controls.find(c);
            if (it == view.controls.end() || (!it->second.widget && !it->second.viewless)) {
                QWidget* parent = ParentWidget(view, c->Container());
                QWidget* w = MakeView(*c, parent);
                it = view.controls.insert_or_assign(c, ControlView{w, c->TypeName(), w == nullptr}).first;
                if (w) {
                    w->setFocusPolicy(Qt::NoFocus);
                    w->setContextMenuPolicy(Qt::NoContextMenu);
                    for (QWidget* child : w->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
                    WatchInput(w, TargetOf(*c));
                }
            }
            ControlView& cv = it->second;
            if (!cv.widget) continue;
            QWidget* parent = ParentWidget(view, c->Container());
            if (cv.widget->parentWidget() != parent) cv.widget->setParent(parent);
            const QPointF at = ScreenTwips(f, c), origin = ScreenTwips(f, c->Container());
            const QRect geometry(ScreenPx(at.x()) - ScreenPx(origin.x()),
                                 ScreenPx(at.y()) - ScreenPx(origin.y()),
                                 std::max(0, ScreenPx(at.x() + c->Width) - ScreenPx(at.x())),
                                 std::max(0, ScreenPx(at.y() + c->Height) - ScreenPx(at.y())));
            if (cv.widget->geometry() != geometry) cv.widget->setGeometry(geometry);
            const bool clippedAway = !ClipToContainer(cv.widget, *c, parent);
            cv.widget->setEnabled(c->Enabled());
            if (const bool focus = c->HasFocus(); ShowsFocus(cv.widget) != focus) {
                cv.widget->setProperty(kFocusProperty, focus);
                cv.widget->update();
            }
            if (const QString tip = ToQString(c->ToolTipText); cv.widget->toolTip() != tip)
                cv.widget->setToolTip(tip);
            UpdateView(cv.widget, *c);
            cv.widget->setVisible(c->OwnVisible() && !clippedAway);
        }
    }
    // Z order within each container, back first; windowless controls lie below windowed ones.
    std::vector<const forms::Control*> containers{nullptr};
    for (forms::Control* c : controls) {
        if (c->IsContainer()) containers.push_back(c);
    }
    for (const forms::Control* container : containers) {
        std::vector<forms::Control*> order = f.ZOrderOf(container);
        std::stable_partition(order.begin(), order.end(), [](forms::Control* c) { return c->IsWindowed(); });
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto v = view.controls.find(*it);
            if (v != view.controls.end() && v->second.widget) v->second.widget->raise();
        }
    }
    // The focus shows where the toolkit has it.
    forms::Control* focused = f.ActiveControl();
    if (focused && focused->HasFocus()) {
        auto v = view.controls.find(focused);
        if (v != view.controls.end() && v->second.widget && !v->second.widget->hasFocus())
            v->second.widget->setFocus(Qt::OtherFocusReason);
    }
}

// The frame a form's design gives its window: none without a border; a fixed dialog never has
// minimise and maximise boxes; without a control box there are no boxes at all, only the title.
Qt::WindowFlags FrameOf(const forms::Form& f) {
    if (f.BorderStyle == forms::vbBSNone) return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = (f.BorderStyle == forms::vbFixedDialog ? Qt::Dialog : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!f.ControlBox) return flags;
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f.BorderStyle == forms::vbFixedDialog) return flags;
    if (f.MinButton) flags |= Qt::WindowMinimizeButtonHint;
    if (f.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

void SyncForm(FormView& view, forms::Form& f) {
    if (!view.window) {
        view.frame = FrameOf(f);
        view.window = std::make_unique<QWidget>(nullptr, view.frame);
        view.window->setAttribute(Qt::WA_DeleteOnClose, false);
        view.window->setFocusPolicy(Qt::NoFocus);
        view.client = new PaintedView(view.window.get(), Target{&f, "", -1});
        WatchInput(view.window.get(), Target{&f, "", -1});
        WatchInput(view.client, Target{&f, "", -1});
    }
    const QString title = ToQString(f.Caption());
    if (view.window->windowTitle() != title) view.window->setWindowTitle(title);
    SyncMenus(view, f);
    const int menu = view.menuBar ? view.menuBar->sizeHint().height() : 0;
    const int w = std::max(1, Px(f.ClientWidthTwips())), h = std::max(1, Px(f.ClientHeightTwips()));
    if (view.menuBar) view.menuBar->setGeometry(0, 0, w, menu);
    view.client->setGeometry(0, menu, w, h);
    const QRect geometry(ScreenPx(f.ClientScreenLeft()), ScreenPx(f.ClientScreenTop()) - menu, w, h + menu);
    // A changed frame makes the window anew (Qt hides it); it is shown again below.
    if (const Qt::WindowFlags frame = FrameOf(f); view.frame != frame) {
        view.frame = frame;
        view.window->setWindowFlags(frame);
    }
    if (view.window->geometry() != geometry) view.window->setGeometry(geometry);
    // Only a sizable border lets the person size the window.
    const bool fixed = f.BorderStyle != forms::vbSizable && f.BorderStyle != forms::vbSizableToolWindow;
    if (fixed &&
        (view.window->minimumSize() != geometry.size() || view.window->maximumSize() != geometry.size())) {
        view.window->setFixedSize(geometry.size());
    } else if (!fixed && view.window->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
        view.window->setMinimumSize(0, 0);
        view.window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (const QFont font = ToQFont(f.Font); view.window->font() != font) view.window->setFont(font);
    view.window->setEnabled(f.Enabled());
    SyncControls(view, f);
    view.client->update();
    if (!view.window->isVisible()) view.window->show();
    // The window is activated when the toolkit's active form becomes this one, not at every
    // round: a person who turns to another program keeps it.
    if (forms::ActiveForm() == &f && g_activated != &f) {
        view.window->raise();
        view.window->activateWindow();
        g_activated = &f;
    }
}

// The word processor's window beside the help after the program's end: its least width and the
// gap between the windows and from the screen's edge, in pixels.
constexpr int kLeastWordWidth = 480;
constexpr int kSideBySideGap = 8;

int g_paceMs = 0;
std::size_t g_stepsLeft = 0;

// Sleeps in Qt's wait (the windows repaint, input is taken) until the time is up, or, with
// untilInput, until the person acts (input is posted).
void WaitInQt(int ms, bool untilInput) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    QEventLoop loop;
    QTimer wake;
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!untilInput || sys::PendingEventCount() == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        wake.start(static_cast<int>(std::min<long long>(left.count(), 20)));
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        wake.stop();
    }
}

bool g_busy = false;

// The pointer over the program's windows: the busy one while the program waits in a handler.
void ShowBusy(bool busy) {
    if (busy == g_busy) return;
    g_busy = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void Pump(int maxMs) {
    ShowBusy(maxMs == sys::kPumpBusy);
    Sync();
    ProcessQtEvents();
    // A replay being watched: a pause after each step of the script that was taken.
    if (g_paceMs > 0 && op::PendingSteps() != g_stepsLeft) {
        g_stepsLeft = op::PendingSteps();
        WaitInQt(g_paceMs, false);
    }
    if (maxMs <= 0 || sys::PendingEventCount() > 0) return;
    WaitInQt(maxMs, true);
    Sync();
}

// Disabled text in the platform's grey text colour, readable on the button face, wherever it is
// drawn (a window behind a dialog shows all its captions so); the style's own grey is hardly
// darker than the face.
void UsePlatformDisabledText() {
    QPalette pal = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, ToQColor(forms::vbGrayText));
    QApplication::setPalette(pal);
}

}  // namespace

void Start() {
    if (g_running) return;
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "keltowiz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    UsePlatformDisabledText();
    g_running = true;
    sys::SetEventPump(Pump);
    Sync();
}

void Stop() {
    if (!g_running) return;
    sys::SetEventPump(nullptr);
    ShowBusy(false);
    g_views.clear();
    g_activated = nullptr;
    g_front = 0;
    g_programEnded = false;
    DropWordWindow();
    DropHelpWindow();
    g_running = false;
}

void RunWordWork(std::function<void()> work) {
    // A replay being watched is worked by its script alone.
    if (op::SessionActive()) return;
    if (!g_programEnded) {
        sys::PostWork(std::move(work));
        return;
    }
    QTimer::singleShot(0, QApplication::instance(), [work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // the person's question went unanswered (a test's harness): the window stays
        }
    });
}

void OutlastTheProgram() {
    if (!g_running) return;
    g_programEnded = true;
    Sync();
    // The word processor in front, the help beside it: the help keeps its place on the right
    // of the screen, the word processor's window takes the room left of it.
    QWidget* word = WordWindow();
    QWidget* help = HelpView();
    if (word && help && word->geometry().intersects(help->geometry())) {
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        const int left = screen.left() + kSideBySideGap;
        word->setGeometry(left, word->geometry().top(),
                          std::max(kLeastWordWidth, help->geometry().left() - kSideBySideGap - left),
                          word->geometry().height());
    }
    if (word) {
        word->raise();
        word->activateWindow();
    }
    if (help) help->raise();
    while (word::WordRunning() && WordWindow() != nullptr) {
        WaitInQt(100, false);
        Sync();
    }
}

bool Running() { return g_running; }

void SetPace(int ms) {
    g_paceMs = ms < 0 ? 0 : ms;
    g_stepsLeft = op::PendingSteps();
}

void ProcessQtEvents() {
    if (QApplication::instance()) QApplication::processEvents(QEventLoop::AllEvents);
}

void Sync() {
    if (!g_running) return;
    std::set<const forms::Form*> shown;
    for (forms::Form* f : forms::Forms()) {
        if (!g_programEnded && f->Loaded() && f->Visible() && f->OnScreen()) shown.insert(f);
    }
    if (!shown.count(g_activated)) g_activated = nullptr;
    // The machine's foreground moved to a form's window (the program brought its page back over
    // another program's window): that window is raised again.
    if (const sys::HWND front = sys::GetForegroundWindow(); front != g_front) {
        g_front = front;
        for (const forms::Form* f : shown) {
            if (f->hWnd() == front) g_activated = nullptr;
        }
    }
    for (auto it = g_views.begin(); it != g_views.end();) {
        if (!shown.count(it->first)) {
            it = g_views.erase(it);
        } else {
            ++it;
        }
    }
    for (forms::Form* f : forms::Forms()) {
        if (shown.count(f)) SyncForm(g_views[f], *f);
    }
    SyncWordWindow();
    SyncHelpWindow();
}

QWidget* WindowOf(const forms::Form& form) {
    auto it = g_views.find(&form);
    return it == g_views.end() ? nullptr : it->second.window.get();
}

QWidget* ClientOf(const forms::Form& form) {
    auto it = g_views.find(&form);
    return it == g_views.end() ? nullptr : it->second.client;
}

QWidget* WordProcessorWindow() { return WordWindow(); }

const DocumentSheets* WordProcessorSheets() { return WordSheets(); }

QWidget* WordPreviewWindow() { return PreviewWindow(); }

QWidget* HelpViewerWindow() { return HelpView(); }

int WordPreviewPages() { return PreviewPageCount(); }

QWidget* WidgetOf(const forms::Control& control) {
    auto it = g_views.find(control.Parent());
    if (it == g_views.end()) return nullptr;
    auto c = it->second.controls.find(&control);
    return c == it->second.controls.end() ? nullptr : c->second.widget;
}

void PaintFocusMark(QPainter& p, const QRect& r) {
    // Dots one pixel apart in the colour that stands out from what lies below (black on a
    // light face, white on the selection), as the platform draws the focus.
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::CustomDashLine));
    QPen pen = p.pen();
    pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

QFont DialogFont() {
    const forms::Form* front = forms::ActiveForm();
    return ToQFont(front ? front->Font : forms::Font());
}

void GiveDialogLook(QWidget* dialog) {
    dialog->setFont(DialogFont());
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) b->setIcon(QIcon());
}

WindowsBehindDialog::WindowsBehindDialog() {
    for (auto& [form, view] : g_views) {
        if (view.window) view.window->setEnabled(false);
    }
    HelpBehindDialog(true);
}

WindowsBehindDialog::~WindowsBehindDialog() {
    for (auto& [form, view] : g_views) {
        if (forms::Form* f = ResolveForm(Target{form, "", -1}); f && view.window)
            view.window->setEnabled(f->Enabled());
    }
    HelpBehindDialog(false);
}

}  // namespace present
