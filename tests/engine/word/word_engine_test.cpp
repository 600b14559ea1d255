/*
 * Prepares a fresh machine for each test and gives helpers that start the word processor through
 * the dispatch layer and inspect its call log. SetUp loads the builder texts with the numbered
 * notices and messages the tests match against, installs the program and its install path, and
 * places the template. StartAndConnect writes the target setting that dispSelectTarget reads, then
 * clears the log so later checks see only the test's own calls.
 */
#include "tests/engine/word/word_engine_test.h"

#include <set>

#include "engine/Registry.h"
#include "engine/builder/RTF.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/word/Word8.h"
#include "platform/system/regstore.h"
#include "tests/engine/test_rtf_support.h"

namespace wordenginetest {

void WordEngineTest::SetUp() {
    EngineTest::SetUp();
    auto texts = rtftest::BuilderTexts();
    // Texts 1641 to 1651 read "Notice <id>", so a test can match the joined macro-security notice
    // exactly.
    for (std::uint32_t id = 1641; id <= 1651; ++id) texts[id] = "Notice " + std::to_string(id);
    texts[1230] = "The query failed.";
    texts[1652] = "No address matches the filter.";
    texts[1653] = "No field \"";
    texts[1654] = "\" to filter by.";
    texts[1601] = "Cannot attach ";
    texts[1640] = " as data.";
    texts[1614] = "Word cannot be started.";
    texts[1624] = "Unknown target. ";
    texts[1625] = "Install again.";
    rtftest::LoadTexts(texts);
    testsupport::WriteMachineFile("C:\\Office\\WINWORD.EXE", "");
    sys::RegSetText(sys::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot", "Path",
                    "C:\\Office\\");
    word::RegisterWordProgram();
    testsupport::WriteMachineFile(kTemplate, "{\\rtf1 }");
    kelto::gTemplate = kTemplate;
    // The macro-security notice is tested on its own.
    sys::RegSetDword(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level", 1);
}

void WordEngineTest::StartAndConnect(const std::string& target, const word::StartOptions& options) {
    word::SetStartOptions(options);
    kelto::InstallWordDispatch();
    kelto::dispStartWord();
    // Only "MSWord9" writes Word2000; any other target, such as "MSWord8", writes Word97.
    sys::RegSetText(sys::HKEY_CURRENT_USER, kelto::SettingsKey + "Target", "",
                    target == "MSWord9" ? "Word2000" : "Word97");
    kelto::dispSelectTarget();
    word::ClearCallLog();
}

void WordEngineTest::ChooseSmallSheet() {
    kelto::gLayout = rtftest::Layout(8.5f, 11, 0.5f, 0.5f, 3.5f, 2, 4, 2.25f, 2, 2);
    kelto::ComputeCenterOffset();
    kelto::gWizPath = 0;
}

std::vector<std::string> WordEngineTest::Verbs() {
    // These calls only reach an object, so dropping them leaves just the actions in order.
    static const std::set<std::string> accessors = {"Application.ActiveDocument", "Document.MailMerge",
                                                    "Application.ActiveWindow", "MailMerge.DataSource",
                                                    "Document.Variables"};
    std::vector<std::string> out;
    for (const auto& member : word::CallMembers()) {
        if (!accessors.count(member)) out.push_back(member);
    }
    return out;
}

std::vector<std::string> WordEngineTest::ArgsOf(const std::string& member) {
    const auto& log = word::CallLog();
    // Searching from the end returns the latest call's arguments; a member never called gives an
    // empty list.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->member == member) return it->args;
    }
    return {};
}

std::string WordEngineTest::ActiveContent() {
    return word::GetActiveObject("Word.Application")->ActiveDocument().Content();
}

std::string AddressList(const std::vector<std::vector<std::string>>& rows) {
    std::string body;
    for (const auto& row : rows) {
        // Every row gets the same two cell borders at 2000 and 4000 twips, whatever its cell
        // count.
        body += "\\trowd \\cellx2000\\cellx4000";
        for (const auto& cell : row) body += "\\pard\\intbl " + cell + "\\cell ";
        body += "\\pard\\intbl \\row ";
    }
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "\\pard \\par }";
}

}  // namespace wordenginetest
