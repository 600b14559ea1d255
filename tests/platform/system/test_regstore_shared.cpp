// The hive files are one registry shared by every program of the machine: programs here are
// child processes, each opening the same prefix.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace {

using namespace sys;
using namespace std::string_literals;
using testsupport::MachineTest;
using testsupport::ReadHostFile;
using testsupport::TempDir;
using testsupport::WriteHostFile;

// Every test here writes under this one key, so the value counts can be checked per test.
constexpr const char* kKey = "Software\\Kelto\\Shared";

// Starts another program of the machine in prefix: a child process that opens the machine
// afresh and runs body; its exit status is 0 when body returned true.
pid_t StartProgram(const std::string& prefix, const std::function<bool()>& body) {
    // fork copies this process, including its open machine. The child closes it and reopens the
    // prefix, so it reads the hives from the files as a separate program would.
    pid_t pid = ::fork();
    if (pid == 0) {
        // ok starts false, so an exception in setup or in body reports failure. _exit ends the
        // child without running the parent's atexit handlers.
        bool ok = false;
        try {
            sys::MachineClose();
            sys::MachineOpen(prefix);
            ok = body();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    return pid;
}

bool Succeeded(pid_t pid) {
    int status = 0;
    // A failed fork (pid -1), death by a signal or a nonzero exit all count as failure.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Text(HKEY root, const std::string& key, const std::string& name) {
    auto value = RegQueryValue(root, key, name);
    // Returns raw bytes, so strings keep their trailing zero; a missing value gives the marker
    // (none), which no stored string here equals.
    return value ? value->data : "(none)";
}

using RegistrySharedTest = MachineTest;

TEST_F(RegistrySharedTest, AChangeByAnotherProgramIsSeenAndKept) {
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "Mine", "1"));
    // The child must see the parent's earlier write as soon as it opens the machine.
    ASSERT_TRUE(Succeeded(StartProgram(prefix(), [] {
        return Text(HKEY_CURRENT_USER, kKey, "Mine") == "1\0"s &&
               RegSetText(HKEY_CURRENT_USER, kKey, "Theirs", "2") &&
               RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Made");
    })));
    // The parent sees both of the child's changes, in HKCU and HKLM, without reopening.
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Theirs"), "2\0"s);
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, "Software\\Made"));

    // The next change here is made to the registry as the other program left it.
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "Mine", "3"));
    // Reopening reads only the files. So Mine=3 beside Theirs=2 shows that the parent's write kept
    // the child's change rather than replacing the file from an older copy.
    sys::MachineClose();
    sys::MachineOpen(prefix());
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Mine"), "3\0"s);
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Theirs"), "2\0"s);
}

TEST_F(RegistrySharedTest, ProgramsWritingTogetherLoseNothing) {
    // Two children and the parent each write 25 distinct names at the same time, 75 in all.
    constexpr int kPrograms = 3;
    constexpr int kValues = 25;
    auto writeAll = [](int program) {
        bool ok = true;
        for (int i = 0; i < kValues; ++i) {
            const std::string name = "P" + std::to_string(program) + "V" + std::to_string(i);
            // The call comes before && ok, so every write runs even after one has failed; ok only
            // records the failure.
            ok = RegSetDword(HKEY_CURRENT_USER, kKey, name, i) && ok;
        }
        return ok;
    };
    std::vector<pid_t> programs;
    for (int p = 1; p < kPrograms; ++p)
        programs.push_back(StartProgram(prefix(), [&] { return writeAll(p); }));
    EXPECT_TRUE(writeAll(0));
    for (pid_t pid : programs) EXPECT_TRUE(Succeeded(pid));
    // All 75 names present means no program's write replaced another's.
    EXPECT_EQ(RegEnumValueList(HKEY_CURRENT_USER, kKey).value().size(), std::size_t{kPrograms * kValues});
}

TEST_F(RegistrySharedTest, AFileChangedBehindTheMachinesBackIsReadAgain) {
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "Old", "1"));
    // Writing the host file directly, past the registry calls, replaces Old with New, and the next
    // query reads the new file.
    WriteHostFile(prefix() + "/HKCU.reg",
                  "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelto\\Shared]\r\n\"New\"=\"2\"\r\n");
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "New"), "2\0"s);
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Old"), "(none)");

    std::filesystem::remove(prefix() + "/HKCU.reg");  // a missing file is an empty hive
    // With the file removed, the hive is empty and the key is gone.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kKey));
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "Again", "3"));
    // The next write recreates the file with just the hive's current contents.
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), RegExportHive(HKEY_CURRENT_USER));
}

// Runs change with files limited to a few bytes, so that writing a hive fails as on a full disk.
bool WithFullDisk(const std::function<bool()>& change) {
    // Keeps the current limit so it can be restored after change.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring the
    // signal makes the write fail with an error instead.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;  // less than an empty hive
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    // Any hive write inside change runs under the tiny limit and fails.
    bool result = change();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    return result;
}

TEST_F(RegistrySharedTest, AFailedWriteLeavesTheOldValueEverywhere) {
    // before is the file holding Path=old, to compare with after the failed writes.
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "Path", "old"));
    const std::string before = ReadHostFile(prefix() + "/HKCU.reg");
    // Each kind of change must report failure when its hive cannot be written: replacing a value,
    // adding one, deleting a key tree and importing.
    EXPECT_FALSE(WithFullDisk([] { return RegSetText(HKEY_CURRENT_USER, kKey, "Path", "new"); }));
    EXPECT_FALSE(WithFullDisk([] { return RegSetText(HKEY_CURRENT_USER, kKey, "Added", "x"); }));
    EXPECT_FALSE(WithFullDisk([] { return RegDeleteKey(HKEY_CURRENT_USER, "Software"); }));
    EXPECT_FALSE(WithFullDisk([] {
        return RegImportText(
            "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Kelto\\Shared]\r\n\"Path\"=\"imported\"\r\n");
    }));
    // Neither the file nor the values seen by queries change.
    EXPECT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), before);
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Path"), "old\0"s);
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Added"), "(none)");

    // The next good write carries only its own change.
    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "Other", "y"));
    // Reopening reads only the file. Path still old and Added still absent show that no failed
    // change was carried along by this good write.
    sys::MachineClose();
    sys::MachineOpen(prefix());
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Path"), "old\0"s);
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Added"), "(none)");
    EXPECT_EQ(Text(HKEY_CURRENT_USER, kKey, "Other"), "y\0"s);
}

TEST_F(RegistrySharedTest, AHiveUnreadableAtStartIsWrittenOnceItCanBeRead) {
    // As when another program starting on the same new machine makes the file a moment later.
    sys::MachineClose();
    std::filesystem::remove(prefix() + "/HKCU.reg");
    // A directory at the hive's path makes the hive unreadable rather than missing; a missing file
    // would count as an empty hive.
    std::filesystem::create_directories(prefix() + "/HKCU.reg/being made");
    sys::MachineOpen(prefix());
    // A write is refused while its hive cannot be read.
    EXPECT_FALSE(RegSetText(HKEY_CURRENT_USER, kKey, "x", "1"));

    std::filesystem::remove_all(prefix() + "/HKCU.reg");
    // The file another program made appears. The next write reads it first, so Software\Theirs is
    // kept beside the new value.
    WriteHostFile(prefix() + "/HKCU.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Theirs]\r\n");
    EXPECT_TRUE(RegSetText(HKEY_CURRENT_USER, kKey, "x", "1"));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, "Software\\Theirs"));
}

// A plain TEST with a prefix that does not exist yet, so all six children start together on a new
// machine. Each child writes to both hives.
TEST(RegistryShared, ProgramsStartingTogetherOnANewMachineAllWrite) {
    TempDir temp;
    const std::string prefix = temp.path() + "/new";
    std::vector<pid_t> programs;
    for (int p = 0; p < 6; ++p) {
        programs.push_back(StartProgram(prefix, [p] {
            return RegSetDword(HKEY_CURRENT_USER, kKey, "P" + std::to_string(p), p) &&
                   RegSetDword(HKEY_LOCAL_MACHINE, kKey, "P" + std::to_string(p), p);
        }));
    }
    for (pid_t pid : programs) EXPECT_TRUE(Succeeded(pid));
    // The parent opens the machine only after every child has exited, and closes it itself since
    // no fixture does.
    sys::MachineOpen(prefix);
    EXPECT_EQ(RegEnumValueList(HKEY_CURRENT_USER, kKey).value().size(), 6u);
    EXPECT_EQ(RegEnumValueList(HKEY_LOCAL_MACHINE, kKey).value().size(), 6u);
    sys::MachineClose();
}

// A key path of depth levels below Software.
std::string DeepPath(std::size_t depth) {
    std::string path = "Software";
    for (std::size_t i = 1; i < depth; ++i) path += "\\k";
    return path;
}

TEST_F(RegistrySharedTest, KeysNestAsDeepAsWindowsAllowsAndNoDeeper) {
    // 512 levels is accepted, and 513 is refused both for creating a key and for setting a value.
    EXPECT_TRUE(RegSetText(HKEY_CURRENT_USER, DeepPath(512), "Deepest", "yes"));
    EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, DeepPath(513)));
    EXPECT_FALSE(RegSetText(HKEY_CURRENT_USER, DeepPath(513), "Deeper", "no"));
    // Under HKEY_CLASSES_ROOT the depth counts from HKLM's root, so 2 plus 511 levels gives 513,
    // one past the limit.
    EXPECT_FALSE(RegCreateKey(HKEY_CLASSES_ROOT, DeepPath(511)));  // Software\Classes is two levels
    // One part of a key path may have 255 characters but not 256.
    EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, "Software\\" + std::string(256, 'n')));
    EXPECT_TRUE(RegCreateKey(HKEY_CURRENT_USER, "Software\\" + std::string(255, 'n')));

    sys::MachineClose();
    sys::MachineOpen(prefix());
    EXPECT_EQ(Text(HKEY_CURRENT_USER, DeepPath(512), "Deepest"), "yes\0"s);
}

TEST_F(RegistrySharedTest, AFileWithKeysNestedTooDeepKeepsTheRest) {
    // A header 50000 levels deep, far past 512, with a value under it; the path alone takes 100000
    // bytes, two per level.
    std::string deep = "[HKEY_CURRENT_USER\\" + DeepPath(50000) + "]\r\n\"Lost\"=\"1\"\r\n";
    sys::MachineClose();
    WriteHostFile(prefix() + "/HKCU.reg",
                  "REGEDIT4\r\n\r\n" + deep + "[HKEY_CURRENT_USER\\Software\\Kept]\r\n\"Kept\"=\"yes\"\r\n");
    sys::MachineOpen(prefix());
    EXPECT_EQ(Text(HKEY_CURRENT_USER, "Software\\Kept", "Kept"), "yes\0"s);
    // Not even Software\k is created, so the whole too-deep header and its value are dropped.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, DeepPath(2)));
    // Dropping it counts as damage, so a spare copy of the file is kept.
    EXPECT_TRUE(std::filesystem::exists(prefix() + "/HKCU.reg.bad"));

    ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\Kept", "More", "1"));
    // The rewritten file holds only what was kept, far less than the dropped header's 100000
    // bytes.
    EXPECT_LT(std::filesystem::file_size(prefix() + "/HKCU.reg"), 1000u);
}

// Damaged hive files, made from pieces of the format: whatever is read from one is written
// back as a file that reads back the same.
TEST_F(RegistrySharedTest, RandomHiveFilesAreReadAndWrittenBackTheSame) {
    // Fragments of the hive format are joined at random to make damaged files: line-end variants,
    // headers, escapes, continuations, comments, blanks and stray bytes.
    const std::vector<std::string> pieces = {"REGEDIT4\r\n",
                                             "\r\n",
                                             "\n",
                                             "\r",
                                             "[HKEY_CURRENT_USER\\Software",
                                             "\\Kelto",
                                             "\\",
                                             "]",
                                             "[-",
                                             "[",
                                             "HKEY_LOCAL_MACHINE\\x",
                                             "\"Name\"=",
                                             "@=",
                                             "\"",
                                             "text",
                                             "\\\\",
                                             "\\\"",
                                             "dword:",
                                             "0000002a",
                                             "hex:",
                                             "hex(7):",
                                             "00,",
                                             "ff",
                                             ",\\\r\n  ",
                                             "=-",
                                             ";",
                                             " ",
                                             "\t",
                                             "\xEF\xBB\xBF",
                                             "\x01",
                                             "\0"s};
    // The fixed seed makes every run build the same files, so a failure repeats.
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        // Odd rounds start with a valid header. Even rounds have none unless a piece supplies it,
        // so both read and refused files are made.
        std::string text = i % 2 ? "REGEDIT4\r\n" : "";
        // Each file gets 0 to 59 random pieces.
        for (int n = static_cast<int>(random() % 60); n > 0; --n) text += pieces[random() % pieces.size()];
        std::filesystem::remove(prefix() + "/HKCU.reg");
        WriteHostFile(prefix() + "/HKCU.reg", text);
        const std::string read = RegExportHive(HKEY_CURRENT_USER);  // read again: the file changed
        // Written back with a comment that makes its size differ, so that the change is seen even
        // when the file system's clock has not moved.
        std::string comment = "; written back\r\n";
        // The comment is 16 bytes long. If read is 30 bytes and text 46, the sizes would match, so
        // a second ; makes it 47.
        if (read.size() + comment.size() == text.size()) comment.insert(0, ";");
        std::filesystem::remove(prefix() + "/HKCU.reg");
        WriteHostFile(prefix() + "/HKCU.reg", read + comment);
        // The export must read back to itself, even with the comment added.
        ASSERT_EQ(RegExportHive(HKEY_CURRENT_USER), read) << text;
        // Every tenth round also writes a value. The hive loaded from a random file must then be
        // written out equal to its export.
        if (i % 10 == 0) {
            ASSERT_TRUE(RegSetText(HKEY_CURRENT_USER, "Software\\Fuzz", "n", std::to_string(i)));
            ASSERT_EQ(ReadHostFile(prefix() + "/HKCU.reg"), RegExportHive(HKEY_CURRENT_USER)) << text;
        }
    }
}

}  // namespace
