// The help viewer's window: the topic the viewer shows, on top when asked for in the help window
// "W95TOP", and its close box closing help; a pop-up shown at its call.
#include <QApplication>
#include <QLabel>
#include <QTextBrowser>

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
