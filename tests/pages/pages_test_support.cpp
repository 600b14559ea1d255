#include "tests/pages/pages_test_support.h"

#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "install/reslib_compile.h"
#include "pages/WizardPages.h"
#include "platform/forms/session.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/langlib.h"
#include "platform/system/printers.h"
#include "platform/system/windows.h"
#include "tests/support/temp_dir.h"

using namespace kelto;

namespace pagestest {

namespace {

void SetRoot(const std::string& name, const std::string& value) {
    RegSetString(HKEY_CURRENT_USER, SettingsKey + name, "", value);
}

// The program's language library, compiled from the installed texts.
void LoadProgramTexts() {
    sys::ResourceSet set;
    std::vector<std::string> errors;
    const std::string source = std::string(KELTO_SOURCE_DIR) + "/install/lang/ENG/texts.txt";
    ASSERT_TRUE(inst::CompileTexts(testsupport::ReadHostFile(source), source, set, errors));
    auto bytes = sys::EncodeResourceLibrary(set);
    ASSERT_TRUE(bytes.has_value());
    testsupport::WriteMachineFile(kProgramFolder + "\\KtW32ENG.DLL", *bytes);
}

}  // namespace

LabelLayout Product(const std::string& code, const std::string& name) {
    LabelLayout l;
    l.Code = FixedText(code, kCodeWidth);
    l.Name = FixedText(name, kNameWidth);
    l.SheetWidth = 8.5f, l.SheetHeight = 11;
    l.LeftMargin = 0.1875f, l.TopMargin = 0.5f;
    l.LabelWidth = 2.625f, l.LabelHeight = 1;
    l.HorzPitch = 2.75f, l.VertPitch = 1;
    l.Across = 3, l.Down = 10;
    l.FontName = FixedText("Arial", kFontNameWidth);
    l.FontSize = 10;
    l.DataFormat = 0;
    l.DefaultPath = 4;
    l.TextCount = 30;
    return l;
}

std::string ProductFile(const std::vector<LabelLayout>& products) {
    LabelLayout header;
    header.Code = FixedText("3.10", kCodeWidth);
    header.Name = FixedText("Kelto Pellaren label products", kNameWidth);
    std::string bytes = PackLayout(header);
    for (const LabelLayout& p : products) bytes += PackLayout(p);
    return bytes;
}

void PagesTest::SetUp() {
    EngineTest::SetUp();
    LoadProgramTexts();
    sys::SetAppPath(kProgramFolder);
    sys::SetNetworkUserName("ann");
    testsupport::WriteMachineFile(kProgramFolder + "\\Kelto.dot", "master");
    SetRoot("Template", kProgramFolder + "\\Kelto.dot");
    SetRoot("FileNewTemplate", "KeltoUser.dot");
    SetRoot("DataPath", kDataFolder);
    testsupport::WriteMachineFile(kDataFolder + "KeltoUser.dot", "copy");
    RegSetString(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Common\\General", "UserTemplates",
                 "C:\\T");
    sys::AddPrinter("Laser", "LaserDrv", "LPT1:");
    sys::WindowSpec spec;
    spec.className = kWordWindowClass;
    spec.title = "Microsoft Word - Document1";
    spec.threadId = 77;
    spec.processId = 77;
    word = sys::CreateWindow(spec);
    gWordTarget = "MSWord9";  // as dispSelectTarget leaves it
    InstallWizardPages();
}

void PagesTest::WriteProducts(const std::vector<LabelLayout>& products) {
    testsupport::WriteMachineFile(kProductFilePath, ProductFile(products));
}

bool PagesTest::Start() {
    try {
        StartForm().Show();
    } catch (const rt::ProcessEnded&) {
        return false;
    }
    return true;
}

bool PagesTest::Restart() {
    ResetPagesState();
    forms::ResetFormsState();
    ResetStartupState();
    InstallWizardPages();
    return Start();
}

void PagesTest::Walk(const std::string& script, bool start) {
    const forms::SessionResult result = forms::RunSessionScript(
        rt::FromUtf8(script), start ? [] { StartForm().Show(); } : std::function<void()>{});
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
}

}  // namespace pagestest
