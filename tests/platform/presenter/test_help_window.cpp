// The help viewer's window: the topic the viewer shows, on top when asked for in the help window
// "W95TOP" but below every dialog, and its close box closing help; a pop-up shown at its call.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "platform/forms/filedialog.h"
#include "platform/forms/msgbox.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/system/helpviewer.h"
#include "tests/platform/presenter/presenter_test_support.h"

using namespace testsupport;

namespace {

constexpr const char* kHelpFile = "C:\\Program Files\\Kelto\\KeltoWiz.HLP";

class HelpWindow : public PresenterTest {
protected:
    void SetUp() override {
        PresenterTest::SetUp();
        WriteMachineFile(kHelpFile,
                         "title Kelto Wizard Help\n[1030] How to make your labels\nChoose how:\n"
                         "- Identical labels: one text.\n- Different labels: a text each.\n"
                         "[2036] Half sheets\nKeep the other half.\n");
    }
    static QString Shown() {
        auto* text = present::HelpViewerWindow()->findChild<QTextBrowser*>();
        return text ? text->toPlainText() : QString();
    }
};

TEST_F(HelpWindow, ShowsTheTopicAndItsCloseBoxClosesHelp) {
    ASSERT_TRUE(sys::WinHelp(0, std::string(kHelpFile) + ">(W95SEC)", sys::HELP_CONTEXT, 1030));
    Settle();
    QWidget* window = present::HelpViewerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Kelto Wizard Help");
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    const QString text = Shown();
    EXPECT_TRUE(text.startsWith("How to make your labels")) << text.toStdString();
    EXPECT_TRUE(text.contains("Choose how:")) << text.toStdString();
    EXPECT_TRUE(text.contains("Different labels: a text each.")) << text.toStdString();
    EXPECT_FALSE(text.contains("- Different")) << text.toStdString();  // an item of a list

    // The printing tips beside a document: the help window "W95TOP" stays on top.
    ASSERT_TRUE(sys::WinHelp(0, std::string(kHelpFile) + ">W95TOP", sys::HELP_CONTEXT, 2036));
    Settle();
    EXPECT_EQ(present::HelpViewerWindow(), window);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Shown().startsWith("Half sheets"));

    window->close();
    Settle();
    EXPECT_EQ(sys::HelpWindow(), 0u);
    EXPECT_EQ(present::HelpViewerWindow(), nullptr);
}

// The printing tips stay on top of the other windows, but a dialog that comes up (a message
// box, the Save dialog, a form shown modally) stands above them until it goes.
TEST_F(HelpWindow, EveryDialogStandsAboveTheHelpWindowThatStaysOnTop) {
    present::UseInteractiveOperator();
    ASSERT_TRUE(sys::WinHelp(0, std::string(kHelpFile) + ">W95TOP", sys::HELP_CONTEXT, 2036));
    Settle();
    QWidget* help = present::HelpViewerWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);

    struct Case {
        const char* dialog;
        std::function<void()> ask;    // brings the dialog up and waits for it
        std::function<void()> close;  // the person's answer, while it is up
    };
    const auto closeModalWidget = [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->reject();
    };
    const Case cases[] = {
        {"message box", [] { forms::MsgBox("Do you want to go on?"); }, closeModalWidget},
        {"Save dialog",
         [] {
             forms::OpenFileName ofn;
             ofn.initialDir = "C:\\";
             forms::GetSaveFileName(ofn);
         },
         closeModalWidget},
        {"modal form", [this] { form.Show(forms::vbModal); }, [this] { form.Unload(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        bool seen = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            const bool up = QApplication::activeModalWidget() != nullptr || form.Visible();
            if (!up || seen) return;
            seen = true;
            EXPECT_EQ(present::HelpViewerWindow(), help);
            EXPECT_TRUE(help->isVisible());
            EXPECT_FALSE(help->windowFlags() & Qt::WindowStaysOnTopHint);
            c.close();
        });
        timer.start(5);
        c.ask();
        timer.stop();
        EXPECT_TRUE(seen) << "no dialog came up";
        Settle();
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

TEST_F(HelpWindow, APopupShowsItsTopicBesideThePointer) {
    ASSERT_TRUE(sys::WinHelp(0, kHelpFile, sys::HELP_CONTEXTPOPUP, 2036));
    Settle();
    EXPECT_EQ(present::HelpViewerWindow(), nullptr);
    QLabel* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible()) popup = label;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->text().contains("Keep the other half.")) << popup->text().toStdString();
}

}  // namespace
