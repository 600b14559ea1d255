#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "platform/presenter/presenter.h"
#include "platform/system/eventloop.h"
#include "tests/platform/presenter/presenter_test_support.h"

using namespace testsupport;

namespace {

// The pixel at a point of a control's place on the page, in pixels from the control's corner.
QColor PixelOf(const QImage& page, const forms::Control& c, QPoint inside) {
    QWidget* w = present::WidgetOf(c);
    QWidget* client = present::ClientOf(*c.Parent());
    return page.pixelColor(w->mapTo(client, inside));
}

TEST_F(PresenterTest, EveryControlIsDrawnAtItsPlaceOnTheScreen) {
    form.Show();
    const QImage page = Grab(form);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(585, 373));  // 8775 x 5595 twips
    const std::string png = std::string(KELTO_BINARY_DIR) + "/presenter-every-control.png";
    ASSERT_TRUE(page.save(QString::fromStdString(png), "PNG"));
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), page.size());

    const int checked = ExpectControlsDrawnAtTheirPlaces(form, page);
    EXPECT_EQ(checked, 19);
    // The page's face, the preview's drawing, the shape's fill.
    EXPECT_EQ(page.pixelColor(575, 250), Rgb(kPageGrey));
    const float border = form.picPreview.ClientOffset() / 15;
    EXPECT_EQ(PixelOf(page, form.picPreview, QPoint(border + 40, border + 33)), Rgb(kDrawingRed));
    EXPECT_EQ(PixelOf(page, form.picPreview, QPoint(border + 10, border + 10)), Rgb(forms::vbWhite));
    EXPECT_EQ(PixelOf(page, form.shpMark, QPoint(30, 20)), Rgb(kShapeBlue));
    // The four buttons stand on one line at 5160 twips, with their captions.
    for (int i = 0; i < 4; ++i) {
        QWidget* w = present::WidgetOf(form.cmd(i));
        EXPECT_EQ(w->mapTo(present::ClientOf(form), QPoint(0, 0)).y(), 344);
    }
    EXPECT_EQ(static_cast<QAbstractButton*>(present::WidgetOf(form.cmd(2)))->text(), "Next >");
    // The menu bar stands above the client area, which keeps its place on the screen.
    auto* menuBar = present::WindowOf(form)->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->actions().size(), 1);
    EXPECT_EQ(menuBar->actions()[0]->text(), "&File");
    EXPECT_EQ(present::ClientOf(form)->mapToGlobal(QPoint(0, 0)), QPoint(40, 40));
}

// How many rows of pixels the text drawn in a control's place spans, from x pixels into it
// (past a button's indicator); its ground is the colour of its last pixel.
int InkRows(const QImage& page, const forms::Control& c, int fromX) {
    QWidget* w = present::WidgetOf(c);
    const QPoint corner = w->mapTo(present::ClientOf(*c.Parent()), QPoint(0, 0));
    const QColor ground = page.pixelColor(corner + QPoint(w->width() - 1, w->height() - 1));
    const forms::Color face = forms::RGB(ground.red(), ground.green(), ground.blue());
    int first = -1, last = -1;
    for (int y = 0; y < w->height(); ++y) {
        if (DrawnPixels(page, QRect(corner.x() + fromX, corner.y() + y, w->width() - fromX, 1), face) > 0) {
            if (first < 0) first = y;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// A caption wider than its box wraps at word boundaries onto the next line when the box has room
// for it: labels (unless they take their caption's size) and option buttons and check boxes.
TEST_F(PresenterTest, CaptionsWiderThanTheirBoxesWrapOntoTheNextLine) {
    const std::string caption = "Use names and addresses from a file you already have";
    // Each in a place of its own, clear of the other controls.
    form.lblName.Move(240, 3500, 2400, 600);
    form.lblName.SetCaption(caption);
    form.chkBold.Move(240, 4200, 2400, 600);
    form.chkBold.SetCaption(caption);
    form.optSize(0).Move(120, 300, 2200, 600);
    form.optSize(0).SetCaption(caption);
    form.optSize(1).Move(120, 960, 2000, 200);
    form.Show();
    const QImage page = Grab(form);
    const std::pair<const forms::Control*, int> wrapped[] = {
        {&form.lblName, 0}, {&form.chkBold, 20}, {&form.optSize(0), 20}};
    for (const auto& [c, fromX] : wrapped) {
        SCOPED_TRACE(c->FullName());
        EXPECT_GT(InkRows(page, *c, fromX), 20);  // two lines of 13 pixels
    }
    // In a box of one line a button's caption stays on it.
    form.chkBold.Move(240, 4200, 2400, 255);
    forms::DoEvents();
    EXPECT_LT(InkRows(Grab(form), form.chkBold, 20), 16);
}

// The pages fit an option button or check box to its caption as the toolkit measures it, with 270
// twips for the mark: drawn, the caption ends inside the box, whatever face it names.
TEST_F(PresenterTest, CaptionsFitTheBoxesTheToolkitMeasuredForThem) {
    struct Case {
        const char* face;
        bool bold;
        const char* caption;
    } cases[] = {{"Arial", false, "Product name"},
                 {"Arial", true, "Product code"},
                 {"MS Sans Serif", false, "Product name"},
                 {"Tahoma", true, "Folded card"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + (c.bold ? " bold " : " ") + c.caption);
        for (forms::Control* box :
             {static_cast<forms::Control*>(&form.optSize(0)), static_cast<forms::Control*>(&form.chkBold)}) {
            box->Font = forms::Font(c.face, 8.25f, c.bold);
            box->Move(box->Left, box->Top, forms::TextWidthTwips(box->Font, c.caption) + 270, 285);
        }
        form.optSize(0).SetCaption(c.caption);
        form.chkBold.SetCaption(c.caption);
        form.Show();
        forms::DoEvents();
        for (const forms::Control* box : {static_cast<const forms::Control*>(&form.optSize(0)),
                                          static_cast<const forms::Control*>(&form.chkBold)}) {
            QWidget* w = present::WidgetOf(*box);
            const QImage drawn = w->grab().toImage();
            const forms::Color face = forms::ResolveColor(box->BackColor());
            EXPECT_GT(DrawnPixels(drawn, QRect(17, 0, w->width() - 17, w->height()), face), 20)
                << box->FullName();
            EXPECT_EQ(DrawnPixels(drawn, QRect(w->width() - 1, 0, 1, w->height()), face), 0)
                << box->FullName() << " cut at its right edge";
        }
    }
}

TEST_F(PresenterTest, ChangesInTheModelShowAtTheNextRoundOfTheLoop) {
    form.Show();
    present::Sync();
    form.lblName.SetCaption("&Surname:");
    form.chkBold.SetValue(forms::vbChecked);
    form.optSize(1).SetValue(true);
    form.txtName.SetText("Jones");
    form.cboKind.SetListIndex(2);
    form.hsbZoom.SetValue(7);
    form.cmd(0).SetVisible(false);
    form.cmd(1).SetEnabled(false);
    form.fraSize.Move(3900, 300);
    form.shpMark.FillColor = forms::vbGreen;
    forms::DoEvents();

    EXPECT_EQ(static_cast<QLabel*>(present::WidgetOf(form.lblName))->text(), "Surname:");
    EXPECT_EQ(static_cast<QCheckBox*>(present::WidgetOf(form.chkBold))->checkState(), Qt::Checked);
    EXPECT_TRUE(static_cast<QAbstractButton*>(present::WidgetOf(form.optSize(1)))->isChecked());
    EXPECT_FALSE(static_cast<QAbstractButton*>(present::WidgetOf(form.optSize(0)))->isChecked());
    EXPECT_EQ(static_cast<QLineEdit*>(present::WidgetOf(form.txtName))->text(), "Jones");
    EXPECT_EQ(static_cast<QScrollBar*>(present::WidgetOf(form.hsbZoom))->value(), 7);
    EXPECT_FALSE(present::WidgetOf(form.cmd(0))->isVisible());
    EXPECT_FALSE(present::WidgetOf(form.cmd(1))->isEnabled());
    EXPECT_EQ(present::WidgetOf(form.fraSize)->pos(), QPoint(260, 20));
    // The option buttons move with their frame.
    EXPECT_EQ(present::WidgetOf(form.optSize(1))->mapTo(present::ClientOf(form), QPoint(0, 0)),
              QPoint(268, 64));
    const QImage page = Grab(form);
    EXPECT_EQ(PixelOf(page, form.shpMark, QPoint(30, 20)), Rgb(forms::vbGreen));
    EXPECT_EQ(PixelOf(page, form.cmd(0), QPoint(60, 10)), Rgb(kPageGrey));
}

// What a control shows of its state: disabled buttons and marks grey, the focus marked on the
// control that has it, whatever Qt's own focus, a list's selection in view.
TEST_F(PresenterTest, ControlsShowWhetherTheyAreEnabledAndWhereTheFocusIs) {
    form.cmd(1).SetEnabled(false);
    form.optSize(0).SetEnabled(false);
    form.chkBold.SetEnabled(false);
    form.Show();
    form.lstItems.SetListIndex(1);
    for (forms::Control* focus :
         std::initializer_list<forms::Control*>{&form.cmd(2), &form.optSize(1), &form.lstItems}) {
        SCOPED_TRACE(focus->FullName());
        focus->SetFocus();
        Settle();
        const QImage page = Grab(form);
        EXPECT_EQ(ExpectControlsShowTheirState(form, page), 5);
        // The mark goes with the focus: the control that had it before shows none.
        EXPECT_FALSE(HasDottedLine(
            page, QRect(present::WidgetOf(form.cmd(0))->mapTo(present::ClientOf(form), QPoint()),
                        present::WidgetOf(form.cmd(0))->size())));
    }
}

// A list longer than its box: its scroll bar, the wheel and the keys scroll it, and the selected
// item is kept in view.
TEST_F(PresenterTest, AListScrollsWithItsBarTheWheelAndTheKeys) {
    for (int i = 3; i < 40; ++i) form.lstItems.AddItem("Item\t" + std::to_string(i));
    form.Show();
    Settle();
    const int rows = form.lstItems.RowsInView();
    ASSERT_LT(rows, 20);
    QWidget* list = present::WidgetOf(form.lstItems);
    auto* bar = list->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 40 - rows);
    EXPECT_EQ(bar->pageStep(), rows);
    EXPECT_EQ(bar->geometry().right(), list->width() - 1 - forms::kListBorderPixels);

    QWheelEvent down(QPointF(20, 20), list->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -240),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &down);
    Settle();
    EXPECT_EQ(form.lstItems.TopIndex(), 6);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Settle();
    EXPECT_EQ(form.lstItems.TopIndex(), 6 + rows);
    EXPECT_EQ(bar->value(), 6 + rows);
    // A row clicked in the scrolled list is the row under the pointer.
    QtClick(list, QPoint(20, forms::kListBorderPixels + 5));
    Settle();
    EXPECT_EQ(form.lstItems.ListIndex(), 6 + rows);
    QtKey(list, Qt::Key_End, "");
    Settle();
    EXPECT_EQ(form.lstItems.TopIndex(), 40 - rows);
    EXPECT_EQ(bar->value(), 40 - rows);
    EXPECT_EQ(ExpectControlsShowTheirState(form, Grab(form)), 2);  // the focus and the selection
    // Fewer items than rows: no scroll bar.
    form.lstItems.Clear();
    form.lstItems.AddItem("Avery");
    Settle();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(PresenterTest, AFormsWindowHasTheBorderAndBoxesOfItsDesign) {
    constexpr Qt::WindowFlags kMinMax = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    constexpr Qt::WindowFlags kBoxes = kMinMax | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    struct Case {
        int border;
        bool controlBox;
        Qt::WindowFlags shown, left;
    } cases[] = {
        {forms::vbSizable, true, kBoxes, Qt::FramelessWindowHint},
        {forms::vbFixedDialog, true, Qt::WindowCloseButtonHint | Qt::WindowTitleHint, kMinMax},
        {forms::vbFixedDialog, false, Qt::WindowTitleHint, kBoxes},
        {forms::vbBSNone, true, Qt::FramelessWindowHint, {}},
    };
    form.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.border) + (c.controlBox ? " with" : " without") + " its control box");
        form.BorderStyle = c.border;
        form.ControlBox = c.controlBox;
        Settle();
        QWidget* window = present::WindowOf(form);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowFlags() & c.shown, c.shown);
        EXPECT_EQ(window->windowFlags() & c.left, Qt::WindowFlags());
    }
}

// A long wait inside a handler (a database read) pumps the display as busy: what changed shows,
// under the busy pointer, until the loop runs again.
TEST_F(PresenterTest, ALongWaitInAHandlerPaintsUnderTheBusyPointer) {
    form.Show();
    forms::DoEvents();
    form.txtName.SetText("Waiting");
    sys::PumpWhileBusy();
    EXPECT_EQ(static_cast<QLineEdit*>(present::WidgetOf(form.txtName))->text(), "Waiting");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    sys::PumpWhileBusy();
    forms::DoEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PresenterTest, OnlyShownFormsOnTheScreenHaveAWindow) {
    form.Show();
    present::Sync();
    ASSERT_NE(present::WindowOf(form), nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shown;
    } cases[] = {
        {"moved off the screen", [&] { form.Left = -20000; }, false},
        {"back on the screen", [&] { form.Left = 600; }, true},
        {"partly off the screen", [&] { form.Left = -2000; }, true},
        // The pages' way of leaving the screen while the word processor shows: below it.
        {"moved below the screen", [&] { form.Top += forms::Screen.Height() + 1000; }, false},
        {"back up on the screen", [&] { form.Top -= forms::Screen.Height() + 1000; }, true},
        {"hidden", [&] { form.Hide(); }, false},
        {"shown again", [&] { form.Show(); }, true},
        {"unloaded", [&] { form.Unload(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        forms::DoEvents();
        QWidget* window = present::WindowOf(form);
        EXPECT_EQ(window != nullptr && window->isVisible(), c.shown);
    }
}

TEST_F(PresenterTest, ControlsLoadedAtRunTimeGetTheirWidgetsAndLoseThemWhenUnloaded) {
    form.Show();
    present::Sync();
    form.optSize.Load(2);
    form.optSize(2).Move(120, 900);
    form.optSize(2).SetCaption("Huge");
    form.optSize(2).SetVisible(true);
    forms::DoEvents();
    QWidget* w = present::WidgetOf(form.optSize(2));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), present::WidgetOf(form.fraSize));
    EXPECT_EQ(static_cast<QAbstractButton*>(w)->text(), "Huge");
    form.optSize.Unload(2);
    forms::DoEvents();
    EXPECT_EQ(present::WidgetOf(form.fraSize)->findChildren<QAbstractButton*>().size(), 2);
}

// A control that lies over another of its container (a box over the start of an option's
// caption, the caption's blanks making room for it) is drawn over it when it was made after it,
// as the designer stacks them, and takes the clicks there; ZOrder moves it behind and in front.
TEST_F(PresenterTest, AControlMadeLaterLiesOverTheOneBeforeItAndTakesItsClicks) {
    forms::TextBox over(&form, "txtOver", &form.fraSize);
    over.Move(300, 270, 600, 315);
    over.SetText("7");
    form.optSize(0).SetCaption("            Small");
    form.Show();
    Settle();
    QWidget* client = present::ClientOf(form);
    QWidget* box = present::WidgetOf(over);
    QWidget* option = present::WidgetOf(form.optSize(0));
    ASSERT_TRUE(client && box && option);
    const QPoint inBox = box->mapTo(client, box->rect().center());
    ASSERT_TRUE(option->geometry().contains(option->parentWidget()->mapFrom(client, inBox)));
    // Which of the two is on top at a point, and whether the page shows its own drawing there
    // (a strip across the point).
    auto shownAt = [&](QPoint p) {
        QWidget* w = client->childAt(p);
        return w == box ? "box" : w == option ? "option" : "?";
    };
    auto drawnOnTop = [&](QPoint p) {
        QWidget* top = client->childAt(p);
        const QRect strip(p - QPoint(box->width() / 4, 2), QSize(box->width() / 2, 4));
        const QImage own = top->grab(QRect(top->mapFrom(client, strip.topLeft()), strip.size())).toImage();
        return Grab(form).copy(strip).convertToFormat(QImage::Format_RGB32) ==
               own.convertToFormat(QImage::Format_RGB32);
    };
    struct Case {
        const char* what;
        std::function<void()> order;
        const char* top;
        const char* focus;  // after a click at the point
    } cases[] = {
        {"made after the option", [] {}, "box", "frmEvery.txtOver"},
        {"sent behind it", [&] { over.ZOrder(1); }, "option", "frmEvery.optSize(0)"},
        {"brought in front again", [&] { over.ZOrder(0); }, "box", "frmEvery.txtOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.cmd(0).SetFocus();
        c.order();
        Settle();
        ASSERT_STREQ(shownAt(inBox), c.top);
        EXPECT_TRUE(drawnOnTop(inBox));
        QWidget* top = client->childAt(inBox);
        QtClick(top, top->mapFrom(client, inBox));
        Settle();
        EXPECT_EQ(forms::ActiveControl()->FullName(), c.focus);
    }
}

// A person's input through the window reaches the model as the same events, in the same order,
// as the toolkit's own input functions give them headless.
TEST_F(PresenterTest, InputThroughTheWindowGivesTheEventsOfTheHeadlessInput) {
    auto widget = [&](forms::Control& c) { return present::WidgetOf(c); };
    auto center = [&](forms::Control& c) { return widget(c)->rect().center(); };
    struct Case {
        const char* what;
        std::function<void()> qt;
        std::function<void()> headless;
    } cases[] = {
        {"a button clicked", [&] { QtClick(widget(form.cmd(2)), center(form.cmd(2))); },
         [&] { forms::UserClick(form.cmd(2)); }},
        {"a button right-clicked",
         [&] { QtClick(widget(form.cmd(1)), center(form.cmd(1)), Qt::RightButton); },
         [&] { forms::UserRightClick(form.cmd(1)); }},
        {"a check box ticked", [&] { QtClick(widget(form.chkBold), QPoint(5, 8)); },
         [&] { forms::UserClick(form.chkBold); }},
        {"an option chosen", [&] { QtClick(widget(form.optSize(1)), QPoint(5, 8)); },
         [&] { forms::UserClick(form.optSize(1)); }},
        {"a list's second row", [&] { QtClick(widget(form.lstItems), QPoint(20, 2 + 17 + 5)); },
         [&] { forms::UserChoose(form.lstItems, 1); }},
        {"typing into a text box",
         [&] {
             QtClick(widget(form.txtName), QPoint(10, 10));
             QtKey(widget(form.txtName), Qt::Key_A, "a");
             QtKey(widget(form.txtName), Qt::Key_BraceLeft, "{", Qt::ShiftModifier);
             QtKey(widget(form.txtName), Qt::Key_Backspace, "\b");
             QtKey(widget(form.txtName), Qt::Key_Tab, "\t");
         },
         [&] {
             forms::UserClick(form.txtName, 150, 150);
             forms::UserType("a{{}{BS}{Tab}");
         }},
        {"Shift+Tab and Enter",
         [&] {
             QtClick(widget(form.txtName), QPoint(10, 10));
             QtKey(widget(form.txtName), Qt::Key_Backtab, "", Qt::ShiftModifier);
             QtKey(widget(form.txtName), Qt::Key_Return, "\r");
         },
         [&] {
             forms::UserClick(form.txtName, 150, 150);
             forms::UserType("+{Tab}{Enter}");
         }},
        {"a scroll bar's arrow",
         [&] {
             static_cast<QScrollBar*>(widget(form.hsbZoom))
                 ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         },
         [&] { forms::UserScroll(form.hsbZoom, 4); }},
        {"a click into the editor and a key",
         [&] {
             QtClick(widget(form.TER), QPoint(20, 5));
             QtKey(widget(form.TER), Qt::Key_X, "X", Qt::ShiftModifier);
         },
         [&] {
             forms::UserClick(form.TER, 300, 75);
             forms::UserType("X");
         }},
        {"a tool of the toolbar", [&] { QtClick(widget(form.barFormat), QPoint(10, 10)); },
         [&] { form.barFormat.UserClickTool("Bold"); }},
        {"a menu item",
         [&] {
             present::WindowOf(form)->findChild<QMenuBar*>()->actions()[0]->menu()->actions()[0]->trigger();
         },
         [&] { forms::UserClick(form.mnuFileOpen); }},
        {"a click on the page", [&] { QtClick(present::ClientOf(form), QPoint(570, 300)); },
         [&] { forms::UserClickForm(form, 8550, 4500); }},
        {"the close box",
         [&] {
             QCloseEvent close;
             QApplication::sendEvent(present::WindowOf(form), &close);
         },
         [&] { forms::UserClose(form); }},
        {"the close box, refused",
         [&] {
             form.refuseClose = true;
             QCloseEvent close;
             QApplication::sendEvent(present::WindowOf(form), &close);
         },
         [&] {
             form.refuseClose = true;
             forms::UserClose(form);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> logs;
        std::vector<std::string> sketches;
        for (const auto& act : {c.qt, c.headless}) {
            form.refuseClose = false;
            form.Unload();
            form.Show();
            Settle();
            form.log.clear();
            act();
            Settle();
            logs.push_back(form.log);
            QWidget* window = present::WindowOf(form);
            EXPECT_EQ(window != nullptr && window->isVisible(), form.Loaded());
            sketches.push_back(form.Loaded() ? form.TER.Kit().Sketch() + "|" + form.txtName.Text()
                                             : "unloaded");
        }
        EXPECT_FALSE(logs[1].empty());
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_EQ(sketches[0], sketches[1]);
    }
}

TEST_F(PresenterTest, AWindowBroughtToTheFrontMakesItsFormTheActiveForm) {
    EveryControlForm other("frmOther");
    other.Left = 3000;
    form.Show();
    other.Show();
    Settle();
    ASSERT_EQ(forms::ActiveForm(), &other);
    form.log.clear();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(present::WindowOf(form), &activate);
    Settle();
    EXPECT_EQ(forms::ActiveForm(), &form);
    other.Unload();
}

TEST_F(PresenterTest, InputOutOfThePersonsReachIsDroppedWithoutAFailure) {
    form.Show();
    Settle();
    QWidget* next = present::WidgetOf(form.cmd(2));
    form.cmd(2).SetEnabled(false);  // not drawn yet: the click still arrives
    form.log.clear();
    QtClick(next, next->rect().center());
    Settle();
    EXPECT_TRUE(form.log.empty());
    EXPECT_FALSE(op::FirstFailure().has_value());
}

}  // namespace

namespace {

// A replay with the window on (KELTO_SHOW) runs as headless, the window following each step.
TEST_F(PresenterTest, AWatchedReplayRunsItsStepsWithTheWindowFollowing) {
    present::SetPace(1);
    const forms::SessionResult result = forms::RunSessionScript(
        "click frmEvery.cmd(2)\n"
        "expect text frmEvery.txtName \"Next pressed\"\n"
        "wait 1\n"
        "expect text frmEvery.txtName \"Next pressed\"\n"
        "tick frmEvery.chkBold\n",
        [this] {
            form.Show();
            // The person's clicks during the replay are not taken.
            form.cmd.Click = [this](int i) {
                form.log.push_back("cmd_Click " + std::to_string(i));
                form.txtName.SetText("Next pressed");
                QWidget* cancel = present::WidgetOf(form.cmd(3));
                if (cancel) QtClick(cancel, cancel->rect().center());
            };
        });
    present::SetPace(0);
    EXPECT_TRUE(result.ok) << result.Describe();
    forms::DoEvents();
    EXPECT_EQ(static_cast<QLineEdit*>(present::WidgetOf(form.txtName))->text(), "Next pressed");
    EXPECT_EQ(static_cast<QCheckBox*>(present::WidgetOf(form.chkBold))->checkState(), Qt::Checked);
    std::vector<std::string> clicks;
    for (const std::string& entry : form.log) {
        if (entry.rfind("cmd_Click", 0) == 0) clicks.push_back(entry);
    }
    EXPECT_EQ(clicks, std::vector<std::string>({"cmd_Click 2"}));
}

}  // namespace
