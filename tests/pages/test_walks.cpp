// Whole walks through the pages as a person makes them, replayed from the session scripts in
// walks/ on the installed product data file, and Cancel (or the close box) answered Yes on
// every page.
#include <gtest/gtest.h>

#include <functional>

#include "data/frmSelTable.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "pages/PageProtocol.h"
#include "pages/WizardPages.h"
#include "pages/frm01.h"
#include "pages/frm07.h"
#include "pages/frm14.h"
#include "pages/frm18.h"
#include "platform/system/helpviewer.h"
#include "platform/system/langlib.h"
#include "tests/pages/pages_test_support.h"
#include "tests/support/temp_dir.h"

using namespace kelto;

namespace {

class Walks : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        testsupport::WriteMachineFile(
            pagestest::kProductFilePath,
            testsupport::ReadHostFile(std::string(KELTO_PRODUCTS_DIR) + "/KTUSENG.DAT"));
    }

    void WalkFile(const std::string& name) {
        SCOPED_TRACE(name);
        Walk(testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/pages/walks/" + name));
    }
};

TEST_F(Walks, APlainProductToTheOneLabelPage) {
    WalkFile("plain.txt");
    EXPECT_EQ(TrimFixed(gLayout.Code), "KP-1020");
    EXPECT_EQ(gWizPath, 3);
    EXPECT_EQ(ReadProgramSetting("Wiz Path"), "3");
}

TEST_F(Walks, AProductWithAQuestionAnsweredBothWays) {
    WalkFile("questions.txt");
    EXPECT_TRUE(gRALabel);
    EXPECT_EQ(ReadProgramSetting("PQ RA Label"), "0");
}

TEST_F(Walks, ACardWithTwoQuestionsAnsweredBothWays) {
    LabelLayout stored;
    WalkFile("two_questions.txt");
    // The sheet kept as stored, the fold turned: the folded-card answer applied to the
    // orientation answer's layout.
    ASSERT_TRUE(ReadProductRecord(gProductRecNo, stored));
    LabelLayout turned = stored;
    ConvertProductLayout(turned);
    EXPECT_FLOAT_EQ(gLayout.SheetWidth, turned.SheetWidth);
    EXPECT_FLOAT_EQ(gLayout.LabelWidth, turned.LabelWidth);
    EXPECT_FALSE(gLandscape);
    EXPECT_EQ(ReadProgramSetting("PQ Landscape Portrait"), "0");
    EXPECT_EQ(ReadProgramSetting("PQ Folded Card"), "1");
}

TEST_F(Walks, TabDividersGoStraightToTheTabTitles) {
    WalkFile("tabs.txt");
    EXPECT_EQ(gWizPath, 4);
    EXPECT_TRUE(gTabMode);  // set by the question; only another product's choice resets it
}

// Both product sets installed: switching to A4 while sorted by name refills the list from the A4
// file in code order and chooses its first product.
TEST_F(Walks, SwitchingTheProductSetRefillsTheListInCodeOrder) {
    testsupport::WriteMachineFile(
        pagestest::kProgramFolder + "\\KTA4ENG.DAT",
        testsupport::ReadHostFile(std::string(KELTO_PRODUCTS_DIR) + "/KTA4ENG.DAT"));
    RegSetString(HKEY_CURRENT_USER, SettingsKey + "Products", "", "DUAL");
    WriteProgramSetting("Product List Order", "1");
    Walk(R"(
        click frm01.cmdNext
        expect visible frm02.optProductDB(1)
        expect text frm02.optProductDB(1) "A4 sizes"
        click frm02.optProductDB(1)
        expect text frm02.List1 "KP-A3421	Address labels, 63.5 x 38.1 mm, 21 per sheet"
    )");
    EXPECT_EQ(gProductFile, "KTA4ENG.DAT");
    EXPECT_EQ(ReadProgramSetting("Selected Product"), "A4");
    EXPECT_EQ(ReadProgramSetting("Product List Order"), "0");
    EXPECT_EQ(gProductRecNo, 2);
}

TEST_F(Walks, CancelAnsweredNoKeepsEveryPage) { WalkFile("cancel_no.txt"); }

// On each page, Cancel or the close box answered Yes ends the run.
TEST_F(Walks, CancelAnsweredYesEndsTheRunFromEveryPage) {
    struct Case {
        const char* page;
        const char* reach;                     // the steps from the welcome page
        std::function<void()> show = nullptr;  // a page the built pages cannot reach yet
    };
    const Case cases[] = {
        {"frm01", ""},
        {"frm02", "click frm01.cmdNext\n"},
        {"frm18", "click frm01.cmdNext\nchoose frm02.List1 \"KP-1040\"\nclick frm02.cmdNext\n"},
        {"frm03", "click frm01.cmdNext\nchoose frm02.List1 \"KP-1020\"\nclick frm02.cmdNext\n"},
        {"frm06", "click frm01.cmdNext\nchoose frm02.List1 \"KP-1001\"\nclick frm02.cmdNext\n"},
        {"frm14", "", [] { ShowPage(PageId::frm14); }},
        {"frm07", "", [] { ShowPage(PageId::frm07); }},
    };
    for (const char* how : {"click %s.cmdCancel", "close %s"}) {
        for (const Case& c : cases) {
            const std::string page = c.page;
            std::string action = how;
            action.replace(action.find("%s"), 2, page);
            SCOPED_TRACE(action);
            ASSERT_TRUE(Restart());
            if (c.show) c.show();
            Walk(
                std::string(c.reach) + "expect page " + page + "\n" + action + "\nanswer Yes\nexpect ended\n",
                false);
        }
    }
}

}  // namespace

namespace {

// Every page keeps the common frame, its client area holding the wizard buttons, shows the side
// picture, and its Help button opens its own topic (the questions page's by question).
TEST_F(Walks, EachPageHasTheFrameAndItsHelpTopic) {
    Walk(R"(
        click frm01.cmdHelp
        click frm01.cmdNext
        click frm02.cmdHelp
        choose frm02.List1 "KP-1040"
        click frm02.cmdNext
        click frm18.cmdHelp
        click frm18.cmdNext
        click frm03.cmdHelp
    )");
    ShowPage(PageId::frm14);
    Walk("click frm14.cmdHelp\n", false);
    ShowPage(PageId::frm07);
    Walk("click frm07.cmdHelp\n", false);
    std::vector<std::uint32_t> topics;
    for (const sys::HelpCall& call : sys::HelpCalls()) {
        if (call.data != 0) topics.push_back(call.data);
    }
    EXPECT_EQ(topics, (std::vector<std::uint32_t>{1010, 1020, 2026, 1030, 2025, 1070}));

    for (PageId id :
         {PageId::frm01, PageId::frm02, PageId::frm18, PageId::frm03, PageId::frm14, PageId::frm07}) {
        forms::Form& page = PageForm(id);
        SCOPED_TRACE(page.Name());
        EXPECT_EQ(page.ClientWidthTwips(), kPageWidth);
        EXPECT_EQ(page.ClientHeightTwips(), kPageHeight);
        const auto* img = dynamic_cast<const forms::Image*>(page.FindControl("img"));
        ASSERT_NE(img, nullptr);
        EXPECT_FALSE(img->Picture().Empty());
        const char* forward = id == PageId::frm07 ? "cmdDone" : "cmdNext";
        const std::pair<const char*, float> buttons[] = {
            {"cmdHelp", 4080}, {"cmdBack", 5280}, {forward, 6360}, {"cmdCancel", 7560}};
        for (const auto& [name, left] : buttons) {
            const forms::Control* b = page.FindControl(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(b->Left, left) << name;
            EXPECT_EQ(b->Top, 5160) << name;
            EXPECT_EQ(b->Width, std::string(name) == "cmdBack" ? 1080 : 1095) << name;
            EXPECT_LE(b->Top + b->Height, page.ClientHeightTwips()) << name;
        }
    }
}

// The small dialogs' designed numbers are their client areas: every control lies inside.
TEST_F(Walks, TheSmallDialogsHoldTheirControlsInsideTheirClientArea) {
    frmMsg notice;
    frmSelTable tables;
    for (const forms::Form* dialog :
         {static_cast<const forms::Form*>(&notice), static_cast<const forms::Form*>(&tables)}) {
        SCOPED_TRACE(dialog->Name());
        for (const forms::Control* c : dialog->Controls()) {
            EXPECT_GE(c->Left, 0) << c->Name();
            EXPECT_GE(c->Top, 0) << c->Name();
            EXPECT_LE(c->Left + c->Width, dialog->ClientWidthTwips()) << c->Name();
            EXPECT_LE(c->Top + c->Height, dialog->ClientHeightTwips()) << c->Name();
        }
    }
}

// The option pictures of the questions and printer feed pages come with the pages' design: each
// fills its frame with pixels, and the two of a pair differ.
TEST_F(Walks, TheOptionPicturesCarryTheirDesignedPictures) {
    frm18 questions;
    frm14 feed;
    std::vector<const forms::Image*> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(&questions.imgOpt[i]);
    for (int i = 0; i < 2; ++i) pictures.push_back(&feed.imgPrint[i]);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const forms::Picture& p = pictures[i]->Picture();
        SCOPED_TRACE(pictures[i]->FullName());
        ASSERT_NE(p.pixels, nullptr);
        EXPECT_EQ(p.Width, 1440);
        EXPECT_EQ(p.Height, 1440);
        EXPECT_EQ(pictures[i]->Width, 1440);
        if (i % 2 == 1) {
            const gdi::Surface& even = *pictures[i - 1]->Picture().pixels;
            bool differ = false;
            for (int y = 0; y < even.Height() && !differ; ++y) {
                for (int x = 0; x < even.Width() && !differ; ++x)
                    differ = even.At(x, y) != p.pixels->At(x, y);
            }
            EXPECT_TRUE(differ);
        }
    }
}

// While start-up runs the welcome page cannot be closed; it asks nothing.
TEST_F(Walks, TheWelcomePageRefusesToCloseBeforeStartUpHasFinished) {
    gResLib = sys::LoadLibrary("KtW32ENG.DLL");  // as start-up has loaded it before the page
    SetStartupDone(false);
    WelcomePage().Show();
    Walk("close frm01\nexpect page frm01\nclick frm01.cmdCancel\nexpect page frm01\n", false);
}

}  // namespace
