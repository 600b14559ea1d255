#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/frmMain.h"
#include "install/installer.h"
#include "platform/operator/operator.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/langlib.h"
#include "platform/system/machine.h"
#include "platform/word/word.h"
#include "tests/support/reset_all.h"

namespace testsupport {

void LoadLanguageTexts(const std::map<std::uint32_t, std::string>& texts, const std::string& programFolder) {
    sys::ResourceSet set;
    set.texts = texts;
    auto bytes = sys::EncodeResourceLibrary(set);
    ASSERT_TRUE(bytes.has_value());
    WriteMachineFile(programFolder + "\\KtW32ENG.DLL", *bytes);
    sys::SetAppPath(programFolder);
    kelto::gAppPath = programFolder + "\\";
    kelto::gResLib = sys::LoadLibrary("KtW32ENG.DLL");
    ASSERT_NE(kelto::gResLib, 0);
}

namespace {

std::string InstalledData() { return std::string(KELTO_BINARY_DIR) + "/install"; }

}  // namespace

bool InstalledDataBuilt() { return std::filesystem::exists(InstalledData() + "/products/KTUSENG.DAT"); }

void InstallMachineWithWord(const std::string& prefix, double secondsPerEvent) {
    std::vector<std::string> report;
    ASSERT_TRUE(inst::InstallMachine(prefix, InstalledData(), report)) << report.back();
    OpenMachineWithWord(prefix, secondsPerEvent);  // the installer closes the machine it laid out
}

void OpenMachineWithWord(const std::string& prefix, double secondsPerEvent) {
    sys::MachineOpen(prefix);
    sys::UseFakeClock(sys::kFakeClockStart, secondsPerEvent);
    sys::SetAppExeName("KeltoWiz");
    word::RegisterWordProgram();
}

void EngineTest::SetUp() {
    MachineTest::SetUp();
    kelto::ResetAllState();
    op::SetUnexpectedHandler([](const op::Shown& q) {
        ADD_FAILURE() << "unexpected " << q.kind << ": \"" << q.text << "\"";
        op::Answer a;
        a.result = 2;  // Cancel, the safe way out
        return a;
    });
}

void EngineTest::TearDown() {
    EXPECT_EQ(op::PendingAnswers(), 0u) << "answers queued but never asked for";
    kelto::ResetAllState();
    MachineTest::TearDown();
}

}  // namespace testsupport
