// Roads walked in the live window as a person walks them: mouse clicks and keys given to the
// drawn widgets with Qt's own test input (QTest), no session script, from the welcome page to
// the document the word processor keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "app/StartWizard.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "platform/forms/metrics.h"
#include "platform/forms/session.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/regstore.h"
#include "platform/system/windows.h"
#include "platform/word/control.h"
#include "tests/app/walk_support.h"
#include "tests/data/pages/walks_support.h"
#include "tests/platform/presenter/presenter_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// One thing the person does, once the page it is done on is the active one and the control it
// is done to can be used (or, for a form name of "", once a dialog asks), and nothing is
// left to handle.
struct Act {
    std::string form;
    std::string control;
    int index;
    std::function<void()> act;
};

// The widget of a control of a shown form (nullptr when there is none).
QWidget* Widget(const std::string& form, const std::string& control, int index = -1) {
    forms::Form* f = forms::FindForm(form);
    forms::Control* c = f ? f->FindControl(control, index) : nullptr;
    return c ? present::WidgetOf(*c) : nullptr;
}

void Click(const std::string& form, const std::string& control, int index = -1) {
    QWidget* w = Widget(form, control, index);
    ASSERT_NE(w, nullptr) << form << "." << control;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The person clicks the control, once it can be used.
Act ClickOn(const std::string& form, const std::string& control, int index = -1) {
    return {form, control, index, [=] { Click(form, control, index); }};
}

// Clicks into a text box and types the text.
void TypeInto(const std::string& form, const std::string& control, int index, const char* text) {
    QWidget* w = Widget(form, control, index);
    ASSERT_NE(w, nullptr) << form << "." << control;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QTest::keyClicks(w, text);
}

// Clicks a row of a list box, where the list draws it.
void ClickRow(const std::string& form, const std::string& control, int row) {
    const auto* list = dynamic_cast<forms::ListBox*>(forms::FindForm(form)->FindControl(control));
    QWidget* w = list ? present::WidgetOf(*list) : nullptr;
    ASSERT_NE(w, nullptr) << form << "." << control;
    const double height = forms::TextHeightTwips(list->Font, "X") / forms::kTwipsPerPixel;
    const int y = static_cast<int>(2 + (row - list->TopIndex() + 0.5) * height);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, y));
}

// In the Open dialog: the machine's drive C: clicked in the side bar, the folders down to the
// file's each clicked and opened, the kind of file that shows it stepped to with the arrow key, the file
// clicked and Open pressed. folder is a program path under C:.
void OpenInTheDialog(const std::string& folder, const QString& file, const QString& kind) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* side = dialog->findChild<QListView*>("sidebar");
    auto* files = dialog->findChild<QListView*>("listView");
    auto* kinds = dialog->findChild<QComboBox*>("fileTypeCombo");
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_TRUE(side && files && kinds && buttons);
    auto in = [dialog](const std::string& path) {
        return QTest::qWaitFor(
            [&] { return dialog->directory() == QDir(QString::fromStdString(sys::ResolvePath(path))); },
            3000);
    };
    // The item of a name in the list of files, once the folder is listed.
    auto item = [files](const QString& name) {
        QModelIndex found;
        (void)QTest::qWaitFor(
            [&] {
                const QModelIndexList hits =
                    files->model()->match(files->model()->index(0, 0, files->rootIndex()), Qt::DisplayRole,
                                          name, 1, Qt::MatchExactly);
                if (!hits.isEmpty()) found = hits[0];
                return found.isValid();
            },
            3000);
        return found;
    };
    QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                      side->visualRect(side->model()->index(0, 0)).center());
    ASSERT_TRUE(in("C:\\"));
    std::string path = "C:\\";
    std::stringstream rest(folder.substr(3));
    for (std::string part; std::getline(rest, part, '\\');) {
        if (part.empty()) continue;
        const QModelIndex sub = item(QString::fromStdString(part));
        ASSERT_TRUE(sub.isValid()) << part;
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(sub).center());
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        path += part + "\\";
        ASSERT_TRUE(in(path));
    }
    for (int i = 0; i < kinds->count() && !kinds->currentText().contains(kind); ++i)
        QTest::keyClick(kinds, Qt::Key_Down);
    const QModelIndex chosen = item(file);
    ASSERT_TRUE(chosen.isValid()) << file.toStdString();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(chosen).center());
    QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Clicks a tool of a page's toolbar where the toolbar draws it.
void ClickTool(const std::string& form, const std::string& tool) {
    forms::Form* f = forms::FindForm(form);
    forms::Control* bar = f ? f->FindControl("ActiveBar1") : nullptr;
    QWidget* w = bar ? present::WidgetOf(*bar) : nullptr;
    ASSERT_NE(w, nullptr);
    for (const present::ShownTool& t : present::ShownTools(*bar)) {
        if (t.name == tool) return QTest::mouseClick(w, Qt::LeftButton, {}, t.place.center());
    }
    ADD_FAILURE() << "no tool " << tool;
}

// Clicks the drop-down arrow of a box of a page's toolbar and, in the list that comes up, the
// entry (the list waits in its own loop: a timer of its own clicks there).
void ChooseFromToolList(const std::string& form, const std::string& tool, const QString& entry) {
    forms::Control* bar = forms::FindForm(form)->FindControl("ActiveBar1");
    QWidget* w = present::WidgetOf(*bar);
    ASSERT_NE(w, nullptr);
    auto* chooser = new QTimer;
    QObject::connect(chooser, &QTimer::timeout, chooser, [chooser, entry] {
        auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
        if (!list) return;
        chooser->stop();
        chooser->deleteLater();
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        if (!found.isEmpty()) {
            list->scrollToItem(found.front());
            return QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                     list->visualItemRect(found.front()).center());
        }
        ADD_FAILURE() << "no entry " << entry.toStdString();
        list->close();
    });
    chooser->start(20);
    for (const present::ShownTool& t : present::ShownTools(*bar)) {
        if (t.name == tool)
            return QTest::mouseClick(w, Qt::LeftButton, {},
                                     QPoint(t.place.right() - 4, t.place.center().y()));
    }
    ADD_FAILURE() << "no tool " << tool;
}

// After the wizard's end the sheet stays in the word processor: the person closes its window,
// answers Yes to saving and takes the name and folder the Save dialog offers (the documents
// folder). `stage` counts the steps done.
void CloseTheWordProcessorSavingTheSheet(int& stage) {
    QWidget* modal = QApplication::activeModalWidget();
    if (stage == 0) {
        // While a page is up the word processor's window is locked.
        QWidget* word = present::WordProcessorWindow();
        if (!word || !word->isVisible() || !word->isEnabled()) return;
        ++stage;
        word->close();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && stage == 1) {
        ++stage;
        box->button(QMessageBox::Yes)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal);
               dialog && dialog->isVisible() && stage == 2) {
        ++stage;
        static_cast<QDialog*>(dialog)->accept();
    }
}

// Runs the program in the live window while the person does the acts in turn; each waits for its
// page. Returns how many acts were done.
std::size_t DoInTheWindow(const std::vector<Act>& acts) {
    std::size_t next = 0;
    int closing = 0;
    QTimer person;
    QElapsedTimer waiting;  // since the last act: a page that never comes ends the run
    waiting.start();
    QObject::connect(&person, &QTimer::timeout, &person, [&] {
        if (waiting.elapsed() > 10000) {
            ADD_FAILURE() << "the person waited in vain before act " << next
                          << " (active: " << (forms::ActiveForm() ? forms::ActiveForm()->Name() : "none")
                          << ")";
            waiting.restart();
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
            sys::PostWork([] { rt::EndProcess(1); });
        }
        if (next == acts.size()) {
            CloseTheWordProcessorSavingTheSheet(closing);
            return;
        }
        const Act& a = acts[next];
        if (a.form.empty()) {
            if (!QApplication::activeModalWidget()) return;
        } else {
            forms::Form* active = forms::ActiveForm();
            if (sys::PendingEventCount() > 0 || !active || active->Name() != a.form ||
                !present::WindowOf(*active) || !present::WindowOf(*active)->isVisible() ||
                QApplication::activeModalWidget() || QApplication::activePopupWidget())
                return;
            const forms::Control* c = active->FindControl(a.control, a.index);
            if (!c || !c->Visible() || !c->EffectivelyEnabled() || !present::WidgetOf(*c)) return;
        }
        ++next;
        waiting.restart();
        a.act();
    });
    person.start(20);
    present::RunWindowed(kelto::StartWizard);
    return next;
}

// The walks' fixtures with the live window on.
template <class Walks>
using ByHand = testsupport::WithLiveWindow<Walks>;
using WalkByHand = ByHand<walktest::WalkTest>;
using DataWalkByHand = ByHand<datawalks::DataWalkTest>;

// From the welcome page past the creation method page: the product typed into the product
// page's box, the method's option clicked.
std::vector<Act> ProductAndMethod(const char* product, int method) {
    return {
        ClickOn("frm01", "cmdNext"), {"frm02", "Text1", 0, [=] { TypeInto("frm02", "Text1", 0, product); }},
        ClickOn("frm02", "cmdNext"), ClickOn("frm03", "opt", method),
        ClickOn("frm03", "cmdNext"),
    };
}

// From the welcome page to the one-label page of a sheet of identical labels (KP-1030), with the
// label's two lines typed and the first of them selected.
std::vector<Act> TwoLinesOnIdenticalLabels() {
    std::vector<Act> acts = ProductAndMethod("KP-1030", 3);
    acts.push_back({"frm06", "TER", 1, [] {
                        QWidget* editor = Widget("frm06", "TER", 1);
                        ASSERT_NE(editor, nullptr);
                        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
                        QTest::keyClicks(editor, "Kelto Pellaren");
                        QTest::keyClick(editor, Qt::Key_Return);
                        QTest::keyClicks(editor, "12 Harbour Street");
                        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
                        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
                    }});
    return acts;
}

TEST_F(WalkByHand, IdenticalLabelsWithTheMouseAndKeys) {
    // A first run: the word processor's notice about the attached template comes with Finish.
    sys::RegDeleteValue(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level");
    std::vector<Act> acts = TwoLinesOnIdenticalLabels();
    acts.insert(
        acts.end(),
        {
            {"frm06", "ActiveBar1", -1, [] { ClickTool("frm06", "Bold"); }},
            // The face chosen from the face box's list: the box shows its name whole.
            {"frm06", "ActiveBar1", -1, [] { ChooseFromToolList("frm06", "FontName", "Times New Roman"); }},
            {"frm06", "ActiveBar1", -1, [] { testsupport::ExpectToolsWhole(*forms::FindForm("frm06")); }},
            ClickOn("frm06", "cmdNext"),
            ClickOn("frm07", "chkShowHelp"),
            ClickOn("frm07", "cmdDone"),
            {"", "", -1, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); }},
        });
    EXPECT_EQ(DoInTheWindow(acts), acts.size());

    // The sheet's 30 labels, each with the first line bold in Times New Roman and the second plain.
    const std::string rtf = KeptDocument();
    EXPECT_EQ(Count(rtf, "\\b Kelto Pellaren\\par"), 30u);
    EXPECT_EQ(Count(rtf, "\\plain\\f0\\fs20 12 Harbour Street"), 30u);
}

// After Preview the finish page stays in front of the word processor: the person who clicks
// the word processor's locked window (the previewed document) finds the page brought back over
// it at the watch's next tick.
TEST_F(WalkByHand, AfterPreviewTheFinishPageComesBackOverTheWordProcessor) {
    const std::string script =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/app/walks/preview.txt");
    forms::SessionResult result =
        forms::RunSessionScript(script.substr(0, script.find("click frm07.cmdBack")), kelto::StartWizard);
    ASSERT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    forms::Form* finish = forms::FindForm("frm07");
    QWidget* word = present::WordProcessorWindow();
    ASSERT_TRUE(finish && word);
    EXPECT_FALSE(word->isEnabled());
    word->activateWindow();
    for (int i = 0; i < 20; ++i) {
        present::ProcessQtEvents();
        forms::DoEvents();
    }
    EXPECT_EQ(sys::GetForegroundWindow(), finish->hWnd()) << sys::GetWindowText(sys::GetForegroundWindow());
    EXPECT_EQ(QApplication::activeWindow(), present::WindowOf(*finish));
    result = forms::RunSessionScript("click frm07.cmdDone\nexpect ended\n", nullptr);
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
}

TEST_F(DataWalkByHand, ACommaFileMergedWithAFieldLayoutWithTheMouseAndKeys) {
    std::vector<Act> acts = ProductAndMethod("KP-1030", 0);
    acts.insert(acts.end(), {
                                ClickOn("frm04", "cmdOpen"),
                                {"", "", -1, [] { OpenInTheDialog(datawalks::kData, "people.csv", "csv"); }},
                                ClickOn("frm04", "cmdNext"),
                                {"frm05", "List1", -1, [] { ClickRow("frm05", "List1", 0); }},  // Name
                                ClickOn("frm05", "cmdInsFld"),
                                ClickOn("frm05", "cmdNL"),
                                {"frm05", "List1", -1, [] { ClickRow("frm05", "List1", 1); }},  // Home_Town
                                ClickOn("frm05", "cmdInsFld"),
                                ClickOn("frm05", "cmdNext"),
                                ClickOn("frm06", "cmdNext"),
                                ClickOn("frm07", "cmdDone"),
                            });
    EXPECT_EQ(DoInTheWindow(acts), acts.size());

    // Every record merged: its name and town on the two lines of a label.
    const std::string merged = MergedDocument();
    for (std::size_t i = 1; i < datawalks::kCommaRows.size(); ++i) {
        const std::vector<std::string>& record = datawalks::kCommaRows[i];
        EXPECT_NE(merged.find(record[0]), std::string::npos) << record[0];
        EXPECT_NE(merged.find(record[1], merged.find(record[0])), std::string::npos) << record[1];
    }
}

// Sizes in the toolbar's size box: one chosen from its list with the mouse for the first line,
// one typed into its text for the second (a click into the box selects its text, the typed size
// replaces it, Enter applies it).
TEST_F(WalkByHand, SizesChosenFromTheListAndTypedIntoTheSizeBox) {
    auto editorKeys = [](const std::function<void(QWidget*)>& keys) {
        return Act{"frm06", "TER", 1, [keys] {
                       QWidget* editor = Widget("frm06", "TER", 1);
                       ASSERT_NE(editor, nullptr);
                       keys(editor);
                   }};
    };
    std::vector<Act> acts = TwoLinesOnIdenticalLabels();
    acts.insert(acts.end(),
                {
                    {"frm06", "ActiveBar1", -1, [] { ChooseFromToolList("frm06", "FontSize", "14"); }},
                    editorKeys([](QWidget* editor) {
                        QTest::keyClick(editor, Qt::Key_Down);
                        QTest::keyClick(editor, Qt::Key_Home);
                        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
                    }),
                    {"frm06", "ActiveBar1", -1,
                     [] {
                         ClickTool("frm06", "FontSize");
                         QWidget* bar = Widget("frm06", "ActiveBar1");
                         ASSERT_NE(bar, nullptr);
                         QTest::keyClicks(bar, "18");
                         QTest::keyClick(bar, Qt::Key_Return);
                     }},
                    ClickOn("frm06", "cmdNext"),
                    ClickOn("frm07", "cmdDone"),
                });
    EXPECT_EQ(DoInTheWindow(acts), acts.size());

    // The sheet's 30 labels, the first line in 14 points, the second in 18.
    const std::string rtf = KeptDocument();
    EXPECT_EQ(Count(rtf, "\\fs28 Kelto Pellaren\\par"), 30u);
    EXPECT_EQ(Count(rtf, "\\fs36 12 Harbour Street"), 30u);
}

// The number box of the sets-per-sheet page lies over the start of an option's caption: the
// window shows the box there (its own drawing, the left half inside its frame, clear of the spin
// button at its right end), holding the number the page holds; a point in it is the box's to
// click. Returns that point (pixels of the page's client area).
QPoint ExpectSetsBoxOnTop() {
    forms::Form* page = forms::FindForm("frm13");
    auto* box = page ? page->Find<forms::TextBox>("txtSets") : nullptr;
    QWidget* client = page ? present::ClientOf(*page) : nullptr;
    auto* view = box ? qobject_cast<QLineEdit*>(present::WidgetOf(*box)) : nullptr;
    if (!client || !view) {
        ADD_FAILURE() << "the sets page's box has no window";
        return {};
    }
    EXPECT_FALSE(box->Text().empty());
    EXPECT_EQ(view->text().toStdString(), box->Text());
    const QRect left(3, 3, view->width() / 2 - 3, view->height() - 6);  // its frame aside
    const QPoint corner = view->mapTo(client, QPoint(0, 0));
    const QImage shown = testsupport::GrabClient(*page).copy(left.translated(corner));
    const QImage own = view->grab(left).toImage();
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32) == own.convertToFormat(QImage::Format_RGB32))
        << "the box is not drawn over what it lies on";
    const QPoint middle = corner + left.center();
    QWidget* top = client->childAt(middle);
    EXPECT_TRUE(top == view || view->isAncestorOf(top))
        << "a click there goes to " << (top ? top->metaObject()->className() : "nothing");
    return middle;
}

// Several entries (two, on business cards: at most five sets) and the sets page, where the box
// shows its number whenever the page comes; the person chooses a number of sets and an order,
// clicks into the box where it is drawn, and types 3 over the number there: three sets on the
// sheet.
TEST_F(WalkByHand, TheNumberOfSetsIsSeenAndTypedInItsBox) {
    auto typeEntry = [](int index, const char* text) {
        return Act{"frm12", "TER", index, [=] {
                       QWidget* editor = Widget("frm12", "TER", index);
                       ASSERT_NE(editor, nullptr);
                       QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
                       QTest::keyClicks(editor, text);
                   }};
    };
    auto onSetsPage = [](std::function<void()> look) { return Act{"frm13", "cmdNext", -1, std::move(look)}; };
    const Act showsThree = onSetsPage([] {
        EXPECT_EQ(forms::FindForm("frm13")->Find<forms::TextBox>("txtSets")->Text(), "3");
        ExpectSetsBoxOnTop();
    });
    std::vector<Act> acts = ProductAndMethod("KP-3371", 4);
    acts.insert(acts.end(), {
                                typeEntry(0, "Kilo"),
                                typeEntry(1, "Lima"),
                                ClickOn("frm12", "cmdNext"),
                                // As many as fit at first: the box shows the five, greyed.
                                onSetsPage([] { ExpectSetsBoxOnTop(); }),
                                ClickOn("frm13", "opt", 0),
                                ClickOn("frm13", "optOrder", 0),  // the focus leaves the box
                                {"frm13", "txtSets", -1,
                                 [] {
                                     ASSERT_EQ(forms::ActiveControl()->FullName(), "frm13.optOrder(0)");
                                     const QPoint at = ExpectSetsBoxOnTop();
                                     QWidget* client = present::ClientOf(*forms::FindForm("frm13"));
                                     QWidget* top = client->childAt(at);
                                     ASSERT_NE(top, nullptr);
                                     QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(client, at));
                                 }},
                                {"frm13", "txtSets", -1,
                                 [] {
                                     const forms::Control* focus = forms::ActiveControl();
                                     EXPECT_EQ(focus ? focus->FullName() : "nothing", "frm13.txtSets");
                                     QWidget* box = Widget("frm13", "txtSets");
                                     QTest::keyClick(box, Qt::Key_Backspace);
                                     QTest::keyClicks(box, "3");
                                 }},
                                showsThree,
                                ClickOn("frm13", "cmdBack"),
                                ClickOn("frm12", "cmdNext"),
                                showsThree,
                                ClickOn("frm13", "cmdNext"),
                                ClickOn("frm07", "cmdDone"),
                            });
    EXPECT_EQ(DoInTheWindow(acts), acts.size());

    const std::string rtf = KeptDocument();
    EXPECT_EQ(Count(rtf, "Kilo"), 3u);
    EXPECT_EQ(Count(rtf, "Lima"), 3u);
}

}  // namespace
