// The bundled walk of identical labels replayed with the live window on (Qt's offscreen
// platform): each page of the road is grabbed as the person leaves it, written as a PNG into
// the build's pictures/identical-labels folder (docs/pages holds the README's copies), and
// every control of the page is checked to be drawn at its place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/StartWizard.h"
#include "platform/forms/form.h"
#include "platform/forms/session.h"
#include "platform/operator/script.h"
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#include "platform/presenter/word_document.h"
#include "platform/runtime/text.h"
#include "platform/system/regstore.h"
#include "tests/app/walk_support.h"
#include "tests/platform/presenter/presenter_test_support.h"

namespace {

// A page of the walk and where its picture is taken: before the step that leaves it (the
// last action before the next page, or the script's last action).
struct PageStop {
    std::string page;
    std::size_t before;
};

std::vector<PageStop> PageStops(const std::vector<op::Step>& steps) {
    std::vector<PageStop> stops;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind != op::StepKind::Expect || steps[i].what != "page") continue;
        std::size_t leave = i;
        for (std::size_t j = i + 1; j < steps.size(); ++j) {
            if (steps[j].kind == op::StepKind::Expect && steps[j].what == "page") break;
            if (steps[j].kind == op::StepKind::Action) leave = j;
        }
        stops.push_back({steps[i].form, leave});
    }
    return stops;
}

class WalkPictures : public walktest::WalkTest {
protected:
    void SetUp() override {
        walktest::WalkTest::SetUp();
        if (IsSkipped()) return;
        // A first run, as the bundled walk expects: the word processor's macro-security notice
        // comes with the first Finish.
        sys::RegDeleteValue(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security",
                            "Level");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        present::Start();
    }
    void TearDown() override {
        present::Stop();
        walktest::WalkTest::TearDown();
    }
};

TEST_F(WalkPictures, EveryPageOfTheIdenticalLabelsRoadIsDrawnWithEachControlAtItsPlace) {
    const std::string text =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/sessions/identical-labels.txt");
    const op::ParsedScript script = op::ParseScript(rt::FromUtf8(text));
    ASSERT_FALSE(script.error);
    const std::vector<PageStop> stops = PageStops(script.steps);
    std::vector<std::string> pages;
    for (const PageStop& stop : stops) pages.push_back(stop.page);
    ASSERT_EQ(pages, std::vector<std::string>({"frm01", "frm02", "frm03", "frm06", "frm07"}));

    const std::string folder = std::string(KELTO_BINARY_DIR) + "/pictures/identical-labels";
    std::filesystem::create_directories(folder);
    std::size_t next = 0;
    auto runTo = [&](std::size_t end, bool start) {
        op::QueueSteps(std::vector<op::Step>(script.steps.begin() + next, script.steps.begin() + end));
        next = end;
        const forms::SessionResult result =
            forms::RunSession(start ? std::function<void()>(kelto::StartWizard) : nullptr);
        EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
        return result.ok;
    };
    for (const PageStop& stop : stops) {
        SCOPED_TRACE(stop.page);
        ASSERT_TRUE(runTo(stop.before, next == 0));
        forms::Form* page = forms::FindForm(stop.page);
        ASSERT_NE(page, nullptr);
        present::ProcessQtEvents();
        const QImage picture = testsupport::GrabClient(*page);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(static_cast<int>(page->ClientWidthTwips() / 15 + 0.5),
                                        static_cast<int>(page->ClientHeightTwips() / 15 + 0.5)));
        EXPECT_TRUE(picture.save(QString::fromStdString(folder + "/" + stop.page + ".png"), "PNG"));
        // Every page shows the side picture. It stands with its bottom 300 twips above the page's
        // outer bottom edge, which lies 390 twips under the client area's: the window cuts its
        // last 90 twips off.
        const auto* img = dynamic_cast<const forms::Image*>(page->FindControl("img"));
        ASSERT_NE(img, nullptr);
        EXPECT_FALSE(img->Picture().Empty());
        EXPECT_GT(testsupport::ExpectControlsDrawnAtTheirPlaces(*page, picture, {}, {stop.page + ".img"}), 4);
    }
    ASSERT_TRUE(runTo(script.steps.size(), false));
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

}  // namespace
