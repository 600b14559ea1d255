#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/process.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadHostFile;
using testsupport::TempDir;

TEST(MachineOpen, MakesTheFoldersAndRegistryFilesItLacks) {
    TempDir temp;
    std::string prefix = temp.path() + "/new/machine";
    sys::MachineOpen(prefix);
    EXPECT_EQ(sys::MachinePrefix(), prefix);
    EXPECT_TRUE(fs::is_directory(prefix + "/drive_c/Windows/Temp"));
    EXPECT_TRUE(fs::is_directory(prefix + "/drive_c/Program Files"));
    EXPECT_EQ(ReadHostFile(prefix + "/HKLM.reg"), "REGEDIT4\r\n\r\n");
    EXPECT_EQ(ReadHostFile(prefix + "/HKCU.reg"), "REGEDIT4\r\n\r\n");
    sys::MachineClose();
    EXPECT_EQ(sys::MachinePrefix(), "");
}

TEST(MachineOpen, UsesFoldersThatExistInAnotherCase) {
    TempDir temp;
    fs::create_directories(temp.path() + "/drive_c/WINDOWS/TEMP");
    sys::MachineOpen(temp.path() + "/");
    EXPECT_EQ(sys::MachinePrefix(), temp.path());
    EXPECT_FALSE(fs::exists(temp.path() + "/drive_c/Windows"));
    EXPECT_EQ(sys::ResolvePath(sys::TempFolder()), temp.path() + "/drive_c/WINDOWS/TEMP/");
    sys::MachineClose();
}

TEST(MachineOpen, CloseForgetsAllMachineState) {
    TempDir temp;
    sys::MachineOpen(temp.path());
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_CURRENT_USER, "Software\\Kelto", "", "x"));
    sys::SetCurrentFolder("C:\\Windows");
    sys::RegisterProgram("TOOL.EXE", [](const sys::ProcessStart&) {});
    sys::StartProcess("tool.exe");
    sys::MachineClose();

    EXPECT_FALSE(sys::MachineIsOpen());
    EXPECT_FALSE(sys::RegKeyExists(sys::HKEY_CURRENT_USER, "Software\\Kelto"));
    EXPECT_EQ(sys::CurrentFolder(), "C:\\");
    EXPECT_TRUE(sys::ProcessLog().empty());
    EXPECT_EQ(rt::HostPath("C:\\Windows"), "C:\\Windows");  // no resolver left

    // The same prefix opened again brings back what was written through.
    sys::MachineOpen(temp.path());
    EXPECT_TRUE(sys::RegKeyExists(sys::HKEY_CURRENT_USER, "Software\\Kelto"));
    EXPECT_THROW(sys::StartProcess("tool.exe"), rt::RtError);  // programs register again
    sys::MachineClose();
}

TEST(MachineOpen, DefaultPrefixComesFromTheEnvironment) {
    const char* saved = std::getenv("KELTO_PREFIX");
    std::string savedValue = saved ? saved : "";
    ::setenv("KELTO_PREFIX", "/srv/kelto", 1);
    EXPECT_EQ(sys::DefaultPrefix(), "/srv/kelto");
    ::unsetenv("KELTO_PREFIX");
    std::string fallback = sys::DefaultPrefix();
    EXPECT_EQ(fallback.substr(fallback.size() - 19), "/.local/share/kelto");
    if (saved) ::setenv("KELTO_PREFIX", savedValue.c_str(), 1);
}

TEST(ReplaceHostFile, ReplacesWholeKeepsModeAndLeavesNothingBehind) {
    TempDir temp;
    std::string file = temp.file("a.txt");
    testsupport::WriteHostFile(file, "old");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(sys::ReplaceHostFile(file, "new text"));
    EXPECT_EQ(ReadHostFile(file), "new text");
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    EXPECT_FALSE(sys::ReplaceHostFile(temp.file("missing/b.txt"), "x"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.path())) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left beside it
    EXPECT_EQ(sys::ReadHostBytes(temp.file("missing/b.txt")), std::nullopt);
    EXPECT_EQ(sys::ReadHostBytes(temp.path()), std::nullopt);
}

}  // namespace
