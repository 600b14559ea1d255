#include "tests/app/walk_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/StartWizard.h"
#include "engine/Registry.h"
#include "install/installer.h"
#include "platform/forms/session.h"
#include "platform/operator/operator.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/support/temp_dir.h"

namespace walktest {

const std::vector<WalkCase>& WalksToFinish() {
    static const std::vector<WalkCase> walks = {
        {"plain.txt", "KP-1020"}, {"questions.txt", "KP-1040"}, {"no_method.txt", "KP-1001"},
        {"feed.txt", "KP-3400"},  {"preview.txt", "KP-1020"},
    };
    return walks;
}

std::string CaseName(const WalkCase& c) {
    const std::string name = c.script;
    return name.substr(0, name.find('.'));
}

void WalkTest::SetUp() {
    EngineTest::SetUp();
    if (!testsupport::InstalledDataBuilt()) GTEST_SKIP() << "the installed data is not built";
    ASSERT_NO_FATAL_FAILURE(testsupport::InstallMachineWithWord(prefix(), 0.05));
    // The macro-security notice of a first Finish has its own tests.
    sys::RegSetDword(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level", 1);
    word::StartOptions options;
    options.userAddress = kUserAddress;
    word::SetStartOptions(options);
}

void WalkTest::Walk(const std::string& script) {
    SCOPED_TRACE(script);
    WalkScript(testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/" + walksFolder + "/" + script));
}

void WalkTest::WalkScript(const std::string& text) {
    const forms::SessionResult result =
        forms::RunSessionScript(text, kelto::StartWizard, op::ScriptEncoding::Utf8);
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    for (const auto& q : op::History())
        EXPECT_EQ(q.text.find("<#"), std::string::npos) << "an error report: " << q.text;
}

std::vector<std::string> WalkTest::KeptDocuments() {
    const std::string folder = sys::ResolvePath(word::DocumentsFolder());
    std::vector<std::string> kept;
    if (!std::filesystem::exists(folder)) return kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        kept.push_back(entry.path().string());
    return kept;
}

std::string WalkTest::KeptDocument() {
    const std::vector<std::string> kept = KeptDocuments();
    EXPECT_EQ(kept.size(), 1u) << "documents kept";
    return kept.size() == 1 ? testsupport::ReadHostFile(kept[0]) : "";
}

}  // namespace walktest
