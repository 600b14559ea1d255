// The one-label formatting page: which text it starts with (the scratch files, the field layout,
// Word's user address), what Next and Back save, the field check on Next and the bar-code line.
#include <gtest/gtest.h>

#include "design/DesignPages.h"
#include "design/frm06.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "pages/PageWord.h"
#include "pages/WizardPages.h"
#include "platform/editor/ter.h"
#include "platform/operator/operator.h"
#include "platform/system/helpviewer.h"
#include "tests/pages/pages_test_support.h"

using namespace kelto;
using pagestest::Product;

namespace {

std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard " + body + "\\par}";
}

class OneLabelPageTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        WriteProducts({Product("KP-1", "Labels")});
        ASSERT_TRUE(Start());
        PageWord().dispGetReturnAddress = [] { return std::string("Ann Lee\r\n1 Main St"); };
        // The bar-code library pastes a picture of its own size.
        SetTerInsertBarCode([](sys::HWND w, const std::string&) {
            return ter::TerPastePicture(w, 14, "EMF", 3750, 270, true);
        });
    }
    void InstallPages() override {
        PagesTest::InstallPages();
        InstallDesignPages();
    }
    void ResetPages() override {
        PagesTest::ResetPages();
        ResetDesignPagesState();
    }

    // The page shown for the creation method and the return-address answer.
    frm06& Show(int wizPath, bool raLabel = false) {
        gWizPath = wizPath;
        gRALabel = raLabel;
        ShowPage(PageId::frm06);
        return OneLabelPage();
    }
    static std::string Text(int i = 1) {
        std::int32_t size = 0;
        return GetPlainText(OneLabelPage().TER[i], size);
    }
    static std::string Sketch() { return OneLabelPage().TER[1].Kit().Sketch(); }
};

// What the label starts with, by the creation method, the stored label text and the field layout.
TEST_F(OneLabelPageTest, StartsWithTheStoredTextOrTheFieldLayout) {
    struct Case {
        const char* name;
        int wizPath;
        std::string stored;  // KeltoWz2.DAT
        const char* layout;  // "Merge Fields"
        const char* shown;
    };
    const Case cases[] = {
        {"identical labels keep a plain text", 3, Rtf("Kelto"),
         "\xAB"
         "Name\xBB",
         "Kelto"},
        {"identical labels drop a merge field", 3, Rtf("To \\'abName\\'bb"), "", ""},
        {"a marker alone is no field", 3, Rtf("Price \\'ab 5"), "", "Price \xAB 5"},
        {"a marker pair around nothing is no field", 3, Rtf("Sale \\'ab\\'bb"), "", "Sale \xAB\xBB"},
        {"fields keep a text with a field", 0, Rtf("Dear \\'abName\\'bb"),
         "\xAB"
         "City\xBB",
         "Dear \xAB"
         "Name\xBB"},
        {"fields rebuild a text without one", 1, Rtf("Kelto"),
         "\xAB"
         "City\xBB",
         "\xAB"
         "City\xBB"},
        {"fields rebuild a text with a marker alone", 0, Rtf("Price \\'ab"),
         "\xAB"
         "City\xBB",
         "\xAB"
         "City\xBB"},
        {"fields start from the layout", 0, "",
         "\xAB"
         "First\xBB \xAB"
         "Last\xBB",
         "\xAB"
         "First\xBB \xAB"
         "Last\xBB"},
        {"no text and no layout", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Restart());
        WriteDataFile("KeltoWz2.DAT", c.stored);
        WriteProgramSetting("Merge Fields", c.layout);
        Show(c.wizPath);
        EXPECT_EQ(Text(), c.shown);
    }
}

TEST_F(OneLabelPageTest, TheLabelIsCentredAsStoredAndSavedWithItsCentring) {
    WriteProgramSetting("Merge Fields",
                        "\xAB"
                        "Name\xBB");
    WriteProgramSetting("Single VertCtr To", "-1");
    WriteProgramSetting("Single VertCtr RA", "7");  // not a return-address product: left alone
    Show(0);
    TextFormat f;
    ReadTextFormat(OneLabelPage().TER[1], f);
    EXPECT_EQ(f.VertCenter, -1);
    Walk("choose frm06.ActiveBar1 \"VertTopAlign\"\nclick frm06.cmdNext\nexpect page frm07\n", false);
    EXPECT_EQ(ReadProgramSetting("Single VertCtr To"), "0");
    EXPECT_EQ(ReadProgramSetting("Single VertCtr RA"), "7");
    EXPECT_NE(ReadDataFile("KeltoWz2.DAT").find("\\'abName\\'bb"), std::string::npos);
    EXPECT_EQ(ReadDataFile("KeltoWz1.DAT"), "");

    // Back from the finish page: the page is built anew from what it saved.
    Walk("click frm07.cmdBack\nexpect page frm06\n", false);
    EXPECT_EQ(Text(),
              "\xAB"
              "Name\xBB");
    ReadTextFormat(OneLabelPage().TER[1], f);
    EXPECT_EQ(f.VertCenter, 0);
}

TEST_F(OneLabelPageTest, AReturnAddressWithoutItsFileIsTheUsersAddressAndIsSavedWithAllItsLines) {
    Show(3, true);
    EXPECT_TRUE(OneLabelPage().TER[0].Visible());
    EXPECT_EQ(Text(0), "Ann Lee\n1 Main St");
    Walk("type frm06.TER(1) \"Bob\"\nclick frm06.cmdNext\nexpect page frm07\n", false);
    ASSERT_TRUE(Restart());
    PageWord().dispGetReturnAddress = [] { return std::string("not asked"); };
    Show(3, true);
    EXPECT_EQ(Text(0), "Ann Lee\n1 Main St");
    EXPECT_EQ(Text(1), "Bob");
    EXPECT_EQ(ReadProgramSetting("Single VertCtr RA"), "0");
}

// Paths 0 and 1: Next asks for a merge field in the label text. A refused Next keeps the page as
// it was, the bar-code line included; a field in the return address does not count.
TEST_F(OneLabelPageTest, NextAsksForAFieldInTheLabelTextAndKeepsTheBarCodeLineWhenRefused) {
    WriteProgramSetting("Use Postnet", "1");
    WriteDataFile("KeltoWz1.DAT", Rtf("From \\'abSender\\'bb"));
    WriteDataFile("KeltoWz2.DAT", Rtf("Dear \\'abName\\'bb"));
    Show(0, true);
    ASSERT_EQ(Sketch().substr(0, 2), "P/");
    Walk(R"(
        type frm06.TER(1) "{End}{BS}friend"
        click frm06.cmdNext
        expect message "holds no fields"
        expect page frm06
    )",
         false);
    EXPECT_TRUE(OneLabelPage().BarCodeShown);
    EXPECT_EQ(Sketch().substr(0, 2), "P/");
    EXPECT_NE(Text().find("Dear friend"), std::string::npos);

    ter::InsertTerText(OneLabelPage().TER[1].hWnd(),
                       " \xAB"
                       "Name\xBB",
                       true);
    Walk("click frm06.cmdNext\nexpect page frm07\n", false);
    const std::string saved = ReadDataFile("KeltoWz2.DAT");
    EXPECT_NE(saved.find("Dear friend"), std::string::npos);
    EXPECT_EQ(saved.find("\\pict"), std::string::npos);  // the placeholder stays out of the text
}

// Back with the bar code on paths 0 and 1 drops the label text just saved: the next showing
// starts from the field layout again.
TEST_F(OneLabelPageTest, BackWithTheBarCodeDropsTheLabelTextForTheFieldLayout) {
    WriteProgramSetting("Use Postnet", "1");
    WriteProgramSetting("Merge Fields",
                        "\xAB"
                        "Name\xBB");
    WriteDataFile("KeltoWz2.DAT", Rtf("Dear \\'abName\\'bb"));
    gSampleAnswer = 0;
    // The field pages stand in by their frames: their own loads need a data source.
    SetPageForm(PageId::frm05, {});
    SetPageForm(PageId::frm15, {});
    Show(0);
    Walk("click frm06.cmdBack\nexpect page frm15\n", false);
    EXPECT_EQ(ReadDataFile("KeltoWz2.DAT"), "");

    WriteProgramSetting("Use Postnet", "0");
    WriteDataFile("KeltoWz2.DAT", Rtf("Dear \\'abName\\'bb"));
    ASSERT_TRUE(Restart());
    SetPageForm(PageId::frm05, {});
    Show(0);
    Walk("click frm06.cmdBack\nexpect page frm05\n", false);
    EXPECT_NE(ReadDataFile("KeltoWz2.DAT").find("Dear"), std::string::npos);
}

// Tab runs from the return address to the label text, to Help, and Shift+Tab back to the
// toolbar's zoom.
TEST_F(OneLabelPageTest, TabRunsThroughTheEditors) {
    Show(3, true);
    frm06& page = OneLabelPage();
    Walk(
        "type frm06.TER(0) \"{Tab}\"\nexpect focus frm06.TER(1)\ntype \"{Tab}\"\nexpect focus "
        "frm06.cmdHelp\n",
        false);
    page.TER[1].SetFocus();
    Walk("type \"+{Tab}\"\nexpect focus frm06.TER(0)\ntype \"+{Tab}\"\nexpect focus frm06.ActiveBar1\n",
         false);
    ASSERT_NE(page.ActiveBar1.ActiveTool(), nullptr);
    EXPECT_EQ(page.ActiveBar1.ActiveTool()->name, "Zoom");
    EXPECT_EQ(Text(0), "Ann Lee\n1 Main St");
}

// Help opens the page's topic; the close box asks first (No keeps the page and its text), and
// Cancel answered Yes ends the run.
TEST_F(OneLabelPageTest, HelpTopicCloseBoxAndCancel) {
    Show(3);
    Walk(R"(
        click frm06.cmdHelp
        type frm06.TER(1) "Kelto"
        close frm06
        answer No
        expect page frm06
        expect text frm06.TER(1) "Kelto"
        click frm06.cmdCancel
        answer Yes
        expect ended
    )",
         false);
    bool helpShown = false;
    for (const sys::HelpCall& call : sys::HelpCalls()) helpShown = helpShown || call.data == 1060;
    EXPECT_TRUE(helpShown);
}

}  // namespace
