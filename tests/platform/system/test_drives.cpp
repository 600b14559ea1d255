#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "tests/support/run_error.h"
#include "tests/support/test_machine.h"

namespace {

using testsupport::MachineTest;
using testsupport::WriteMachineFile;

using testsupport::ErrorOf;

class DrivesTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        c_ = prefix() + "/drive_c";
        WriteMachineFile("C:\\Program Files\\Kelto\\KTUSENG.DAT", "x");
        // "Café\Ÿes.txt" on the host; "\xC9" is É and "\xFF" is ÿ in Windows-1252.
        std::filesystem::create_directories(c_ + "/Caf\xC3\xA9");
        testsupport::WriteHostFile(c_ + "/Caf\xC3\xA9/\xC5\xB8"
                                        "es.txt",
                                   "y");
    }
    std::string c_;
};

TEST_F(DrivesTest, ResolvesEachPartWithoutRegardToCaseAndKeepsMissingPartsAsWritten) {
    struct Case {
        const char* program;
        std::string host;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Kelto\\KTUSENG.DAT", c_ + "/Program Files/Kelto/KTUSENG.DAT"},
        {"c:\\PROGRAM FILES\\kelto\\ktuseng.dat", c_ + "/Program Files/Kelto/KTUSENG.DAT"},
        {"c:/program files/KELTO/New Folder/Sub/a.TXT", c_ + "/Program Files/Kelto/New Folder/Sub/a.TXT"},
        {"C:\\windows\\..\\Program files\\.\\kelto\\", c_ + "/Program Files/Kelto/"},
        {"C:\\..\\..\\WINDOWS\\temp", c_ + "/Windows/Temp"},
        {"C:\\", c_ + "/"},
        {"C:\\CAF\xC9\\\xFF"
         "ES.TXT",
         c_ + "/Caf\xC3\xA9/\xC5\xB8"
              "es.txt"},
        {"Z:\\", "/"},
        {"z:\\tmp\\..\\", "/"},
        // Relative paths start at the current folder, C:\ when the machine opens.
        {"windows\\TEMP\\new.tmp", c_ + "/Windows/Temp/new.tmp"},
        {"\\Program Files", c_ + "/Program Files"},
        {"c:kelto.ini", c_ + "/kelto.ini"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(sys::ResolvePath(test.program), test.host) << test.program;
    }
    // Z: reaches the host's own files, here the prefix itself in another letter case.
    std::string z = sys::ProgramPath(prefix());
    EXPECT_EQ(z.substr(0, 3), "Z:\\");
    EXPECT_EQ(sys::ResolvePath(rt::UCase(z) + "\\DRIVE_C\\windows"), c_ + "/Windows");
}

TEST_F(DrivesTest, PrefersTheExactNameWhenTwoHostNamesDifferOnlyInCase) {
    std::filesystem::create_directories(c_ + "/data");
    std::filesystem::create_directories(c_ + "/DATA");
    EXPECT_EQ(sys::ResolvePath("C:\\data"), c_ + "/data");
    EXPECT_EQ(sys::ResolvePath("C:\\DATA"), c_ + "/DATA");
    EXPECT_EQ(sys::ResolvePath("C:\\Data"), c_ + "/DATA");  // the first in byte order
}

TEST_F(DrivesTest, RelativePathsFollowTheCurrentFolder) {
    EXPECT_EQ(sys::CurrentFolder(), "C:\\");
    sys::SetCurrentFolder("c:\\program files\\kelto");
    EXPECT_EQ(sys::CurrentFolder(), "C:\\program files\\kelto\\");
    EXPECT_EQ(sys::ResolvePath("ktuseng.dat"), c_ + "/Program Files/Kelto/KTUSENG.DAT");
    EXPECT_EQ(sys::ResolvePath("..\\..\\Windows"), c_ + "/Windows");
    EXPECT_EQ(sys::ResolvePath("C:KTUSENG.DAT"), c_ + "/Program Files/Kelto/KTUSENG.DAT");
    EXPECT_EQ(sys::ResolvePath("Z:tmp"), "/tmp");  // another drive: from its root
    EXPECT_EQ(sys::FullPath("a\\.\\b\\..\\c.txt"), "C:\\program files\\kelto\\a\\c.txt");
    EXPECT_EQ(ErrorOf([] { sys::SetCurrentFolder("C:\\No Such Folder"); }), 76);
    EXPECT_EQ(ErrorOf([] { sys::SetCurrentFolder("C:\\Program Files\\Kelto\\KTUSENG.DAT"); }), 76);
    EXPECT_EQ(sys::CurrentFolder(), "C:\\program files\\kelto\\");

    // The run-time's CurDir and ChDir use the machine's folder.
    EXPECT_EQ(rt::CurDir(), "C:\\program files\\kelto");
    rt::ChDir("\\Windows\\Temp");
    EXPECT_EQ(sys::CurrentFolder(), "C:\\Windows\\Temp\\");
    rt::ChDir("Z:\\");
    EXPECT_EQ(rt::CurDir(), "Z:\\");
    EXPECT_EQ(sys::ResolvePath("tmp"), "/tmp");
}

TEST_F(DrivesTest, BadPathsRaiseTheirErrors) {
    struct Case {
        const char* program;
        int error;
    };
    const Case cases[] = {
        {"D:\\data.txt", 68}, {"q:", 68},       {"", 52},      {"\\\\server\\share\\a", 52},
        {"C:\\a:b.txt", 52},  {"C:\\a\tb", 52}, {"1:\\a", 52},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ErrorOf([&] { sys::ResolvePath(test.program); }), test.error) << test.program;
    }
    // The run-time's files reach the drive layer through its resolver.
    EXPECT_EQ(ErrorOf([] { rt::HostPath("E:\\x"); }), 68);
    EXPECT_EQ(rt::HostPath("c:\\windows"), c_ + "/Windows");
}

TEST_F(DrivesTest, ProgramPathOfHostPaths) {
    EXPECT_EQ(sys::ProgramPath(c_ + "/Program Files/Kelto/KTUSENG.DAT"),
              "C:\\Program Files\\Kelto\\KTUSENG.DAT");
    EXPECT_EQ(sys::ProgramPath(c_), "C:\\");
    EXPECT_EQ(sys::ProgramPath(c_ + "/Windows/../Caf\xC3\xA9"), "C:\\Caf\xE9");
    EXPECT_EQ(sys::ProgramPath("/tmp/x.csv"), "Z:\\tmp\\x.csv");
    EXPECT_EQ(sys::ProgramPath("/"), "Z:\\");
    EXPECT_EQ(sys::ProgramPath(prefix() + "/HKLM.reg"), sys::ProgramPath(prefix()) + "\\HKLM.reg");
}

TEST_F(DrivesTest, AHostNameHoldingABackslashHasNoProgramPath) {
    // "x\y.csv" would read as the file y.csv in the folder x, which may well exist.
    std::filesystem::create_directories(c_ + "/x");
    testsupport::WriteHostFile(c_ + "/x/y.csv", "the other file");
    testsupport::WriteHostFile(c_ + "/x\\y.csv", "this file");
    for (const std::string& host : {c_ + "/x\\y.csv", std::string("/tmp/a\\b/c.csv")}) {
        try {
            sys::ProgramPath(host);
            ADD_FAILURE() << host;
        } catch (const rt::RtError& e) {
            EXPECT_EQ(e.number, 52);
            EXPECT_NE(std::string(e.what()).find(host.substr(host.find('\\') - 1)), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(rt::Dir("C:\\x*"), "");
    EXPECT_EQ(rt::Dir("C:\\x*", rt::vbDirectory), "x");
    EXPECT_EQ(rt::Dir(), "");
}

TEST_F(DrivesTest, DriveTypesAndVolumes) {
    struct Case {
        const char* root;
        int type;
    };
    const Case cases[] = {
        {"C:\\", sys::DRIVE_FIXED},
        {"c:", sys::DRIVE_FIXED},
        {"Z:/", sys::DRIVE_FIXED},
        {"D:\\", sys::DRIVE_NO_ROOT_DIR},
        {"C:\\Windows", sys::DRIVE_NO_ROOT_DIR},
        {"x", sys::DRIVE_NO_ROOT_DIR},
    };
    for (const auto& test : cases) EXPECT_EQ(sys::GetDriveType(test.root), test.type) << test.root;

    int length = 0;
    EXPECT_TRUE(sys::GetVolumeMaxComponentLength("C:\\", length));
    EXPECT_EQ(length, 255);
    length = 0;
    EXPECT_TRUE(sys::GetVolumeMaxComponentLength("z:\\", length));
    EXPECT_EQ(length, 255);
    EXPECT_FALSE(sys::GetVolumeMaxComponentLength("A:\\", length));

    EXPECT_EQ(sys::PathRoot("C:\\Program Files\\x"), "C:\\");
    EXPECT_EQ(sys::PathRoot("relative\\x"), "");
    EXPECT_EQ(sys::GetShortPathName("c:\\program files\\kelto\\ktuseng.dat"),
              "c:\\program files\\kelto\\ktuseng.dat");
    EXPECT_EQ(sys::GetShortPathName("C:\\Program Files\\Kelto\\none.dat"), "");
    EXPECT_TRUE(sys::ProgramFileExists("C:\\PROGRAM FILES\\KELTO\\KTUSENG.DAT"));
    EXPECT_FALSE(sys::ProgramFileExists("C:\\Program Files\\Kelto"));
    EXPECT_TRUE(sys::ProgramFolderExists("C:\\Program Files\\Kelto\\"));
    EXPECT_FALSE(sys::ProgramFolderExists("D:\\"));
}

TEST_F(DrivesTest, TempFilesAreNewEmptyPrivateAndUnique) {
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) {
        std::string path = sys::MakeTempFile("ZRLONG");
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(path.rfind("C:\\Windows\\Temp\\ZRL", 0), 0u) << path;
        std::string name = path.substr(16);
        ASSERT_EQ(name.size(), 11u) << name;  // ZRL, four hex digits, .tmp
        EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 3), 7u) << name;
        EXPECT_EQ(name.substr(7), ".tmp");
        names.insert(name);

        struct stat st;
        ASSERT_EQ(::stat(sys::ResolvePath(path).c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(names.size(), 40u);

    // Another folder, named without its final "\", and a prefix shorter than three characters.
    std::string other = sys::MakeTempFile("A", "c:\\program files\\kelto");
    EXPECT_EQ(other.rfind("c:\\program files\\kelto\\A", 0), 0u) << other;
    EXPECT_TRUE(sys::ProgramFileExists(other));
    EXPECT_EQ(sys::MakeTempFile("ZRL", "C:\\No Such Folder\\"), "");
    EXPECT_EQ(sys::MakeTempFile("ZRL", "D:\\"), "");
}

TEST(DrivesWithoutMachine, OnlyTheHostDriveIsReached) {
    EXPECT_FALSE(sys::MachineIsOpen());
    EXPECT_EQ(sys::ResolvePath("Z:\\tmp"), "/tmp");
    EXPECT_EQ(ErrorOf([] { sys::ResolvePath("C:\\Windows"); }), 68);
    EXPECT_EQ(rt::HostPath("plain/host/path"), "plain/host/path");
}

}  // namespace
