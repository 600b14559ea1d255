// Walks replayed with the live window on (Qt's offscreen platform): the bundled walk of
// identical labels, and a table of the walks of tests/*/walks on their machines, between them
// every page and dialog of the wizard. Each form is grabbed as the walk finds it before the
// step that leaves it, written as a PNG into the build's pictures/<road> folder (docs/pages
// holds the README's copies of the identical-labels road), and every control of the form is
// checked to be drawn at its place. Besides: the help window of a page, and the word
// processor's window that the wizard leaves after Finish, with the printing tips beside it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/StartWizard.h"
#include "platform/forms/form.h"
#include "platform/forms/session.h"
#include "platform/operator/script.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/presenter/word_document.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/regstore.h"
#include "platform/word/control.h"
#include "tests/app/walk_support.h"
#include "tests/data/pages/walks_support.h"
#include "tests/design/mergewalks_support.h"
#include "tests/platform/presenter/presenter_test_support.h"

namespace {

// Where a form of the walk is grabbed: before the last action of a run of steps on it (or the
// run's last expectation when it has no action), the state in which the person leaves it.
// Each form once, at its last run.
struct Stop {
    std::string form;
    int line;  // of the step before which it is grabbed
};

std::vector<Stop> Stops(const std::vector<op::Step>& steps) {
    std::vector<Stop> stops;
    for (std::size_t i = 0; i < steps.size();) {
        const op::Step& first = steps[i];
        if (first.form.empty() || first.kind == op::StepKind::Answer ||
            (first.kind == op::StepKind::Expect && first.what != "page" && first.control.empty())) {
            ++i;
            continue;
        }
        std::size_t grab = i, j = i;
        bool action = first.kind == op::StepKind::Action;
        for (; j < steps.size(); ++j) {
            const op::Step& s = steps[j];
            if (s.kind == op::StepKind::Answer) continue;
            if (s.form != first.form) break;
            if (s.kind == op::StepKind::Action) {
                grab = j;
                action = true;
            } else if (!action) {
                grab = j;
            }
        }
        std::erase_if(stops, [&](const Stop& s) { return s.form == first.form; });
        stops.push_back({first.form, steps[grab].line});
        i = j;
    }
    return stops;
}

// What the pages' design allows of their controls' places.
testsupport::DesignedPlaces Design(const forms::Form& form) {
    testsupport::DesignedPlaces design;
    const std::string name = form.Name();
    if (name == "frm13") {
        // The spin button lies in the number's box, beside the option that the box completes.
        design.overlapping = {{"frm13.picSpin", "frm13.txtSets"},
                              {"frm13.opt(0)", "frm13.txtSets"},
                              {"frm13.opt(0)", "frm13.picSpin"}};
    } else if (name == "frm02") {
        design.overlapping = {{"frm02.img", "frm02.picView"}};  // the sheet's sketch on the side
    }
    return design;
}

// The pictures in the editors' text (the bar-code line of the label) are drawn: each line that
// holds one shows bars, dark pixels inside the line (its edges, where cell outlines run, aside).
void ExpectTextPicturesDrawn(const forms::Form& form, const QImage& page) {
    for (forms::Control* c : form.Controls()) {
        auto* editor = dynamic_cast<ter::TerControl*>(c);
        QWidget* view = editor && editor->Visible() ? present::WidgetOf(*editor) : nullptr;
        if (!view) continue;
        const ter::Editor& kit = editor->Kit();
        const double scale = (kit.zoom > 0 ? kit.zoom : 100) / 100.0 / 15;
        const std::vector<ter::LineBox> boxes = kit.Layout();
        const QPoint origin = view->mapTo(present::ClientOf(form), QPoint(1, 1));  // inside the border
        for (int l = 0; l < static_cast<int>(boxes.size()); ++l) {
            bool picture = false;
            for (int i = kit.doc.LineStart(l); i < kit.doc.LineEnd(l); ++i)
                picture |= kit.doc.At(i).c == ter::kPictureChar;
            if (!picture) continue;
            const ter::LineBox& b = boxes[static_cast<std::size_t>(l)];
            const QRect line(origin.x(), origin.y() + static_cast<int>(b.y * scale) + 2, view->width() - 2,
                             static_cast<int>(b.height * scale) - 4);
            int dark = 0;
            for (int y = line.top(); y <= line.bottom(); ++y) {
                for (int x = line.left(); x <= line.right(); ++x)
                    dark += page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 100;
            }
            EXPECT_GT(dark, 20) << c->FullName() << ": the picture of line " << l << " is not drawn";
        }
    }
}

// The sample label page shows its sample as a white label inside its border.
void ExpectSampleLabelWhite(const forms::Form& form, const QImage& page) {
    const forms::Control* sample = form.Name() == "frm09" ? form.FindControl("lblRecord") : nullptr;
    QWidget* view = sample ? present::WidgetOf(*sample) : nullptr;
    if (!view) return;
    const QPoint corner = view->mapTo(present::ClientOf(form), QPoint(view->width() - 3, view->height() - 3));
    EXPECT_EQ(page.pixelColor(corner), QColor(Qt::white)) << "the sample label is not white";
}

// The record editor's field captions stand level with the text in their boxes: the tops of
// their letters on one line.
void ExpectFieldCaptionsLevel(const forms::Form& form, const QImage& page) {
    if (form.Name() != "frm16") return;
    int compared = 0;
    for (int i = 0; form.FindControl("txtFld", i); ++i) {
        QWidget* caption = present::WidgetOf(*form.FindControl("lblFld", i));
        QWidget* box = present::WidgetOf(*form.FindControl("txtFld", i));
        // Rows shown whole; the focused box aside (its caret).
        if (!caption || !box || box->visibleRegion().boundingRect() != box->rect() || box->hasFocus())
            continue;
        const QWidget* client = present::ClientOf(form);
        const QRect words =
            testsupport::InkIn(page, QRect(caption->mapTo(client, QPoint(0, 0)), caption->size()));
        const QRect text =
            testsupport::InkIn(page, QRect(box->mapTo(client, QPoint(3, 3)), box->size() - QSize(6, 6)));
        if (words.isEmpty() || text.isEmpty()) continue;
        EXPECT_NEAR(words.top(), text.top(), 1) << "the caption of field " << i;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

struct Grabbed {
    std::vector<std::string> forms;  // in the order grabbed
    bool ok = false;                 // the walk ran to its end
};

// Replays the script (from the source tree's top) from the program's start, grabbing and
// checking each form at its stop into pictures/<road>.
Grabbed WalkAndGrab(const std::string& script, const std::string& road) {
    Grabbed grabbed;
    const std::string text = testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/" + script);
    const op::ParsedScript parsed = op::ParseScript(rt::FromUtf8(text));
    EXPECT_FALSE(parsed.error);
    if (parsed.error) return grabbed;
    const std::string folder = std::string(KELTO_BINARY_DIR) + "/pictures/" + road;
    std::filesystem::create_directories(folder);
    const std::vector<Stop> stops = Stops(parsed.steps);
    op::WatchSteps([&](const op::Step& step) {
        for (const Stop& stop : stops) {
            if (stop.line != step.line) continue;
            SCOPED_TRACE(road + ": " + stop.form);
            forms::Form* form = forms::FindForm(stop.form);
            ASSERT_NE(form, nullptr);
            grabbed.forms.push_back(stop.form);
            present::ProcessQtEvents();
            const QImage picture = testsupport::GrabClient(*form);
            ASSERT_FALSE(picture.isNull()) << "no window";
            EXPECT_EQ(picture.size(), QSize(static_cast<int>(form->ClientWidthTwips() / 15 + 0.5),
                                            static_cast<int>(form->ClientHeightTwips() / 15 + 0.5)));
            EXPECT_TRUE(picture.save(QString::fromStdString(folder + "/" + stop.form + ".png"), "PNG"));
            // A page shows the side picture. It stands with its bottom 300 twips above the page's
            // outer bottom edge, which lies 390 twips under the client area's: the window cuts its
            // last 90 twips off.
            testsupport::DesignedPlaces design = Design(*form);
            if (const auto* img = dynamic_cast<const forms::Image*>(form->FindControl("img"))) {
                EXPECT_FALSE(img->Picture().Empty());
                design.cutAtTheBottom.push_back(stop.form + ".img");
            }
            EXPECT_GT(testsupport::ExpectControlsDrawnAtTheirPlaces(*form, picture, design), 1);
            testsupport::ExpectControlsShowTheirState(*form, picture);
            testsupport::ExpectControlsInsideTheirContainers(*form);
            testsupport::ExpectToolsWhole(*form);
            ExpectTextPicturesDrawn(*form, picture);
            ExpectSampleLabelWhite(*form, picture);
            ExpectFieldCaptionsLevel(*form, picture);
            testsupport::ExpectButtonRowsApart(*form);
        }
    });
    op::QueueSteps(parsed.steps);
    const forms::SessionResult result = forms::RunSession(kelto::StartWizard);
    op::WatchSteps(nullptr);
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    grabbed.ok = result.ok;
    return grabbed;
}

// The walks' fixtures with the live window on.
template <class Walks>
using Pictures = testsupport::WithLiveWindow<Walks>;

class WalkPictures : public Pictures<walktest::WalkTest> {};

TEST_F(WalkPictures, EveryPageOfTheIdenticalLabelsRoadIsDrawnWithEachControlAtItsPlace) {
    // A first run, as the bundled walk expects: the word processor's macro-security notice
    // comes with the first Finish.
    sys::RegDeleteValue(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level");
    const Grabbed grabbed = WalkAndGrab("install/sessions/identical-labels.txt", "identical-labels");
    ASSERT_TRUE(grabbed.ok);
    EXPECT_EQ(grabbed.forms, std::vector<std::string>({"frm01", "frm02", "frm03", "frm06", "frm07"}));
    EXPECT_EQ(KeptDocuments().size(), 1u);

    // The word processor's window shows the label document the wizard made: the sheet's 30
    // labels as cells of its table (gaps between the columns and rows as cells of their own),
    // each with the text, 2-3/4" apart across and 1" down.
    present::Sync();
    const present::DocumentSheets* sheets = present::WordProcessorSheets();
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(sheets->SheetCount(), 1);
    std::vector<QRectF> labels;
    for (const auto& cell : sheets->Cells()) {
        if (cell.text.empty()) continue;
        labels.push_back(cell.rect);
        EXPECT_EQ(cell.text, "Kelto Pellaren\r\n12 Harbour Street");
    }
    ASSERT_EQ(labels.size(), 30u);
    EXPECT_NEAR(labels[1].left() - labels[0].left(), 2.75 * 96, 0.5);
    EXPECT_NEAR(labels[3].top() - labels[0].top(), 96, 0.5);
    EXPECT_NEAR(labels[29].top() - labels[0].top(), 9 * 96, 0.5);
}

// The steps of the bundled walk, the lines that the keep function refuses left out.
std::vector<op::Step> BundledWalk(const std::function<bool(const op::Step&)>& keep) {
    const std::string text =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/sessions/identical-labels.txt");
    const op::ParsedScript script = op::ParseScript(rt::FromUtf8(text));
    EXPECT_FALSE(script.error);
    std::vector<op::Step> steps;
    for (const op::Step& step : script.steps) {
        if (keep(step)) steps.push_back(step);
    }
    return steps;
}

void SavePicture(const QImage& picture, const std::string& road, const std::string& name) {
    const std::string folder = std::string(KELTO_BINARY_DIR) + "/pictures/" + road;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture.save(QString::fromStdString(folder + "/" + name + ".png"), "PNG")) << name;
}

// The help window's text, "" without it.
QString HelpText() {
    QWidget* help = present::HelpViewerWindow();
    auto* text = help ? help->findChild<QTextBrowser*>() : nullptr;
    return text ? text->toPlainText() : QString();
}

// Help and F1 on the creation method page open its topic in the help window, which is grabbed
// (pictures/identical-labels/help-frm03.png).
TEST_F(WalkPictures, HelpAndF1OpenThePagesTopicInTheHelpWindow) {
    bool reached = false;
    std::vector<op::Step> steps = BundledWalk([&reached](const op::Step& step) {
        reached = reached || step.source.rfind("click frm03.cmdNext", 0) == 0;
        return !reached;
    });
    const op::ParsedScript help = op::ParseScript("click frm03.cmdHelp\n");
    ASSERT_FALSE(help.error);
    steps.insert(steps.end(), help.steps.begin(), help.steps.end());
    op::QueueSteps(steps);
    const forms::SessionResult result = forms::RunSession(kelto::StartWizard);
    ASSERT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    present::Sync();
    QWidget* window = present::HelpViewerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Kelto Wizard Help");
    EXPECT_TRUE(HelpText().startsWith("How to make your labels")) << HelpText().toStdString();
    present::ProcessQtEvents();
    SavePicture(window->grab().toImage(), "identical-labels", "help-frm03");

    // The person closes help; F1 opens the page's topic again.
    window->close();
    forms::SettleEvents();
    present::Sync();
    ASSERT_EQ(present::HelpViewerWindow(), nullptr);
    forms::UserType("{F1}");
    present::Sync();
    ASSERT_NE(present::HelpViewerWindow(), nullptr);
    EXPECT_TRUE(HelpText().startsWith("How to make your labels"));
}

// After Finish in the live window the word processor outlives the wizard: its window keeps the
// label document, the product's printing tips beside it, until the person closes it; it then
// asks to save the document, and Yes opens the Save As dialog in the documents folder with the
// document's name. The word processor's window, the tips, the question and the dialog are
// grabbed (pictures/identical-labels/after-finish-*.png).
TEST_F(WalkPictures, AfterFinishTheWordProcessorKeepsTheSheetUntilThePersonClosesIt) {
    sys::RegDeleteValue(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level");
    op::QueueSteps(
        BundledWalk([](const op::Step& step) { return step.source != "untick frm07.chkShowHelp"; }));
    word::OutliveTheProcess(true);
    const forms::SessionResult result = forms::RunSession(kelto::StartWizard);
    ASSERT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    ASSERT_TRUE(result.ended);
    EXPECT_TRUE(KeptDocuments().empty());  // nothing saved behind the person's back
    ASSERT_TRUE(word::WordRunning());

    const std::string road = "identical-labels";
    const QString documents =
        QDir(QString::fromStdString(sys::ResolvePath(word::DocumentsFolder()))).absolutePath();
    present::UseInteractiveOperator();
    int stage = 0;
    QString documentName, question, offered;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (stage == 0) {
            QWidget* word = present::WordProcessorWindow();
            if (!word || !word->isVisible()) return;
            ++stage;
            documentName = word->windowTitle();
            // The sheet of 30 labels, the product's printing tips beside it.
            const present::DocumentSheets* sheets = present::WordProcessorSheets();
            EXPECT_TRUE(sheets && sheets->Cells().size() >= 30u);
            EXPECT_TRUE(HelpText().startsWith("Printing tips: address labels, 30 per sheet"))
                << HelpText().toStdString();
            QWidget* help = present::HelpViewerWindow();
            EXPECT_TRUE(help && help->isVisible() && (help->windowFlags() & Qt::WindowStaysOnTopHint));
            EXPECT_TRUE(help && !help->geometry().contains(word->geometry().center()));
            SavePicture(word->grab().toImage(), road, "after-finish-word");
            if (help) SavePicture(help->grab().toImage(), road, "after-finish-tips");
            word->close();
        } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                   box && stage == 1) {
            ++stage;
            question = box->text();
            SavePicture(box->grab().toImage(), road, "after-finish-question");
            box->button(QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                   dialog && dialog->isVisible() && stage == 2) {
            ++stage;
            offered = dialog->selectedFiles().value(0);
            SavePicture(dialog->grab().toImage(), road, "after-finish-save-as");
            static_cast<QDialog*>(dialog)->accept();  // its Save button
        }
    });
    timer.start(5);
    present::OutlastTheProgram();
    timer.stop();

    EXPECT_EQ(stage, 3);
    EXPECT_FALSE(word::WordRunning());
    EXPECT_TRUE(documentName.startsWith("Microsoft Word - ")) << documentName.toStdString();
    const QString name = documentName.mid(QString("Microsoft Word - ").size());
    EXPECT_EQ(question, "Do you want to save the changes you made to " + name + "?");
    EXPECT_EQ(offered, documents + "/" + name + ".rtf");
    const std::vector<std::string> kept = KeptDocuments();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(QString::fromStdString(kept[0]), offered);
    EXPECT_NE(testsupport::ReadHostFile(kept[0]).find("12 Harbour Street"), std::string::npos);
    EXPECT_EQ(word::SavedDocuments().size(), 1u);
}

// A road of the table: its walk (from the source tree's top) and the forms it must grab, besides
// the welcome, product and finish pages that every road passes.
struct Road {
    const char* name;
    const char* script;
    std::vector<std::string> forms;
};
void PrintTo(const Road& r, std::ostream* out) { *out << r.name; }
std::string RoadName(const testing::TestParamInfo<Road>& info) {
    std::string name = info.param.name;
    std::erase(name, '-');
    return name;
}

// The file dialogs of the walk, asked again of the person through the live window: each is
// grabbed as it comes up (pictures/<road>/<kind>-<n>.png) and closed. It shows the machine's
// drives and the program's filters, and starts in a folder that is there.
void GrabFileDialogs(const std::string& road) {
    int n = 0;
    const std::vector<op::Shown> history = op::History();
    for (const op::Shown& question : history) {
        if (question.kind != "FileOpen" && question.kind != "FileSave") continue;
        SCOPED_TRACE(road + ": " + question.kind + " " + question.title);
        QImage picture;
        QStringList drives, filters;
        QString folder;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            timer.stop();
            picture = dialog->grab().toImage();
            for (const QUrl& url : dialog->sidebarUrls()) drives << url.toLocalFile();
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            dialog->reject();
        });
        timer.start(5);
        const op::Answer answer = present::AskPerson(question);
        EXPECT_EQ(answer.result, forms::vbCancel);
        ASSERT_FALSE(picture.isNull()) << "no dialog came up";
        EXPECT_TRUE(
            picture.save(QString::fromStdString(std::string(KELTO_BINARY_DIR) + "/pictures/" + road + "/" +
                                                question.kind + "-" + std::to_string(++n) + ".png"),
                         "PNG"));
        auto host = [](const char* path) {
            return QDir(QString::fromStdString(sys::ResolvePath(path))).absolutePath();
        };
        EXPECT_EQ(drives, QStringList({host("C:\\"), host("Z:\\")}));
        EXPECT_FALSE(filters.isEmpty());
        EXPECT_TRUE(!folder.isEmpty() && QDir(folder).exists()) << folder.toStdString();
    }
    EXPECT_GT(n, 0);
}

template <class Walks>
class RoadPictures : public Pictures<Walks>, public testing::WithParamInterface<Road> {
protected:
    void WalkTheRoad() {
        const Road& road = GetParam();
        const Grabbed grabbed = WalkAndGrab(road.script, road.name);
        for (const std::string& form : road.forms)
            EXPECT_NE(std::find(grabbed.forms.begin(), grabbed.forms.end(), form), grabbed.forms.end())
                << form << " not grabbed";
    }
};

// The roads on the installed machine alone.
using PlainRoads = RoadPictures<walktest::WalkTest>;
TEST_P(PlainRoads, EachFormIsDrawnWithEveryControlAtItsPlace) { WalkTheRoad(); }
INSTANTIATE_TEST_SUITE_P(
    Walks, PlainRoads,
    testing::Values(Road{"questions", "tests/app/walks/questions.txt", {"frm18", "frm06"}},
                    Road{"feed", "tests/app/walks/feed.txt", {"frm14"}},
                    Road{"many-labels", "tests/design/walks/folder_labels.txt", {"frm10"}},
                    Road{"many-entries", "tests/design/walks/sets_fit.txt", {"frm12", "frm13"}}),
    RoadName);

// The roads through the address data, over the files people bring in C:\Data.
using DataRoads = RoadPictures<datawalks::DataWalkTest>;
TEST_P(DataRoads, EachFormIsDrawnWithEveryControlAtItsPlace) {
    WalkTheRoad();
    GrabFileDialogs(GetParam().name);
}
INSTANTIATE_TEST_SUITE_P(
    Walks, DataRoads,
    testing::Values(Road{"back",
                         "tests/data/pages/walks/back.txt",
                         {"frm04", "frmUseAB", "frmSelTable", "frm16", "frmFind", "frm05", "frm08", "frm09"}},
                    Road{"comma-preview", "tests/data/pages/walks/comma_preview.txt", {"frm05", "frmMsg"}}),
    RoadName);

// The roads that merge addresses with a POSTNET bar code.
using MergeRoads = RoadPictures<mergewalks::MergeWalkTest>;
TEST_P(MergeRoads, EachFormIsDrawnWithEveryControlAtItsPlace) { WalkTheRoad(); }
INSTANTIATE_TEST_SUITE_P(Walks, MergeRoads,
                         testing::Values(Road{"postnet",
                                              "tests/design/walks/merge_list_yes.txt",
                                              {"frm04", "frm09", "frm15", "frm06"}}),
                         RoadName);

// The label editor's pop-up menu, through the window: a right click into the editor shows the
// page's edit menu at the pointer, and the item chosen there runs its command on the editor.
TEST_F(WalkPictures, TheLabelEditorsPopupMenuShowsAndItsItemsRunTheirCommands) {
    const std::string text =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/sessions/identical-labels.txt");
    const op::ParsedScript script = op::ParseScript(rt::FromUtf8(text));
    ASSERT_FALSE(script.error);
    std::size_t leave = 0;  // the label's text typed, before Next
    while (leave < script.steps.size() && script.steps[leave].source != "click frm06.cmdNext") ++leave;
    ASSERT_LT(leave, script.steps.size());
    op::QueueSteps(std::vector<op::Step>(script.steps.begin(), script.steps.begin() + leave));
    const forms::SessionResult result = forms::RunSession(kelto::StartWizard);
    ASSERT_TRUE(result.ok) << rt::ToUtf8(result.Describe());

    forms::Form* page = forms::FindForm("frm06");
    ASSERT_NE(page, nullptr);
    auto* editor = dynamic_cast<ter::TerControl*>(page->FindControl("TER", 1));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Kit().SelectedText(), "");
    present::Sync();
    QWidget* view = present::WidgetOf(*editor);
    ASSERT_NE(view, nullptr);

    present::UseInteractiveOperator();
    QStringList items;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [&items, timer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions()) items << (a->isSeparator() ? "-" : a->text());
        menu->setActiveAction(menu->actions().last());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    timer->start(5);
    testsupport::QtClick(view, view->rect().center(), Qt::RightButton);
    forms::SettleEvents();
    EXPECT_EQ(items, QStringList({"Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"}));
    EXPECT_EQ(editor->Kit().SelectedText(), "Kelto Pellaren\r\n12 Harbour Street");
}

// The drop-down list of a box of a page's toolbar, opened with a click on the box's arrow where
// the toolbar draws it, grabbed (pictures/<road>/<page>-list-<box>.png) and left with Esc. Each
// row in view shows its item: text drawn in the row, with room for the whole item.
void ExpectToolListShowsItsItems(const forms::Form& form, const std::string& tool, const std::string& road) {
    SCOPED_TRACE(form.Name() + " " + tool);
    forms::Control* bar = form.FindControl("ActiveBar1");
    QWidget* view = bar ? present::WidgetOf(*bar) : nullptr;
    ASSERT_NE(view, nullptr);
    QRect place;
    for (const present::ShownTool& t : present::ShownTools(*bar)) {
        if (t.name == tool) place = t.place;
    }
    ASSERT_FALSE(place.isEmpty());
    int rows = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
        if (!list || !list->isVisible()) return;
        timer.stop();
        const QImage picture = list->grab().toImage();
        SavePicture(picture, road, form.Name() + "-list-" + tool);
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        for (int i = 0; i < list->count(); ++i) {
            // The row as far as the list shows it; rows not wholly in view aside.
            const QRect whole = list->visualItemRect(list->item(i));
            const QRect row = whole & list->viewport()->rect();
            if (row.height() < whole.height()) continue;
            ++rows;
            const QString item = list->item(i)->text();
            EXPECT_LE(list->fontMetrics().horizontalAdvance(item), row.width() - 2 * margin)
                << "the item \"" << item.toStdString() << "\" is cut";
            // Text pixels: those that stand out from the row's own background.
            const QRect inPicture(list->viewport()->mapTo(list, row.topLeft()), row.size());
            const QRgb back = picture.pixel(inPicture.topLeft() + QPoint(1, 1));
            auto apart = [back](QRgb c) {
                return std::max({std::abs(qRed(c) - qRed(back)), std::abs(qGreen(c) - qGreen(back)),
                                 std::abs(qBlue(c) - qBlue(back))}) > 100;
            };
            int text = 0;
            for (int y = inPicture.top(); y <= inPicture.bottom(); ++y) {
                for (int x = inPicture.left(); x <= inPicture.right(); ++x)
                    text += apart(picture.pixel(x, y));
            }
            EXPECT_GT(text, 5) << "the item \"" << item.toStdString() << "\" is not drawn";
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(list, &escape);
    });
    timer.start(5);
    testsupport::QtClick(view, QPoint(place.right() - 4, place.center().y()));
    forms::SettleEvents();
    EXPECT_GT(rows, 3);
}

// On the one-label page each box of the toolbar (face, size, zoom) drops down a list that
// shows its items whole, the zoom's fit entry among them.
TEST_F(WalkPictures, TheToolbarsListsShowTheirItemsWhole) {
    op::QueueSteps(BundledWalk([reached = false](const op::Step& step) mutable {
        reached = reached || step.source == "click frm06.cmdNext";
        return !reached;
    }));
    const forms::SessionResult result = forms::RunSession(kelto::StartWizard);
    ASSERT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    forms::Form* page = forms::FindForm("frm06");
    ASSERT_NE(page, nullptr);
    present::Sync();
    present::UseInteractiveOperator();
    for (const char* tool : {"FontName", "FontSize", "Zoom"})
        ExpectToolListShowsItsItems(*page, tool, "identical-labels");
}

}  // namespace
