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
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/StartWizard.h"
#include "design/modActBar.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "pages/PageFlow.h"
#include "pages/PageProtocol.h"
#include "platform/forms/form.h"
#include "platform/forms/session.h"
#include "platform/operator/script.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/presenter/word_document.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "platform/word/control.h"
#include "tests/app/walk_support.h"
#include "tests/data/pages/walks_support.h"
#include "tests/design/mergewalks_support.h"
#include "tests/platform/presenter/presenter_test_support.h"
#include "tests/support/reset_all.h"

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

// One laid-out line of an editor on the form: its characters, and its place in the page's
// picture (the editor's width inside its border, its text scrolled as the window shows it).
struct EditorLine {
    const ter::TerControl* editor;
    int index;
    std::string chars;
    QRect place;
    bool plain;  // text of its own, not in a label's cell (which the view draws on its sheet),
                 // and shown whole
};

std::vector<EditorLine> EditorLines(const forms::Form& form) {
    std::vector<EditorLine> lines;
    for (forms::Control* c : form.Controls()) {
        auto* editor = dynamic_cast<ter::TerControl*>(c);
        QWidget* view = editor && editor->Visible() ? present::WidgetOf(*editor) : nullptr;
        if (!view) continue;
        const ter::Editor& kit = editor->Kit();
        const double scale = (kit.zoom > 0 ? kit.zoom : 100) / 100.0 / 15;
        const std::vector<ter::LineBox> boxes = kit.Layout();
        const int scrolled = kit.ScrollPixels();
        const QRect inside(view->mapTo(present::ClientOf(form), QPoint(1, 1)), view->size() - QSize(2, 2));
        const QRect shown(
            view->mapTo(present::ClientOf(form), view->visibleRegion().boundingRect().topLeft()),
            view->visibleRegion().boundingRect().size());
        for (int l = 0; l < static_cast<int>(boxes.size()); ++l) {
            std::string chars;
            for (int i = kit.doc.LineStart(l); i < kit.doc.LineEnd(l); ++i) chars += kit.doc.At(i).c;
            const ter::LineBox& b = boxes[static_cast<std::size_t>(l)];
            const QRect place(inside.x(), inside.y() + static_cast<int>(b.y * scale) - scrolled,
                              inside.width(), static_cast<int>(b.height * scale));
            const bool plain =
                kit.doc.TableAt(kit.doc.LineStart(l)) < 0 && inside.contains(place) && shown.contains(place);
            lines.push_back({editor, l, chars, place, plain});
        }
    }
    return lines;
}

// The pictures in the editors' text (the bar-code line of the label) are drawn: each line that
// holds one shows bars, dark pixels inside the line (its edges, where cell outlines run, aside).
void ExpectTextPicturesDrawn(const forms::Form& form, const QImage& page) {
    for (const EditorLine& line : EditorLines(form)) {
        if (line.chars.find(ter::kPictureChar) == std::string::npos) continue;
        const QRect bars = line.place.adjusted(0, 2, 0, -2);
        int dark = 0;
        for (int y = bars.top(); y <= bars.bottom(); ++y) {
            for (int x = bars.left(); x <= bars.right(); ++x)
                dark += page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 100;
        }
        EXPECT_GT(dark, 20) << line.editor->FullName() << ": the picture of line " << line.index
                            << " is not drawn";
    }
}

// The editors' text stands in a size a person can read: each plain line that holds letters or
// digits shows ink at least 4 pixels high (text of a size the window cannot draw came out one
// pixel high).
void ExpectEditorTextReadable(const forms::Form& form, const QImage& page) {
    for (const EditorLine& line : EditorLines(form)) {
        const bool words = std::any_of(line.chars.begin(), line.chars.end(),
                                       [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
        if (!words || !line.plain) continue;
        EXPECT_GE(testsupport::InkIn(page, line.place).height(), 4)
            << line.editor->FullName() << ": the text of line " << line.index << " is not readable";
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

// Where the focus stands when each page and dialog comes up: on the control its design names,
// else on the one a person starts with (the label's editor, the name box, the list to choose
// from, Next where the page only asks to go on), never on Help. The product page, loaded once,
// comes up first with the focus in the type-ahead box of its stored order (the order's option
// is chosen then), and on Next afterwards.
struct FocusPlace {
    const char* first;
    const char* again = nullptr;  // when not the same
};
const std::map<std::string, FocusPlace> kFocusOnActivation = {
    {"frm01", {"cmdNext"}},   {"frm02", {"Text1(0)", "cmdNext"}},
    {"frm18", {"cmdNext"}},   {"frm03", {"cmdNext"}},
    {"frm14", {"cmdNext"}},   {"frm04", {"List1"}},
    {"frmUseAB", {"List1"}},  {"frmSelTable", {"List1"}},
    {"frm08", {"txtFile"}},   {"frm16", {"txtFld(0)"}},
    {"frmFind", {"txtFind"}}, {"frm05", {"List1"}},
    {"frm09", {"cmdNext"}},   {"frm15", {"cbo(0)"}},
    {"frm06", {"TER(1)"}},    {"frm10", {"TER(1)"}},
    {"frm12", {"TER(0)"}},    {"frm13", {"cmdNext"}},
    {"frm07", {"cmdDone"}},   {"frmMsg", {"cmd(0)"}},
};

// Checks the focus of each form as the walk finds it each time it has become the active form.
class FocusOnActivation {
public:
    void Look(const op::Step& step) {
        forms::Form* form = forms::ActiveForm();
        if (!form || form->Name() == active_) return;
        active_ = form->Name();
        const auto place = kFocusOnActivation.find(active_);
        if (place == kFocusOnActivation.end()) {
            ADD_FAILURE() << active_ << " came up: where its focus belongs is not known";
            return;
        }
        const bool again = !seen_.insert(active_).second;
        const char* expected = again && place->second.again ? place->second.again : place->second.first;
        const forms::Control* focus = forms::ActiveControl();
        EXPECT_EQ(focus ? focus->FullName() : "nothing", active_ + "." + expected)
            << "the focus when " << active_ << " came up, before line " << step.line << ": " << step.source;
    }

private:
    std::string active_;
    std::set<std::string> seen_;
};

// Replays the script's text (UTF-8) from the program's start, grabbing and checking each form at
// its stop into pictures/<road>.
Grabbed WalkTextAndGrab(const std::string& text, const std::string& road) {
    Grabbed grabbed;
    const op::ParsedScript parsed = op::ParseScript(rt::FromUtf8(text));
    EXPECT_FALSE(parsed.error);
    if (parsed.error) return grabbed;
    const std::string folder = std::string(KELTO_BINARY_DIR) + "/pictures/" + road;
    std::filesystem::create_directories(folder);
    const std::vector<Stop> stops = Stops(parsed.steps);
    FocusOnActivation focus;
    op::WatchSteps([&](const op::Step& step) {
        focus.Look(step);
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
            ExpectEditorTextReadable(*form, picture);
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

// The same for a script file, from the source tree's top.
Grabbed WalkAndGrab(const std::string& script, const std::string& road) {
    return WalkTextAndGrab(testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/" + script), road);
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

// The bundled walk up to the first step that begins with stop, which is left out with the rest.
std::vector<op::Step> BundledWalkUpTo(const std::string& stop) {
    bool reached = false;
    return BundledWalk([&reached, &stop](const op::Step& step) {
        reached = reached || step.source.rfind(stop, 0) == 0;
        return !reached;
    });
}

// The bundled walk up to stop, run in the wizard, and the page it leaves open in the window;
// nullptr, the test failed, when the walk fails or the page is not there.
forms::Form* WalkBundledUpTo(const std::string& stop, const char* page) {
    op::QueueSteps(BundledWalkUpTo(stop));
    const forms::SessionResult result = forms::RunSession(kelto::StartWizard);
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    forms::Form* form = result.ok ? forms::FindForm(page) : nullptr;
    EXPECT_NE(form, nullptr) << page;
    present::Sync();
    return form;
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

// The printing tips stay beside the word processor's dialogs, not on top of them.
void ExpectHelpBelowTheDialog() {
    QWidget* help = present::HelpViewerWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Help and F1 on the creation method page open its topic in the help window, which is grabbed
// (pictures/identical-labels/help-frm03.png).
TEST_F(WalkPictures, HelpAndF1OpenThePagesTopicInTheHelpWindow) {
    std::vector<op::Step> steps = BundledWalkUpTo("click frm03.cmdNext");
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
// document's name; the question and the dialog stand above the tips. The word processor's
// window, the tips, the question and the dialog are grabbed
// (pictures/identical-labels/after-finish-*.png).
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
            ExpectHelpBelowTheDialog();
            SavePicture(box->grab().toImage(), road, "after-finish-question");
            box->button(QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                   dialog && dialog->isVisible() && stage == 2) {
            ++stage;
            offered = dialog->selectedFiles().value(0);
            ExpectHelpBelowTheDialog();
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
                    Road{"many-entries", "tests/design/walks/sets_fit.txt", {"frm12", "frm13"}},
                    Road{"tent-cards", "tests/app/walks/tent_cards.txt", {"frm18", "frm10"}},
                    Road{"note-cards", "tests/app/walks/note_cards.txt", {"frm18", "frm06"}},
                    Road{"tab-dividers", "tests/app/walks/tab_dividers.txt", {"frm18", "frm12"}}),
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

// A later run on the same machine brings back the field layout of the run before, and its first
// showing of the field layout page shows it (pictures/layout-again/frm05.png).
using DataPictures = Pictures<datawalks::DataWalkTest>;
TEST_F(DataPictures, TheFieldLayoutPageShowsTheLayoutOfTheRunBefore) {
    const std::string toLayout =
        "expect page frm01\nclick frm01.cmdNext\nchoose frm02.List1 \"KP-1030\"\nclick frm02.cmdNext\n"
        "click frm03.opt(0)\nclick frm03.cmdNext\nexpect page frm04\nclick frm04.cmdOpen\n"
        "file \"C:\\Data\\people.csv\"\nclick frm04.cmdNext\nexpect page frm05\n";
    const std::string quit = ".cmdCancel\nanswer Yes \"Do you want to quit\"\nexpect ended\n";
    ASSERT_TRUE(WalkTextAndGrab(toLayout +
                                    "choose frm05.List1 \"Name\"\nclick frm05.cmdInsFld\nclick frm05.cmdNL\n"
                                    "choose frm05.List1 \"Home_Town\"\nclick frm05.cmdInsFld\n"
                                    "click frm05.cmdNext\nexpect page frm06\nclick frm06" +
                                    quit,
                                "layout-first-run")
                    .ok);
    // A new process on the same machine: the program's state forgotten, the machine read anew.
    present::Stop();
    kelto::ResetAllState();
    forms::ResetFormsState();
    sys::MachineClose();
    testsupport::OpenMachineWithWord(prefix(), 0.05);
    present::Start();
    ASSERT_TRUE(WalkTextAndGrab(toLayout + "click frm05" + quit, "layout-again").ok);
}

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

// A long name tag typed into the label's editor in the window, line after line past the
// editor's last visible line: the editor scrolls with the caret, so the line being typed shows
// in the editor, readable, the caret in it (pictures/identical-labels/frm06-long-name-tag.png).
// The label keeps every line typed.
TEST_F(WalkPictures, ALongNameTagTypedPastTheEditorsLastLineStaysInView) {
    forms::Form* page = WalkBundledUpTo("click frm06.cmdNext", "frm06");
    ASSERT_NE(page, nullptr);
    auto* editor = dynamic_cast<ter::TerControl*>(page->FindControl("TER", 1));
    ASSERT_NE(editor, nullptr);
    QWidget* view = present::WidgetOf(*editor);
    ASSERT_NE(view, nullptr);
    const QStringList more = {"Harbour Master", "North Quay Office", "Kelto Bay", "Second Floor", "Room 4"};
    for (const QString& line : more) {
        testsupport::QtKey(view, Qt::Key_Return, QStringLiteral("\r"));
        for (const QChar ch : line) testsupport::QtKey(view, 0, ch);
        forms::SettleEvents();
    }
    const QImage picture = testsupport::GrabClient(*page);
    SavePicture(picture, "identical-labels", "frm06-long-name-tag");
    const ter::Editor& kit = editor->Kit();
    EXPECT_GT(kit.FirstShownLine(), 0);
    const int caretLine = kit.doc.LineOf(kit.Caret());
    EXPECT_EQ(caretLine, 6);
    bool seen = false;
    for (const EditorLine& line : EditorLines(*page)) {
        if (line.editor != editor || line.index != caretLine) continue;
        seen = true;
        EXPECT_EQ(line.chars, "Room 4");
        const QRect inside(view->mapTo(present::ClientOf(*page), QPoint(1, 1)), view->size() - QSize(2, 2));
        EXPECT_TRUE(inside.contains(line.place)) << "the caret's line lies outside the editor";
        EXPECT_GE(testsupport::InkIn(picture, line.place).height(), 4);
    }
    EXPECT_TRUE(seen);
    std::string text;
    ASSERT_TRUE(editor->ScriptText(text));
    EXPECT_EQ(text,
              "Kelto Pellaren\r\n12 Harbour Street\r\nHarbour Master\r\nNorth Quay Office\r\nKelto "
              "Bay\r\nSecond Floor\r\nRoom 4");
}

// Where the page's toolbar shows the tool, in its view (empty when it has no toolbar or tool).
QRect ToolPlace(const forms::Form& form, const std::string& tool, QWidget*& view) {
    forms::Control* bar = form.FindControl("ActiveBar1");
    view = bar ? present::WidgetOf(*bar) : nullptr;
    if (!view) return {};
    for (const present::ShownTool& t : present::ShownTools(*bar)) {
        if (t.name == tool) return t.place;
    }
    return {};
}

// The drop-down list of a box of a page's toolbar, opened with a click on the box's arrow where
// the toolbar draws it, grabbed (pictures/<road>/<page>-list-<box>.png) and left with Esc. Each
// row in view shows its item: text drawn in the row, with room for the whole item.
void ExpectToolListShowsItsItems(const forms::Form& form, const std::string& tool, const std::string& road) {
    SCOPED_TRACE(form.Name() + " " + tool);
    QWidget* view = nullptr;
    const QRect place = ToolPlace(form, tool, view);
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
// The colour tool's pop-up band, opened by its arrow as a person opens it, grabbed
// (pictures/<road>/<page>-band-Color.png) and left with Esc: each colour shows a swatch of its
// colour and a caption.
void ExpectColourBandShowsItsColours(const forms::Form& form, const std::string& road) {
    QWidget* view = nullptr;
    const QRect place = ToolPlace(form, "Color", view);
    ASSERT_FALSE(place.isEmpty());
    int colours = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        timer.stop();
        SavePicture(menu->grab().toImage(), road, form.Name() + "-band-Color");
        for (QAction* a : menu->actions()) {
            const std::string tool = a->data().toString().toStdString();
            SCOPED_TRACE(tool);
            ++colours;
            if (tool != "Black") {
                EXPECT_NE(a->text().toStdString(), tool) << "no caption";
            }
            const QImage swatch = a->icon().pixmap(16, 16).toImage();
            ASSERT_FALSE(swatch.isNull()) << "no swatch";
            const std::int32_t rgb = kelto::ColourByName(tool);
            EXPECT_EQ(swatch.pixelColor(8, 8), QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(menu, &escape);
    });
    timer.start(5);
    testsupport::QtClick(view, QPoint(place.right() - 3, place.center().y()));
    forms::SettleEvents();
    EXPECT_EQ(colours, 15);
}

TEST_F(WalkPictures, TheToolbarsListsShowTheirItemsWhole) {
    forms::Form* page = WalkBundledUpTo("click frm06.cmdNext", "frm06");
    ASSERT_NE(page, nullptr);
    present::UseInteractiveOperator();
    for (const char* tool : {"FontName", "FontSize", "Zoom"})
        ExpectToolListShowsItsItems(*page, tool, "identical-labels");
    ExpectColourBandShowsItsColours(*page, "identical-labels");
}

}  // namespace

// ---- Every product in the window ----

// The checks of a form as it is drawn now: every control at its place and whole on the page,
// its caption fitting, the toolbar's tools whole. A form that fails is kept as
// pictures/every-product/<name>.png to be looked at.
void ExpectFormWhole(const forms::Form& form, const std::string& name) {
    present::ProcessQtEvents();
    const QImage picture = testsupport::GrabClient(form);
    ASSERT_FALSE(picture.isNull()) << "no window";
    const bool failedBefore = testing::Test::HasFailure();
    testsupport::DesignedPlaces design = Design(form);
    design.cutAtTheBottom.push_back(form.Name() + ".img");
    testsupport::ExpectControlsDrawnAtTheirPlaces(form, picture, design);
    testsupport::ExpectControlsInsideTheirContainers(form);
    testsupport::ExpectToolsWhole(form);
    testsupport::ExpectButtonRowsApart(form);
    if (!failedBefore && testing::Test::HasFailure()) SavePicture(picture, "every-product", name);
}

// The product page's sheet stays in the side column, over the side picture's own sheet: beside
// the product's picture the column shows only the side picture's ground, none of its white
// paper or its yellow label.
void ExpectProductPictureInItsPanel(const forms::Form& page) {
    present::ProcessQtEvents();
    const QImage picture = testsupport::GrabClient(page);
    QWidget* side = present::WidgetOf(*page.FindControl("img"));
    QWidget* sheet = present::WidgetOf(*page.FindControl("picView"));
    ASSERT_TRUE(side && sheet);
    const QWidget* client = present::ClientOf(page);
    const QRect column(side->mapTo(client, QPoint(0, 0)), side->size());
    const QRect drawn(sheet->mapTo(client, QPoint(0, 0)), sheet->size());
    EXPECT_TRUE(column.contains(drawn))
        << "the sheet's picture at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
        << drawn.height() << " leaves the side column";
    int shown = 0;
    for (int y = column.top(); y <= column.bottom() && y < picture.height(); ++y) {
        for (int x = column.left(); x <= column.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            shown += !drawn.contains(x, y) && (c == QColor(Qt::white) || c == QColor(255, 236, 150));
        }
    }
    EXPECT_EQ(shown, 0) << "the side picture's sheet shows beside the product's picture";
}

// A label page shown for the current layout (gLayout and the answers as the test set them),
// checked, and left as its Next leaves it.
void ExpectLabelPageWhole(kelto::PageId id, int path, const std::string& name) {
    kelto::gWizPath = path;
    kelto::ShowPage(id);
    forms::Form* page = forms::FindForm(kelto::PageName(id));
    ASSERT_NE(page, nullptr);
    forms::SettleEvents();
    ExpectFormWhole(*page, name);
    kelto::gPageChange = true;
    page->Unload();
}

// Every product of both sets (install/products): chosen on the product page, its sheet's picture
// stays in its panel; shown on the many-labels page and on the one-label page, as it stands and
// as each answer of its questions leaves it (turned, the grid twice, with a return address),
// nothing of either page is cut or outside the window.
TEST_F(WalkPictures, EveryProductShowsWholeOnTheProductPageAndBothLabelPages) {
    // Not the person's first run (which imports the registry defaults), on an installation that
    // offers both product sets.
    ASSERT_TRUE(sys::RegImportFile("C:\\Program Files\\Kelto\\KeltoWiz.reg"));
    sys::RegSetText(sys::HKEY_CURRENT_USER, kelto::SettingsKey + "Products", "", "DUAL");
    sys::RegSetText(sys::HKEY_CURRENT_USER, kelto::SettingsKey + "DataPath", "", "C:\\Kelto\\");
    testsupport::WriteMachineFile("C:\\Kelto\\Kelto.dot", "");
    const op::ParsedScript start = op::ParseScript("click frm01.cmdNext\n");
    ASSERT_FALSE(start.error);
    op::QueueSteps(start.steps);
    ASSERT_TRUE(forms::RunSession(kelto::StartWizard).ok);
    forms::Form* products = forms::FindForm("frm02");
    ASSERT_NE(products, nullptr);
    auto Do = [](const std::string& line) {
        const forms::SessionResult result = forms::RunSessionScript(line, nullptr);
        ASSERT_TRUE(result.ok) << line << ": " << rt::ToUtf8(result.Describe());
    };
    int shown = 0;
    for (const char* set : {"0", "1"}) {
        Do(std::string("click frm02.optProductDB(") + set + ")");
        const auto* list = dynamic_cast<const forms::ListBox*>(products->FindControl("List1"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->ListCount(); ++i) {
            Do("choose frm02.List1 " + std::to_string(i));
            const std::string code = kelto::TrimFixed(kelto::gLayout.Code);
            SCOPED_TRACE(code);
            ExpectProductPictureInItsPanel(*products);
            ExpectFormWhole(*products, code + "-frm02");
            const kelto::LabelLayout stored = kelto::gLayout;
            kelto::LabelLayout turned = stored;
            kelto::ConvertProductLayout(turned);
            const bool turns = (stored.QuestionBits & (kelto::kAskOrientation | kelto::kAskFoldedCard)) != 0;
            for (int turn = 0; turn <= (turns ? 1 : 0); ++turn) {
                kelto::gLayout = turn == 0 ? stored : turned;
                kelto::gMiniSheets = (stored.QuestionBits & kelto::kAskMiniSheets) != 0;
                kelto::gRALabel = (stored.QuestionBits & kelto::kAskReturnAddress) != 0;
                const std::string name = code + (turn == 0 ? "" : "-turned");
                ExpectLabelPageWhole(kelto::PageId::frm10, 2, name + "-frm10");
                ExpectLabelPageWhole(kelto::PageId::frm06, 3, name + "-frm06");
                ++shown;
            }
            kelto::gLayout = stored;
            kelto::gMiniSheets = kelto::gRALabel = false;
        }
    }
    EXPECT_GT(shown, 80);
}

// ---- Behind a message box ----

// Behind a message box the page's window is disabled, and its buttons and options draw their
// captions as the platform draws disabled text: grey, no black ink, and readable, clearly darker
// than the face (pictures/identical-labels/behind-message-frm03.png).
TEST_F(WalkPictures, CaptionsBehindAMessageBoxAreGreyAndReadable) {
    forms::Form* page = WalkBundledUpTo("click frm03.cmdNext", "frm03");
    ASSERT_NE(page, nullptr);
    QWidget* cancel = present::WidgetOf(*page->FindControl("cmdCancel"));
    ASSERT_NE(cancel, nullptr);

    present::UseInteractiveOperator();
    QImage behind;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        timer.stop();
        behind = present::ClientOf(*page)->grab().toImage();
        box->button(QMessageBox::No)->click();
    });
    timer.start(5);
    testsupport::QtClick(cancel, cancel->rect().center());
    forms::SettleEvents();
    ASSERT_FALSE(behind.isNull()) << "no message box came up";
    SavePicture(behind, "identical-labels", "behind-message-frm03");

    int checked = 0;
    for (const forms::Control* c : page->Controls()) {
        const bool button = dynamic_cast<const forms::CommandButton*>(c) != nullptr;
        const bool mark =
            dynamic_cast<const forms::OptionButton*>(c) || dynamic_cast<const forms::CheckBox*>(c);
        QWidget* w = (button || mark) && c->Visible() ? present::WidgetOf(*c) : nullptr;
        if (!w) continue;
        SCOPED_TRACE(c->FullName());
        const QRect place(w->mapTo(present::ClientOf(*page), QPoint(0, 0)), w->size());
        // Inside a button's focus mark, beside an option's mark.
        const QRect caption = button ? place.adjusted(6, 6, -6, -6) : place.adjusted(16, 1, 0, -1);
        int grey = 0, black = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y) {
            for (int x = caption.left(); x <= caption.right(); ++x) {
                const int g = qGray(behind.pixel(x, y));
                black += g < 100;
                grey += g >= 100 && g <= 144;  // three quarters of the face's 192 at most
            }
        }
        EXPECT_EQ(black, 0) << "drawn as enabled behind the message box";
        EXPECT_GT(grey, 20) << "the caption all but vanishes";
        ++checked;
    }
    EXPECT_GE(checked, 8);  // the four wizard buttons and the page's options
}
