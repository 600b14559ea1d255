#include "tests/design/many_pages_support.h"

#include <gtest/gtest.h>

#include "design/DesignPages.h"
#include "design/modActBar.h"
#include "design/modTer_KW.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "pages/PageProtocol.h"
#include "platform/editor/ter.h"
#include "platform/forms/session.h"
#include "platform/runtime/text.h"
#include "platform/system/regstore.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/support/temp_dir.h"

using namespace kelto;

namespace manytest {

// The labels touch, since pitch equals size; e.g. Sheet(3, 10) gives 30 texts of 2 x 1 inches.
LabelLayout Sheet(int across, int down) {
    LabelLayout l = pagestest::Product("KP-9000", "Test labels");
    l.LabelWidth = 2, l.LabelHeight = 1;
    l.HorzPitch = 2, l.VertPitch = 1;
    l.LeftMargin = 0.25f, l.TopMargin = 0.5f;
    l.Across = static_cast<std::int16_t>(across), l.Down = static_cast<std::int16_t>(down);
    l.InnerLeft = l.InnerRight = l.InnerTop = l.InnerBottom = 0.1f;
    l.TextCount = static_cast<std::int16_t>(across * down);
    return l;
}

// BeforeStart must run before Start; ASSERT ends the test when the start fails.
void ManyPagesTest::SetUp() {
    PagesTest::SetUp();
    InstallDesignPages();
    BeforeStart();
    ASSERT_TRUE(Start());
}

void ManyPagesTest::BeforeStart() { WriteProducts({pagestest::Product("KP-1030", "Address labels")}); }

frm10& ManyPagesTest::ShowManyLabels(const LabelLayout& product) {
    gLayout = product;
    // The path is set before the page is shown, 2 for many labels and 4 for many entries below.
    gWizPath = 2;
    ShowPage(PageId::frm10);
    return ManyLabelsPage();
}

frm12& ManyPagesTest::ShowManyEntries(const LabelLayout& product) {
    gLayout = product;
    gWizPath = 4;
    ShowPage(PageId::frm12);
    return ManyEntriesPage();
}

void ManyPagesTest::StartWord(const std::string& userAddress) {
    // The stand-in replaces the bare main window the pages' machine starts with.
    sys::DestroyWindow(word);
    // An empty program file, with a registry install root that points to its folder.
    testsupport::WriteMachineFile("C:\\Office\\WINWORD.EXE", "");
    sys::RegSetText(sys::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot", "Path",
                    "C:\\Office\\");
    word::RegisterWordProgram();
    sys::RegSetText(sys::HKEY_CURRENT_USER, SettingsKey + "Target", "", "Word2000");
    // The notice about the word processor's macro security is the finish page's own test.
    sys::RegSetDword(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level", 1);
    word::StartOptions options;
    options.userAddress = userAddress;
    word::SetStartOptions(options);
    InstallWordDispatch();
    dispStartWord();
}

void ManyPagesTest::Leave(forms::Form& page) {
    // The page-change flag is set before unloading, so unloading takes the same way as Next and
    // Back and asks nothing.
    gPageChange = true;
    page.Unload();
}

void ManyPagesTest::Do(const std::string& script) {
    // A failed script is reported with its description but does not stop the test.
    const forms::SessionResult result = forms::RunSessionScript(rt::FromUtf8(script), nullptr);
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
}

std::string ManyPagesTest::CellText(ter::TerControl& editor) {
    std::int32_t size = 0;
    return GetPlainText(editor, size);
}

std::string ManyPagesTest::TextOf(const std::string& rtf) {
    // An empty RTF gives empty text without building an editor.
    if (rtf.empty()) return "";
    forms::Form scratch("frmScratch");
    ter::TerControl editor(&scratch, "TER");
    // The scratch form is loaded before its editor is made a label cell, and unloaded once the
    // text is read.
    scratch.Load();
    MakeLabelCell(editor);
    PutLabelRtf(editor, rtf);
    const std::string text = CellText(editor);
    scratch.Unload();
    return text;
}

void WalkTest::BeforeStart() {
    testsupport::WriteMachineFile(
        pagestest::kProductFilePath,
        testsupport::ReadHostFile(std::string(KELTO_PRODUCTS_DIR) + "/KTUSENG.DAT"));
    StartWord("");
}

std::string WalkTest::WalkFile(const std::string& name, const std::string& userAddress) {
    SCOPED_TRACE(name);
    word::GetActiveObject("Word.Application")->SetUserAddress(userAddress);
    Walk(testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/design/walks/" + name), false);
    return word::GetActiveObject("Word.Application")->ActiveDocument().Content();
}

void WalkTest::NextRun() {
    // Saved label data and the vertical centring index are cleared and the page state reset before
    // the restart; the design pages are installed again after it.
    ClearSavedLabelData();
    WriteProgramSetting("Mult VertCtr Index", "");
    ResetDesignPagesState();
    ASSERT_TRUE(Restart());
    InstallDesignPages();
}

}  // namespace manytest
