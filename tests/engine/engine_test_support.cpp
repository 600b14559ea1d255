#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include "engine/frmMain.h"
#include "platform/operator/operator.h"
#include "platform/system/app.h"
#include "platform/system/langlib.h"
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
