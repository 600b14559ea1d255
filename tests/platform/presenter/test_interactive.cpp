#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "platform/forms/filedialog.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/system/drives.h"
#include "tests/platform/presenter/presenter_test_support.h"

using namespace testsupport;

namespace {

// Does what a person does to the dialog that comes up next (once it is the modal widget, or
// the pop-up menu).
void WhenShown(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) w = QApplication::activePopupWidget();
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start(5);
}

QAbstractButton* ButtonOf(QMessageBox* box, QMessageBox::StandardButton which) { return box->button(which); }

class InteractiveTest : public PresenterTest {
protected:
    void SetUp() override {
        PresenterTest::SetUp();
        present::UseInteractiveOperator();
    }
};

TEST_F(InteractiveTest, MessageBoxesShowTheQuestionAndGiveThePressedButton) {
    struct Case {
        int style;
        QMessageBox::StandardButton press;  // NoButton: Esc
        int expected;
    } cases[] = {
        {forms::vbYesNoCancel | forms::vbQuestion, QMessageBox::No, forms::vbNo},
        {forms::vbYesNoCancel | forms::vbQuestion, QMessageBox::NoButton, forms::vbCancel},
        {forms::vbOKOnly | forms::vbCritical, QMessageBox::NoButton, forms::vbOK},
        {forms::vbRetryCancel | forms::vbExclamation, QMessageBox::Retry, forms::vbRetry},
        {forms::vbAbortRetryIgnore, QMessageBox::Ignore, forms::vbIgnore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QString text, title;
        int buttons = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            buttons = static_cast<int>(box->buttons().size());
            icon = box->icon();
            if (c.press == QMessageBox::NoButton) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &esc);
            } else {
                ButtonOf(box, c.press)->click();
            }
        });
        EXPECT_EQ(forms::MsgBox("Keep the list (\xE9t\xE9)?", c.style, "Labels"), c.expected);
        EXPECT_EQ(text, QString::fromUtf8("Keep the list (été)?"));
        EXPECT_EQ(title, "Labels");
        EXPECT_EQ(buttons, static_cast<int>(op::ButtonsOfSet(c.style & 7).size()));
        EXPECT_EQ(icon == QMessageBox::NoIcon, (c.style & 0x70) == 0);
    }
}

TEST_F(InteractiveTest, FileDialogsStartWhereTheProgramAsksOverTheMachinesDrives) {
    WriteMachineFile("C:\\Lists\\names.csv", "a,b\r\n");
    WriteMachineFile("C:\\Lists\\notes.txt", "x");
    QString directory;
    QList<QUrl> drives;
    QStringList filters;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        directory = d->directory().absolutePath();
        drives = d->sidebarUrls();
        filters = d->nameFilters();
        d->selectFile(d->directory().absoluteFilePath("names.csv"));
        QMetaObject::invokeMethod(d, "accept");
    });
    forms::OpenFileName ofn;
    ofn.filter = std::string("Lists (*.csv;*.txt)\0*.csv;*.txt\0All files\0*.*\0\0", 45);
    ofn.filterIndex = 1;
    ofn.initialDir = "C:\\Lists";
    ofn.flags = forms::OFN_FILEMUSTEXIST;
    ASSERT_TRUE(forms::GetOpenFileName(ofn));
    EXPECT_EQ(ofn.file.substr(0, ofn.file.find('\0')), "C:\\Lists\\names.csv");
    EXPECT_EQ(directory, QString::fromStdString(sys::ResolvePath("C:\\Lists")));
    ASSERT_EQ(drives.size(), 2);
    EXPECT_EQ(QDir::cleanPath(drives[0].toLocalFile()),
              QDir::cleanPath(QString::fromStdString(sys::ResolvePath("C:\\"))));
    EXPECT_EQ(drives[1].toLocalFile(), "/");
    EXPECT_EQ(filters, QStringList({"Lists (*.csv;*.txt) (*.csv *.txt)", "All files (*.*)"}));

    WhenShown([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    forms::OpenFileName cancelled;
    cancelled.initialDir = "C:\\Lists";
    EXPECT_FALSE(forms::GetSaveFileName(cancelled));
    EXPECT_EQ(forms::CommDlgExtendedError(), 0u);
}

TEST_F(InteractiveTest, APopupMenuRaisesTheChosenItemsClick) {
    form.Show();
    Settle();
    form.mnuFile.SetVisible(false);
    QStringList items;
    WhenShown([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) items << a->text();
        menu->setActiveAction(menu->actions()[0]);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    form.log.clear();
    form.PopupMenu(form.mnuFile);
    EXPECT_EQ(items, QStringList({"Open"}));
    EXPECT_EQ(form.log, std::vector<std::string>({"mnuFileOpen_Click"}));
}

TEST_F(InteractiveTest, AModalFormWaitsForThePersonsClickInTheWindow) {
    form.cmd(3).SetCancel(true);
    form.cmd.Click = [this](int i) {
        form.log.push_back("cmd_Click " + std::to_string(i));
        if (i == 3) form.Unload();
    };
    // First the person types into the text box, then clicks Cancel; the form stays up between.
    int step = 0;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        QWidget* box = present::WidgetOf(form.txtName);
        if (!box || !box->isVisible()) return;
        if (step == 0) {
            QtClick(box, QPoint(5, 5));
            QtKey(box, Qt::Key_Z, "z");
        } else if (form.txtName.Text() != "Smith" || step > 400) {
            // The key has arrived (or, after two seconds, the test gives up waiting for it).
            QWidget* cancel = present::WidgetOf(form.cmd(3));
            QtClick(cancel, cancel->rect().center());
            timer->stop();
            timer->deleteLater();
        }
        ++step;
    });
    timer->start(5);
    form.Show(forms::vbModal);
    EXPECT_FALSE(form.Loaded());
    EXPECT_EQ(form.txtName.Text(), "zSmith");  // a click leaves the caret where it was
    ASSERT_GE(form.log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(form.log.end() - 2, form.log.end()),
              std::vector<std::string>({"cmd_Click 3", "Form_QueryUnload 1"}));
}

}  // namespace
