#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/forms/filedialog.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/system/drives.h"
#include "platform/system/process.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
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

// Does what a person does to each of the dialogs that come up next, in turn (each once the one
// before is gone).
void WhenShownInTurn(std::vector<std::function<void(QWidget*)>> acts) {
    auto* timer = new QTimer;
    auto handled = std::make_shared<QPointer<QWidget>>();
    auto next = std::make_shared<std::size_t>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, acts, handled, next] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !handled->isNull()) return;
        *handled = w;
        acts[(*next)++](w);
        if (*next == acts.size()) {
            timer->stop();
            timer->deleteLater();
        }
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
    form.Font = forms::Font("Arial", 8.25f);
    form.Show();
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QString text, title;
        int buttons = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The look of the program's forms: the font of the form in front, plain buttons, a
            // dialog's frame.
            EXPECT_EQ(box->font().family(), present::WindowOf(form)->font().family());
            EXPECT_EQ(box->font().pixelSize(), present::WindowOf(form)->font().pixelSize());
            for (QAbstractButton* b : box->buttons())
                EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
            EXPECT_FALSE(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            EXPECT_EQ(box->iconPixmap().isNull(), box->icon() == QMessageBox::NoIcon);
            EXPECT_FALSE(present::WindowOf(form)->isEnabled()) << "the window behind the box";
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
        EXPECT_TRUE(present::WindowOf(form)->isEnabled());
        EXPECT_EQ(text, QString::fromUtf8("Keep the list (été)?"));
        EXPECT_EQ(title, "Labels");
        EXPECT_EQ(buttons, static_cast<int>(op::ButtonsOfSet(c.style & 7).size()));
        EXPECT_EQ(icon == QMessageBox::NoIcon, (c.style & 0x70) == 0);
    }
}

TEST_F(InteractiveTest, FileDialogsStartWhereTheProgramAsksOverTheMachinesDrives) {
    WriteMachineFile("C:\\Lists\\names.csv", "a,b\r\n");
    WriteMachineFile("C:\\Lists\\notes.txt", "x");
    QString directory, lookIn;
    QList<QUrl> drives;
    QStringList filters, driveNames;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        directory = d->directory().absolutePath();
        drives = d->sidebarUrls();
        // What the person reads: the drives and folders as the program names them.
        QAbstractItemModel* sidebar = d->findChild<QAbstractItemView*>("sidebar")->model();
        // The dialog names a drive anew with its host folder's name when the file system answers
        // about it (in a real window, after it is shown): the program's name comes back.
        sidebar->setData(sidebar->index(0, 0), "drive_c", Qt::DisplayRole);
        for (int row = 0; row < sidebar->rowCount(); ++row)
            driveNames << sidebar->index(row, 0).data().toString() + " " +
                              sidebar->index(row, 0).data(Qt::ToolTipRole).toString();
        lookIn = d->findChild<QComboBox*>("lookInCombo")->currentText();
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
    EXPECT_EQ(driveNames, QStringList({"C: C:\\", "Z: Z:\\"}));
    EXPECT_EQ(lookIn, "C:\\Lists");
    EXPECT_EQ(filters, QStringList({"Lists (*.csv;*.txt) (*.csv *.txt)", "All files (*.*)"}));

    WhenShown([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    forms::OpenFileName cancelled;
    cancelled.initialDir = "C:\\Lists";
    EXPECT_FALSE(forms::GetSaveFileName(cancelled));
    EXPECT_EQ(forms::CommDlgExtendedError(), 0u);
}

// A name with its folder (here on Z:, outside the C: drive) starts the dialog in that folder; a
// name the dialog refuses shows its warning before the dialog comes again, in the same folder
// with the name still typed in its box.
TEST_F(InteractiveTest, FileDialogsStartInTheNamesFolderAndWarnOfARefusedName) {
    const std::filesystem::path outside =
        std::filesystem::path(sys::ResolvePath("C:\\")).parent_path().parent_path();
    std::ofstream(outside / "outside.csv") << "a,b\r\n";
    const std::string folder = sys::ProgramPath(outside.string());
    ASSERT_EQ(folder.substr(0, 3), "Z:\\");
    QString directory, selected, warning, againIn, kept;
    auto warned = [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        warning = box->text();
        box->accept();
    };
    WhenShownInTurn({
        [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            directory = d->directory().absolutePath();
            selected = d->selectedFiles().value(0);
            // Typed in, the dialog's own check passed over (as for a file deleted meanwhile).
            d->findChild<QLineEdit*>("fileNameEdit")->setText("missing.csv");
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        },
        warned,
        [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            againIn = d->directory().absolutePath();
            kept = d->findChild<QLineEdit*>("fileNameEdit")->text();
            d->findChild<QLineEdit*>("fileNameEdit")->setText("outside.csv");
            QMetaObject::invokeMethod(d, "accept");
        },
    });
    forms::OpenFileName ofn;
    ofn.file = folder + "\\names.csv";
    ofn.initialDir = "C:\\Lists";
    ofn.flags = forms::OFN_FILEMUSTEXIST;
    ASSERT_TRUE(forms::GetOpenFileName(ofn));
    EXPECT_EQ(ofn.file.substr(0, ofn.file.find('\0')), folder + "\\outside.csv");
    EXPECT_EQ(QDir::cleanPath(directory), QDir::cleanPath(QString::fromStdString(outside.string())));
    EXPECT_EQ(QFileInfo(selected).fileName(), "names.csv");
    EXPECT_TRUE(warning.contains("missing.csv")) << warning.toStdString();
    EXPECT_TRUE(warning.contains("File not found.")) << warning.toStdString();
    EXPECT_EQ(QDir::cleanPath(againIn), QDir::cleanPath(directory));
    EXPECT_EQ(kept, "missing.csv");

    // A whole path typed into Save As, its folder missing: the path stays as typed.
    WhenShownInTurn({
        [](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->findChild<QLineEdit*>("fileNameEdit")->setText("C:\\Nowhere\\list.doc");
            QMetaObject::invokeMethod(d, "accept");
        },
        warned,
        [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            kept = d->findChild<QLineEdit*>("fileNameEdit")->text();
            d->reject();
        },
    });
    forms::OpenFileName save;
    save.initialDir = "C:\\Lists";
    save.flags = forms::OFN_PATHMUSTEXIST;
    EXPECT_FALSE(forms::GetSaveFileName(save));
    EXPECT_TRUE(warning.contains("Path does not exist.")) << warning.toStdString();
    EXPECT_EQ(kept, "C:\\Nowhere\\list.doc");
}

// Names typed into the file dialogs are the program's paths, as the dialog shows its folders: a
// drive letter, either slash, a name from the folder shown; a folder is gone into, the dialog
// staying. A host path (from "/") is taken as the host's, as before. A name the program cannot
// have is said, and the dialog comes again.
TEST_F(InteractiveTest, FileDialogsTakeTheMachinesPathsTyped) {
    WriteMachineFile("C:\\Lists\\names.csv", "a,b\r\n");
    WriteMachineFile("C:\\Lists\\Sub\\inner.csv", "x");
    const std::string host = sys::ResolvePath("C:\\Lists");
    std::string zLists = "Z:" + host;
    std::replace(zLists.begin(), zLists.end(), '/', '\\');
    struct Case {
        const char* what;
        bool save;
        std::vector<std::string> typed;  // each typed and accepted in turn
        std::string goneInto;            // the host folder shown after the first name, if any
        std::string chosen;
    } cases[] = {
        {"Open: a Z: folder, then a C: path",
         false,
         {zLists + "\\Sub", "C:\\Lists\\names.csv"},
         host + "/Sub",
         "C:\\Lists\\names.csv"},
        {"Open: a relative name with a backslash",
         false,
         {"Sub\\inner.csv"},
         "",
         "C:\\Lists\\Sub\\inner.csv"},
        {"Open: a host folder, then a host path",
         false,
         {host + "/Sub", host + "/Sub/inner.csv"},
         host + "/Sub",
         "C:\\Lists\\Sub\\inner.csv"},
        {"Save: a Z: path", true, {zLists + "\\Sub\\new"}, "", zLists + "\\Sub\\new.rtf"},
        {"Save: a C: path with forward slashes", true, {"c:/lists/sub/new"}, "", "C:\\lists\\sub\\new.rtf"},
        {"Save: a folder gone into, then a name",
         true,
         {"Sub", "new"},
         host + "/Sub",
         "C:\\Lists\\Sub\\new.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Message boxes of the dialog's own (a name it did not understand) are closed and kept.
        QStringList said;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, &guard, [&said] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said << box->text();
                box->reject();
            }
        });
        guard.start(5);
        QString goneInto;
        bool stayed = true;
        WhenShown([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            for (std::size_t i = 0; i < c.typed.size(); ++i) {
                d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(c.typed[i]));
                // The name can be taken with the mouse too.
                const QPushButton* ok =
                    d->findChild<QDialogButtonBox*>("buttonBox")
                        ->button(c.save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
                EXPECT_TRUE(ok && ok->isEnabled()) << c.typed[i];
                QMetaObject::invokeMethod(d, "accept");
                if (i + 1 == c.typed.size()) break;
                stayed = stayed && d->isVisible();
                goneInto = d->directory().absolutePath();
                EXPECT_EQ(d->findChild<QLineEdit*>("fileNameEdit")->text(), "");
            }
            if (d->isVisible()) d->reject();
        });
        forms::OpenFileName ofn;
        ofn.initialDir = "C:\\Lists";
        ofn.defExt = "rtf";
        ofn.flags = c.save ? forms::OFN_OVERWRITEPROMPT | forms::OFN_PATHMUSTEXIST : forms::OFN_FILEMUSTEXIST;
        bool chosen = false;
        EXPECT_NO_THROW(chosen = c.save ? forms::GetSaveFileName(ofn) : forms::GetOpenFileName(ofn));
        EXPECT_TRUE(chosen);
        EXPECT_EQ(ofn.file, c.chosen);
        EXPECT_TRUE(stayed);
        if (!c.goneInto.empty()) {
            EXPECT_EQ(QDir::cleanPath(goneInto).toStdString(), c.goneInto);
        }
        EXPECT_TRUE(said.isEmpty()) << said.join("; ").toStdString();
    }

    // A host name holding a "\" has no path on the machine: said over the dialog, which stays.
    QString said;
    bool stayed = false;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(host + "/a\\b.rtf"));
        WhenShown([&](QWidget* box) {
            said = qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : "";
            static_cast<QDialog*>(box)->accept();
        });
        QMetaObject::invokeMethod(d, "accept");
        stayed = d->isVisible();
        d->reject();
    });
    forms::OpenFileName ofn;
    ofn.initialDir = "C:\\Lists";
    bool chosen = true;
    EXPECT_NO_THROW(chosen = forms::GetSaveFileName(ofn));
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(said.contains("a\\b.rtf")) << said.toStdString();
}

// The word processor's Save As, when it closes, offers a name that no file in the documents
// folder has yet, and its replace question keeps the file on Enter: an earlier sheet is never
// replaced by Enter, Enter.
TEST_F(InteractiveTest, SaveAsOffersAFreeNameAndEnterKeepsAFile) {
    const std::string folder = "C:\\Program Files\\Microsoft Office\\Office\\";
    word::RegisterWordProgram();
    WriteMachineFile(folder + "WINWORD.EXE", "");
    sys::StartProcess(folder + "WINWORD.EXE", sys::vbMaximizedFocus);
    auto app = word::GetActiveObject("Word.Application");
    app->Selection().TypeText("second sheet");
    const std::string earlier = word::DocumentsFolder() + "\\Document1.rtf";
    WriteMachineFile(earlier, "first sheet");
    QString offered, question, defaultButton, warning;
    auto enter = [](QWidget* w) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &key);
    };
    WhenShownInTurn({
        [&](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click(); },
        [&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            offered = edit->text();
            edit->setText("Document1.rtf");
            QMetaObject::invokeMethod(d, "accept");
        },
        [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            question = box->text();
            if (box->defaultButton()) defaultButton = box->defaultButton()->text();
            enter(box);
        },
        [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            warning = box->text();
            box->accept();
        },
        [&](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); },
    });
    EXPECT_FALSE(word::CloseAskingToSave());
    EXPECT_EQ(offered, "Document1 (2).rtf");
    EXPECT_TRUE(question.contains("Do you want to replace it?")) << question.toStdString();
    EXPECT_EQ(defaultButton.remove('&'), "No");
    EXPECT_TRUE(warning.contains("Choose another file.")) << warning.toStdString();
    EXPECT_EQ(ReadMachineFile(earlier), "first sheet");
    EXPECT_TRUE(word::WordRunning());
    EXPECT_TRUE(word::SavedDocuments().empty());
    word::ResetWordState();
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

// A combo box's list drops down under it with eight items in view and a scroll bar, the chosen
// item at the top of the view; the item clicked there is chosen.
TEST_F(InteractiveTest, AComboBoxsListDropsDownWithTheChosenItemInView) {
    for (int i = 3; i < 30; ++i) form.cboKind.AddItem("Kind " + std::to_string(i));
    form.cboKind.SetListIndex(25);
    form.Show();
    Settle();
    int rowsInView = 0, current = -1;
    bool scrollBar = false, currentInView = false;
    WhenShown([&](QWidget* w) {
        auto* list = qobject_cast<QListWidget*>(w);
        ASSERT_NE(list, nullptr);
        current = list->currentRow();
        scrollBar = list->verticalScrollBar()->isVisible();
        const QRect view = list->viewport()->rect();
        currentInView = view.contains(list->visualItemRect(list->item(current)));
        for (int i = 0; i < list->count(); ++i)
            rowsInView += view.contains(list->visualItemRect(list->item(i)));
        QtClick(list->viewport(), list->visualItemRect(list->item(27)).center());
    });
    QWidget* combo = present::WidgetOf(form.cboKind);
    QtClick(combo, combo->rect().center());
    Settle();
    EXPECT_EQ(current, 25);
    EXPECT_TRUE(currentInView);
    EXPECT_TRUE(scrollBar);
    EXPECT_EQ(rowsInView, 8);
    EXPECT_EQ(form.cboKind.ListIndex(), 27);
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
    ASSERT_GE(form.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(form.log.end() - 3, form.log.end()),
              std::vector<std::string>({"cmd_Click 3", "Form_QueryUnload 1", "Form_Unload"}));
}

// The word processor's questions as the stand-in puts them, each shown as its own dialog; a
// button (or Esc: Cancel where there is one, else the only button) gives its answer.
TEST_F(InteractiveTest, TheWordProcessorsQuestionsShowAsItsOwnDialogs) {
    struct Case {
        const char* kind;
        const char* text;
        const char* title;
        QStringList buttons;
        const char* press;  // "": Esc
        int expected;
        const char* shows;  // a part of the question shown
    } cases[] = {
        {"WordStartup", "Microsoft Word", "Microsoft Word", {"OK"}, "OK", 1, "Microsoft Word is starting."},
        {"WordPrintPreview",
         "Labels1",
         "Print Preview",
         {"Close Preview"},
         "",
         1,
         "print preview of Labels1"},
        {"WordMessage",
         "No data records matched.",
         "Microsoft Word",
         {"OK"},
         "",
         1,
         "No data records matched."},
        {"WordInvalidMergeField",
         "Zip",
         "Invalid Merge Field",
         {"Remove Field", "Cancel"},
         "",
         2,
         "the merge field Zip"},
        {"WordInvalidMergeField",
         "Zip",
         "Invalid Merge Field",
         {"Remove Field", "Cancel"},
         "Remove Field",
         1,
         "the merge field Zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.press);
        QString title, question;
        QStringList buttons;
        WhenShown([&](QWidget* w) {
            title = w->windowTitle();
            if (auto* label = w->findChild<QLabel*>("question")) question = label->text();
            auto* box = w->findChild<QDialogButtonBox*>();
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            for (QAbstractButton* b : box->buttons()) {
                if (b->text() == c.press) {
                    b->click();
                    return;
                }
            }
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
        });
        op::Shown q;
        q.kind = c.kind;
        q.text = c.text;
        q.title = c.title;
        EXPECT_EQ(op::Ask(q).result, c.expected);
        EXPECT_EQ(title, c.title);
        EXPECT_TRUE(question.contains(c.shows, Qt::CaseInsensitive)) << question.toStdString();
        EXPECT_EQ(buttons, c.buttons);
    }
}

TEST_F(InteractiveTest, TheOpenDataSourceDialogGivesTheConnectionTyped) {
    for (bool ok : {true, false}) {
        WhenShown([ok](QWidget* w) {
            auto* connection = w->findChild<QLineEdit*>("connection");
            ASSERT_NE(connection, nullptr);
            EXPECT_EQ(connection->text(), "TABLE Old");
            connection->setText("TABLE People");
            for (QAbstractButton* b : w->findChild<QDialogButtonBox*>()->buttons()) {
                if (b->text() == (ok ? "OK" : "Cancel")) b->click();
            }
        });
        op::Shown q;
        q.kind = "WordOpenDataSource";
        q.title = "Open Data Source";
        q.text = "C:\\Data\\People.mdb";
        q.fields = {{"Connection", "TABLE Old"}};
        const op::Answer a = op::Ask(q);
        EXPECT_EQ(a.result, ok ? 1 : 2);
        EXPECT_EQ(a.fields.count("Connection") ? a.fields.at("Connection") : "", ok ? "TABLE People" : "");
    }
}

// The query options over an attached list: filter rows (and, or; each comparison; texts
// quoted, numbers bare) and sort rows make the query, which comes back in its two parts; shown
// again, the dialog starts from that query, and Cancel keeps it.
TEST_F(InteractiveTest, TheQueryOptionsMakeTheQueryFromTheirRows) {
    const std::string folder = "C:\\Program Files\\Microsoft Office\\Office\\";
    word::RegisterWordProgram();
    WriteMachineFile(folder + "WINWORD.EXE", "");
    WriteMachineFile("C:\\Data\\people.csv", "Name,City\r\nAnn,Paris\r\n");
    sys::StartProcess(folder + "WINWORD.EXE", sys::vbMaximizedFocus);
    auto app = word::GetActiveObject("Word.Application");
    word::Document doc = app->Documents().Add();
    word::OpenDataSourceArgs source;
    source.Name = "C:\\Data\\people.csv";
    doc.MailMerge().OpenDataSource(source);

    const std::string longText(300, 'x');
    const std::string expected = "SELECT * FROM [people.csv] WHERE ([City] <> 'O''Neil') OR ([Name] = '" +
                                 longText + "') AND ([City] >= 12) ORDER BY [Name] DESC, [City] ASC";
    QStringList fields;
    WhenShown([&](QWidget* w) {
        auto combo = [w](const QString& name, int index) {
            auto* c = w->findChild<QComboBox*>(name);
            ASSERT_NE(c, nullptr) << name.toStdString();
            c->setCurrentIndex(index);
            emit c->activated(index);
        };
        auto value = [w](const QString& name, const std::string& text) {
            auto* edit = w->findChild<QLineEdit*>(name);
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromStdString(text));
            emit edit->textEdited(edit->text());
        };
        auto* field = w->findChild<QComboBox*>("field1");
        ASSERT_NE(field, nullptr);
        for (int i = 0; i < field->count(); ++i) fields << field->itemText(i);
        // City <> O'Neil, or Name = the long text and City >= 12; by Name down, then City.
        for (const auto& [name, index] : std::vector<std::pair<QString, int>>{{"field1", 2},
                                                                              {"comparison1", 1},
                                                                              {"join2", 1},
                                                                              {"field2", 1},
                                                                              {"comparison2", 0},
                                                                              {"join3", 0},
                                                                              {"field3", 2},
                                                                              {"comparison3", 5},
                                                                              {"sortField1", 1},
                                                                              {"sortOrder1", 1},
                                                                              {"sortField2", 2}})
            combo(name, index);
        value("value1", "O'Neil");
        value("value2", longText);
        value("value3", "12");
        for (QAbstractButton* b : w->findChild<QDialogButtonBox*>()->buttons()) {
            if (b->text() == "OK") b->click();
        }
    });
    word::Dialog options = app->Dialogs(word::wdDialogMailMergeQueryOptions);
    EXPECT_EQ(options.Display(), -1);
    EXPECT_EQ(fields, QStringList({"", "Name", "City"}));
    EXPECT_EQ(options.SQLStatement().size(), 255u);
    EXPECT_EQ(options.SQLStatement() + options.SQLStatement1(), expected);
    options.Execute();
    EXPECT_EQ(doc.MailMerge().DataSource().QueryString(), expected);

    QString shown;
    WhenShown([&](QWidget* w) {
        shown = w->findChild<QPlainTextEdit*>("statement")->toPlainText();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_EQ(app->Dialogs(word::wdDialogMailMergeQueryOptions).Display(), 0);
    EXPECT_EQ(shown.toStdString(), expected);
    EXPECT_EQ(doc.MailMerge().DataSource().QueryString(), expected);
    word::ResetWordState();
}

// The query options' rows as they stand: each filter row whose field is set as "[join ]field
// comparison value", then each sort row set as "by field order"; "; " between rows.
std::string QueryRows(QWidget* w) {
    auto combo = [w](const QString& name) {
        auto* c = w->findChild<QComboBox*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c ? c->currentText().toStdString() : std::string();
    };
    std::string out;
    for (int i = 1; i <= 6; ++i) {
        const std::string field = combo(QString("field%1").arg(i));
        if (field.empty()) continue;
        if (!out.empty()) out += "; " + combo(QString("join%1").arg(i)) + " ";
        out += field + " " + combo(QString("comparison%1").arg(i)) + " " +
               w->findChild<QLineEdit*>(QString("value%1").arg(i))->text().toStdString();
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string field = combo(QString("sortField%1").arg(i));
        if (!field.empty())
            out += (out.empty() ? "by " : "; by ") + field + " " + combo(QString("sortOrder%1").arg(i));
    }
    return out;
}

op::Shown QueryOptionsOf(const std::string& sql) {
    op::Shown q;
    q.kind = "WordQueryOptions";
    q.title = "Query Options";
    q.fields = {{"SQLStatement", sql.substr(0, std::min<std::size_t>(sql.size(), 255))},
                {"SQLStatement1", sql.size() > 255 ? sql.substr(255) : ""},
                {"DataSource", "C:\\Data\\people.csv"},
                {"DataFields", "Name\tCity\tZip\tFirst Name"}};
    return q;
}

void Press(QWidget* dialog, const QString& caption) {
    for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons()) {
        if (b->text() == caption) b->click();
    }
}

// Opened with a query, the query options show its conditions and order in their rows, as the
// merge reads them; a query the rows cannot show leaves them empty. Either way the query box
// holds the query as given.
TEST_F(InteractiveTest, TheQueryOptionsShowTheQueryTheyAreGivenInTheirRows) {
    const std::string from = "SELECT * FROM [people.csv]";
    std::string seven = " WHERE City = 'a'";
    for (int i = 0; i < 6; ++i) seven += " OR City = 'a'";
    const std::pair<std::string, std::string> cases[] = {
        {" WHERE City = 'Boston'", "City Equal to Boston"},
        {" WHERE (Name = 'Ann') AND ([City] <> 'Paris') OR (Zip >= 10)",
         "Name Equal to Ann; And City Not equal to Paris; Or Zip Greater than or equal 10"},
        {" WHERE [First_Name] = 'O''Neil'", "First Name Equal to O'Neil"},
        {" WHERE Zip < 50000", "Zip Less than 50000"},
        {" ORDER BY City DESC, Name ASC", "by City Descending; by Name Ascending"},
        {" WHERE Name > 'B' ORDER BY Zip", "Name Greater than B; by Zip Ascending"},
        // What the rows cannot show: other syntax, more conditions or keys than rows, a field
        // not in the list (all or nothing).
        {" WHERE City LIKE 'B%'", ""},
        {seven, ""},
        {" ORDER BY Name, City, Zip, First_Name", ""},
        {" WHERE Country = 'US'", ""},
        {" WHERE City = 'Boston' ORDER BY Country", ""},
    };
    for (const auto& [part, rows] : cases) {
        SCOPED_TRACE(part);
        std::string shown, statement;
        WhenShown([&](QWidget* w) {
            shown = QueryRows(w);
            statement = w->findChild<QPlainTextEdit*>("statement")->toPlainText().toStdString();
            Press(w, "OK");
        });
        const op::Answer a = op::Ask(QueryOptionsOf(from + part));
        EXPECT_EQ(shown, rows);
        EXPECT_EQ(statement, from + part);
        EXPECT_EQ(a.fields.at("SQLStatement") + a.fields.at("SQLStatement1"), from + part);
    }
}

// Changing one row of a query shown makes the query anew from all the rows: the other
// conditions and the order stay. The dialog's picture: pictures/query-options.png.
TEST_F(InteractiveTest, ChangingOneRowOfAShownQueryKeepsTheOthers) {
    const std::string sql =
        "SELECT * FROM [people.csv] WHERE ([Name] = 'O''Neil') OR ([City] <> 'Paris') AND ([Zip] >= 10) "
        "ORDER BY [City] DESC, [Name] ASC";
    std::string statement;
    WhenShown([&](QWidget* w) {
        QDir().mkpath(QString::fromStdString(std::string(KELTO_BINARY_DIR) + "/pictures"));
        w->grab().save(QString::fromStdString(std::string(KELTO_BINARY_DIR) + "/pictures/query-options.png"));
        auto* value = w->findChild<QLineEdit*>("value2");
        value->setText("Rome");
        emit value->textEdited(value->text());
        statement = w->findChild<QPlainTextEdit*>("statement")->toPlainText().toStdString();
        Press(w, "OK");
    });
    const op::Answer a = op::Ask(QueryOptionsOf(sql));
    const std::string remade =
        "SELECT * FROM [people.csv] WHERE ([Name] = 'O''Neil') OR ([City] <> 'Rome') AND ([Zip] >= 10) "
        "ORDER BY [City] DESC, [Name] ASC";
    EXPECT_EQ(statement, remade);
    EXPECT_EQ(a.fields.at("SQLStatement") + a.fields.at("SQLStatement1"), remade);
}

}  // namespace
