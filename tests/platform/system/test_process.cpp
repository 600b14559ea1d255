#include <set>

#include "platform/runtime/error.h"
#include "platform/system/process.h"
#include "platform/system/regstore.h"
#include "tests/support/run_error.h"
#include "tests/support/test_machine.h"

namespace {

using namespace sys;
using testsupport::MachineTest;
using testsupport::WriteMachineFile;

using testsupport::ErrorOf;

using ProcessTest = MachineTest;

TEST_F(ProcessTest, TheRegistryEditorImportsAtOnce) {
    struct Case {
        std::string commandLine;
        std::string file;
    };
    const Case cases[] = {
        {"regedit.exe /s C:\\Program Files\\Kelto\\KeltoWiz.reg", "C:\\Program Files\\Kelto\\KeltoWiz.reg"},
        {"REGEDIT /S \"C:\\Program Files\\Kelto\\Two.reg\"", "C:\\Program Files\\Kelto\\Two.reg"},
        {"C:\\Windows\\RegEdit.exe /s c:\\kelto.reg", "C:\\kelto.reg"},
        {"\"C:\\Windows\\regedit.exe\" c:\\plain.reg", "C:\\plain.reg"},
    };
    std::set<int> ids;
    int n = 0;
    for (const auto& test : cases) {
        std::string key = "Software\\Case" + std::to_string(++n);
        WriteMachineFile(test.file, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key + "]\r\n@=\"done\"\r\n");
        int id = StartProcess(test.commandLine, vbHide);
        EXPECT_NE(id, 0);
        ids.insert(id);
        EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, key)) << test.commandLine;
    }
    EXPECT_EQ(ids.size(), 4u);
    ASSERT_EQ(ProcessLog().size(), 4u);
    EXPECT_EQ(ProcessLog()[0].program, "regedit.exe");
    EXPECT_EQ(ProcessLog()[0].arguments, "/s C:\\Program Files\\Kelto\\KeltoWiz.reg");
    EXPECT_EQ(ProcessLog()[0].windowStyle, vbHide);

    // A file that is missing or broken is not the caller's failure: the editor started.
    EXPECT_NE(StartProcess("regedit /s C:\\none.reg", vbHide), 0);
    EXPECT_NE(StartProcess("regedit.exe", vbHide), 0);
}

TEST_F(ProcessTest, UnknownProgramsFailToStart) {
    for (const char* line : {"notepad.exe C:\\a.txt", "", "   ", "\\WINWORD.EXE",
                             "C:\\Windows\\regedit.com /s x", "\"unclosed regedit.exe"}) {
        EXPECT_EQ(ErrorOf([&] { StartProcess(line); }), 53) << line;
    }
    EXPECT_TRUE(ProcessLog().empty());
}

TEST_F(ProcessTest, ProgramsRegisteredByName) {
    std::vector<ProcessStart> seen;
    RegisterProgram("WinWord.exe", [&](const ProcessStart& start) { seen.push_back(start); });

    EXPECT_NE(StartProcess("winword /n", vbMaximizedFocus), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].program, "winword");
    EXPECT_EQ(seen[0].arguments, "/n");
    EXPECT_EQ(seen[0].windowStyle, vbMaximizedFocus);

    // Named with a folder, the program has to be there.
    const char* path = "C:\\Program Files\\Office\\WINWORD.EXE";
    EXPECT_EQ(ErrorOf([&] { StartProcess(path); }), 53);
    WriteMachineFile(path, "");
    EXPECT_NE(StartProcess("c:\\program files\\office\\winword.exe"), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].program, "c:\\program files\\office\\winword.exe");

    UnregisterProgram("WINWORD");
    EXPECT_EQ(ErrorOf([] { StartProcess("winword.exe"); }), 53);
}

TEST_F(ProcessTest, ProgramsRegisteredByFullPath) {
    std::vector<ProcessStart> seen;
    RegisterProgram("C:\\Program Files\\Microsoft Office\\Office\\WINWORD.EXE",
                    [&](const ProcessStart& start) { seen.push_back(start); });

    // Unquoted, the path's blanks are tried one after the other, as the system does.
    EXPECT_NE(StartProcess("C:\\PROGRAM FILES\\Microsoft Office\\Office\\..\\Office\\winword.exe  /n x"), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].program, "C:\\PROGRAM FILES\\Microsoft Office\\Office\\..\\Office\\winword.exe");
    EXPECT_EQ(seen[0].arguments, "/n x");
    EXPECT_NE(StartProcess("\"c:\\program files\\microsoft office\\office\\WINWORD\""), 0);
    EXPECT_EQ(seen.size(), 2u);

    EXPECT_EQ(ErrorOf([] { StartProcess("WINWORD.EXE"); }), 53);
    EXPECT_EQ(ErrorOf([] { StartProcess("C:\\Other\\WINWORD.EXE"); }), 53);
    EXPECT_EQ(ErrorOf([] { StartProcess("\\WINWORD.EXE"); }), 53);
}

TEST_F(ProcessTest, AProgramThatFailsToStartRaisesItsError) {
    RegisterProgram("BROKEN.EXE", [](const ProcessStart&) { throw rt::RtError(53); });
    EXPECT_EQ(ErrorOf([] { StartProcess("broken.exe"); }), 53);
    EXPECT_TRUE(ProcessLog().empty());
}

}  // namespace
