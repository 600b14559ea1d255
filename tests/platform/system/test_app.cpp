#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/system/app.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "tests/support/test_machine.h"

namespace {

using AppTest = testsupport::MachineTest;

std::string LockPath() { return sys::MachinePrefix() + "/KeltoWiz.lock"; }

// Tries the instance lock as another process would; true when it could be taken.
bool OtherCanTakeLock() {
    const int fd = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool taken = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return taken;
}

TEST_F(AppTest, DefaultsAndSettings) {
    // The test's machine names the program and its folder, as a program's main would.
    EXPECT_EQ(sys::AppPath(), "C:\\Program Files\\Kelto");
    EXPECT_EQ(sys::AppExeName(), "KeltoWiz");
    EXPECT_EQ(sys::AppTitle(), "KeltoWiz");
    EXPECT_EQ(sys::AppHelpFile(), "");
    sys::SetAppPath("C:\\Kelto");
    sys::SetAppTitle("Kelto Wizard");
    sys::SetAppHelpFile("C:\\Kelto\\KeltoWiz.HLP>(W95SEC)");
    EXPECT_EQ(sys::AppPath(), "C:\\Kelto");
    EXPECT_EQ(sys::AppTitle(), "Kelto Wizard");
    EXPECT_EQ(sys::AppHelpFile(), "C:\\Kelto\\KeltoWiz.HLP>(W95SEC)");
    // Reset: the name stays (it is the process's), the rest is back to nothing set.
    sys::ResetAppState();
    EXPECT_EQ(sys::AppExeName(), "KeltoWiz");
    EXPECT_EQ(sys::AppTitle(), "KeltoWiz");
    EXPECT_EQ(sys::AppHelpFile(), "");
    EXPECT_EQ(sys::AppPath(), "");  // nothing recorded on this machine
}

// Without a folder set by the program, its folder is the one its App Paths entry records.
TEST_F(AppTest, FolderFromTheAppPathsEntry) {
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KeltoWiz.exe";
    struct Case {
        const char* path;     // the entry's "Path"; nullptr for none
        const char* program;  // its default value; nullptr for none
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\Apps\\Kelto\\", "C:\\Apps\\Kelto\\KeltoWiz.exe", "C:\\Apps\\Kelto"},
        {"D:\\Kelto", nullptr, "D:\\Kelto"},
        {nullptr, "C:\\Other\\KeltoWiz.exe", "C:\\Other"},  // the program's own folder
        {nullptr, "KeltoWiz.exe", ""},                      // no folder in it
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path ? c.path : "-") + " " + (c.program ? c.program : "-"));
        sys::ResetAppState();
        sys::RegDeleteKey(sys::HKEY_LOCAL_MACHINE, key);
        if (c.path) {
            ASSERT_TRUE(sys::RegSetText(sys::HKEY_LOCAL_MACHINE, key, "Path", c.path));
        }
        if (c.program) {
            ASSERT_TRUE(sys::RegSetText(sys::HKEY_LOCAL_MACHINE, key, "", c.program));
        }
        EXPECT_EQ(sys::AppPath(), c.folder);
    }
    // The entry of another program is not this one's; a folder the program sets wins.
    sys::SetAppExeName("Other");
    EXPECT_EQ(sys::AppPath(), "");
    sys::SetAppExeName("KeltoWiz");
    sys::SetAppPath("C:\\Mine");
    EXPECT_EQ(sys::AppPath(), "C:\\Mine");
}

// A program with no name takes no instance lock.
TEST_F(AppTest, NoNameNoLock) {
    sys::SetAppExeName("");
    EXPECT_FALSE(sys::AppPrevInstance());
    EXPECT_TRUE(OtherCanTakeLock());
    EXPECT_EQ(sys::AppTitle(), "");
    sys::SetAppExeName("KeltoWiz");
}

TEST_F(AppTest, FirstInstanceTakesTheLockUntilTheMachineCloses) {
    EXPECT_FALSE(sys::AppPrevInstance());
    EXPECT_FALSE(OtherCanTakeLock());
    EXPECT_FALSE(sys::AppPrevInstance());  // asking again does not turn it into a second one
    sys::ResetAppState();
    EXPECT_TRUE(OtherCanTakeLock());
}

TEST_F(AppTest, SecondInstanceSeesThePreviousOne) {
    const int other = open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(sys::AppPrevInstance());
    close(other);  // the other instance ends; this one's answer was given at its start
    EXPECT_TRUE(sys::AppPrevInstance());
}

TEST_F(AppTest, NetworkUserName) {
    sys::SetNetworkUserName("J\xF6rg");
    EXPECT_EQ(sys::NetworkUserName(), "J\xF6rg");
    sys::SetNetworkUserName(std::string(255, 'u'));  // does not fit the system's buffer
    EXPECT_EQ(sys::NetworkUserName(), "");
    sys::ResetAppState();
    // Back to the host's login name, which an account with a name in the user database has.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) {
        EXPECT_FALSE(sys::NetworkUserName().empty());
    }
}

}  // namespace
