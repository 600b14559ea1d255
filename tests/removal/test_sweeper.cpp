// The removal hook's routines, called directly on a fresh machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/profile.h"
#include "platform/system/regstore.h"
#include "removal/Sweeper.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using kelto::kSweeperMaxPath;

class SweeperRoutines : public testsupport::MachineTest {
protected:
    static bool Exists(const std::string& programPath) {
        return fs::exists(fs::symlink_status(testsupport::MachineHostPath(programPath)));
    }
};

TEST_F(SweeperRoutines, ReadRegistryStringTakesAnyTypeAndSkipsWhatWouldNotFit) {
    const std::string key = "Software\\Test";
    const struct {
        const char* name;
        std::uint32_t type;
        std::string data;
        int code;
        std::string text;
    } cases[] = {
        {"Text", sys::REG_SZ, std::string("C:\\P\\\0", 6), kelto::kRegDone, "C:\\P\\"},
        {"Binary", sys::REG_BINARY, "C:\\B", kelto::kRegDone, "C:\\B"},  // no NUL: ended
        {"Dword", sys::REG_DWORD, std::string("A\0\0\0", 4), kelto::kRegDone, "A"},
        {"Fits", sys::REG_SZ, std::string(259, 'f') + '\0', kelto::kRegDone, std::string(259, 'f')},
        {"TooLong", sys::REG_SZ, std::string(260, 'l') + '\0', kelto::kRegReadFailed, ""},
        {"NoRoomForNul", sys::REG_BINARY, std::string(260, 'n'), kelto::kRegReadFailed, ""},
        {"NulInside", sys::REG_BINARY, std::string("C:\\X\0junk", 9), kelto::kRegDone, "C:\\X"},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(sys::RegSetValue(sys::HKEY_LOCAL_MACHINE, key, c.name, c.type, c.data));
    for (const auto& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(kelto::ReadRegistryString(sys::HKEY_LOCAL_MACHINE, key, c.name, text, kSweeperMaxPath),
                  c.code)
            << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    std::string text;
    EXPECT_EQ(kelto::ReadRegistryString(sys::HKEY_LOCAL_MACHINE, key, "Missing", text, 260),
              kelto::kRegReadFailed);
    EXPECT_EQ(kelto::ReadRegistryString(sys::HKEY_LOCAL_MACHINE, "Software\\None", "Path", text, 260),
              kelto::kRegOpenFailed);
}

// Every value NextSectionValue yields from a buffer, walked as the hook walks it.
std::vector<std::string> Values(const std::string& buffer) {
    std::vector<std::string> values;
    std::size_t cursor = 0, next = 0;
    std::string value;
    while (kelto::NextSectionValue(buffer, cursor, next, value) == kelto::kValueCopied) {
        values.push_back(value);
        EXPECT_GT(next, cursor);
        cursor = next;
    }
    EXPECT_EQ(next, cursor);  // the end leaves the cursor where it was
    return values;
}

TEST_F(SweeperRoutines, NextSectionValueYieldsWhatFollowsEachEntrysFirstEquals) {
    using V = std::vector<std::string>;
    const std::string fits(259, 'v');
    const struct {
        const char* what;
        std::string buffer;
        V values;
    } cases[] = {
        {"two entries", std::string("Default=C:\\T\\Kelto\0user2=D:\\U\\Kelto\0\0", 36),
         V{"C:\\T\\Kelto", "D:\\U\\Kelto"}},
        {"entry without equals passed over", std::string("a=1\0noequals\0b=2\0\0", 18), V{"1", "2"}},
        {"empty value and second equals", std::string("Default=\0k=x=y\0\0", 16), V{"", "x=y"}},
        {"empty section", std::string("\0\0", 2), V{}},
        {"no bytes at all", "", V{}},
        {"unterminated buffer", "a=1", V{"1"}},
        {"longest value that fits", "a=" + fits + std::string("\0\0", 2), V{fits}},
        {"value too long skipped whole", "a=" + fits + "x" + std::string("\0b=2\0\0", 6), V{"2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Values(c.buffer), c.values) << c.what;
}

TEST_F(SweeperRoutines, ReadIniSectionReadsALargeSectionWhole) {
    const std::string file = "C:\\Program Files\\Kelto\\ver.dat";
    testsupport::WriteMachineFile(file, "");
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i) {  // about 360 bytes: buffers of 200 and 400
        const std::string folder =
            "C:\\Users\\user" + std::to_string(i) + "\\Application Data\\Templates\\Kelto";
        ASSERT_TRUE(sys::WritePrivateProfileString("Users", "user" + std::to_string(i), folder, file));
        expected.push_back(folder);
    }
    std::string buffer;
    ASSERT_EQ(kelto::ReadIniSection("users", buffer, "C:\\PROGRAM FILES\\KELTO\\VER.DAT"), kelto::kIniDone);
    EXPECT_GT(buffer.size(), 200u);
    EXPECT_EQ(Values(buffer), expected);

    // A missing section or file reads as an empty one.
    for (const char* missing : {"C:\\Program Files\\Kelto\\none.dat", "Q:\\ver.dat"}) {
        ASSERT_EQ(kelto::ReadIniSection("Users", buffer, missing), kelto::kIniDone) << missing;
        EXPECT_TRUE(Values(buffer).empty()) << missing;
    }
    ASSERT_EQ(kelto::ReadIniSection("Other", buffer, file), kelto::kIniDone);
    EXPECT_TRUE(Values(buffer).empty());
}

TEST_F(SweeperRoutines, DeleteMatchingFilesGoesOnPastAFileItCannotDelete) {
    for (const char* name : {"a.wiz", "B.WIZ", "c.wiz", "keep.doc"})
        testsupport::WriteMachineFile(std::string("C:\\D\\") + name, "x");
    fs::create_directories(testsupport::MachineHostPath("C:\\D") + "/sub.wiz");
    // "B.WIZ" cannot be deleted (read-only); the files after it in the search still go.
    fs::permissions(testsupport::MachineHostPath("C:\\D\\B.WIZ"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    EXPECT_EQ(kelto::DeleteMatchingFiles("C:\\D", "\\*.wiz"), kelto::kDeleteFailed);
    EXPECT_FALSE(Exists("C:\\D\\a.wiz"));
    EXPECT_TRUE(Exists("C:\\D\\B.WIZ"));
    EXPECT_FALSE(Exists("C:\\D\\c.wiz"));
    EXPECT_TRUE(Exists("C:\\D\\sub.wiz"));
    EXPECT_TRUE(Exists("C:\\D\\keep.doc"));

    fs::permissions(testsupport::MachineHostPath("C:\\D\\B.WIZ"), fs::perms::owner_write,
                    fs::perm_options::add);
    EXPECT_EQ(kelto::DeleteMatchingFiles("C:\\D", "\\*.wiz"), kelto::kDeleteDone);
    EXPECT_FALSE(Exists("C:\\D\\B.WIZ"));
    // Only a folder matches now; a missing folder matches nothing.
    EXPECT_EQ(kelto::DeleteMatchingFiles("C:\\D", "\\*.wiz"), kelto::kDeleteNoMatch);
    EXPECT_EQ(kelto::DeleteMatchingFiles("C:\\Missing", "\\*.wiz"), kelto::kDeleteNoMatch);
}

TEST_F(SweeperRoutines, NamesThatWouldNotFitAreSkippedNeverCut) {
    // A folder of 200 bytes holds "x" * 66 & ".wiz": its full name takes 271 bytes. Cut to 259
    // bytes it would name the file "x" * 58, which must stay too.
    const std::string folder = "C:\\Long\\" + std::string(192, 'L');
    ASSERT_EQ(folder.size(), 200u);
    const std::string longName = std::string(66, 'x') + ".wiz";
    const std::string cutName = std::string(58, 'x');
    for (const std::string& name : {longName, cutName, std::string("KeltoWz1.DAT")})
        testsupport::WriteMachineFile(folder + "\\" + name, "x");

    EXPECT_EQ(kelto::DeleteMatchingFiles(folder, "\\*.wiz"), kelto::kDeleteFailed);
    EXPECT_TRUE(Exists(folder + "\\" + longName));
    EXPECT_TRUE(Exists(folder + "\\" + cutName));
    kelto::CleanUserFolder(folder);
    EXPECT_FALSE(Exists(folder + "\\KeltoWz1.DAT"));
    EXPECT_TRUE(Exists(folder + "\\" + longName));

    // A folder too long for its patterns is left whole.
    const std::string deep = "C:\\Deep\\" + std::string(240, 'D');
    testsupport::WriteMachineFile(deep + "\\a.wiz", "x");
    EXPECT_EQ(kelto::DeleteMatchingFiles(deep, "\\KeltoWZ?.dat"), kelto::kDeleteNoMatch);
    kelto::CleanUserFolder(deep);
    EXPECT_TRUE(Exists(deep + "\\a.wiz"));
}

TEST_F(SweeperRoutines, CleanUserFolderSkipsWhatIsNoFullFolderPath) {
    // Matching files where a folder that is empty, relative or a root would lead a search: the
    // drive's root (the current folder) and "Kelto" in it.
    for (const char* file : {"C:\\a.wiz", "C:\\KeltoWz1.DAT", "C:\\Kelto\\a.wiz", "C:\\T\\a.wiz"})
        testsupport::WriteMachineFile(file, "x");
    for (const char* folder : {"", "Kelto", "\\Kelto", "C:Kelto", "C:", "C:\\", "C:\\\\", "c:/", "C:\\T\\..",
                               "C:\\T\\..\\.", "Q:\\T", "\\\\server\\share"}) {
        kelto::CleanUserFolder(folder);
        for (const char* file : {"C:\\a.wiz", "C:\\KeltoWz1.DAT", "C:\\Kelto\\a.wiz", "C:\\T\\a.wiz"})
            EXPECT_TRUE(Exists(file)) << "folder \"" << folder << "\" took " << file;
    }
    kelto::CleanUserFolder("C:\\T\\..\\Kelto");  // a full path that names a folder below the root
    EXPECT_FALSE(Exists("C:\\Kelto"));
    EXPECT_TRUE(Exists("C:\\T\\a.wiz"));
}

TEST_F(SweeperRoutines, AProgramFolderTooLongForItsRegistrationFileIsSkippedNeverCut) {
    // The program folder & "VER.DAT" takes 259 bytes (fits with its NUL) or 260 (does not). Cut to
    // 259 bytes the longer one would name "VER.DA", whose users must stay as they are too.
    const struct {
        std::size_t nameLength;
        bool cleaned;
    } cases[] = {{127, true}, {128, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameLength);
        const std::string folder =
            "C:\\" + std::string(120, 'P') + "\\" + std::string(c.nameLength, 'Q') + "\\";
        ASSERT_EQ(folder.size() + std::string("VER.DAT").size(), c.cleaned ? 259u : 260u);
        ASSERT_TRUE(sys::RegSetText(sys::HKEY_LOCAL_MACHINE, kelto::kSweeperAppPathsKey, "Path", folder));
        testsupport::WriteMachineFile(folder + "VER.DAT", "[Users]\r\nDefault=C:\\D\r\n");
        testsupport::WriteMachineFile(folder + "VER.DA", "[Users]\r\nDefault=C:\\E\r\n");
        for (const char* file : {"C:\\D\\KeltoWz1.DAT", "C:\\E\\KeltoWz1.DAT"})
            testsupport::WriteMachineFile(file, "x");

        EXPECT_EQ(kelto::SweeperInitialize(), 0);
        EXPECT_EQ(Exists("C:\\D"), !c.cleaned);
        EXPECT_TRUE(Exists("C:\\E\\KeltoWz1.DAT"));
    }
}

}  // namespace
