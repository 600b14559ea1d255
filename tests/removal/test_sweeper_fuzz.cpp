// The removal hook's reading of damaged input: registry values of any type and length near the
// system's path limit, and a registration file "VER.DAT" damaged many times. A value read is
// the data up to its first NUL and fits the path limit; every value of the "Users" section fits
// it too; the hook returns 0 and never deletes what lies outside the folders the file records.
// Fixed seeds and counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system/regstore.h"
#include "removal/Sweeper.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using kelto::kSweeperMaxPath;

class SweeperFuzz : public testsupport::MachineTest {
protected:
    static bool Exists(const std::string& programPath) {
        return fs::exists(fs::symlink_status(testsupport::MachineHostPath(programPath)));
    }
};

TEST_F(SweeperFuzz, DamagedRegistryValuesReadWhole) {
    const std::string key = "Software\\Fuzz";
    const std::string seed = std::string("C:\\Program Files\\Kelto\\") + std::string(220, 'p') + '\0';
    testsupport::FuzzInput fuzz(31);
    for (int i = 0; i < 300; ++i) {
        std::string data = fuzz.DamagedBytes(seed);
        data.resize(std::min<std::size_t>(data.size() + fuzz.Below(80), 300), 'q');
        const std::uint32_t type = static_cast<std::uint32_t>(fuzz.Below(5));
        ASSERT_TRUE(sys::RegSetValue(sys::HKEY_LOCAL_MACHINE, key, "Path", type, data));
        std::string text = "stale";
        const int code =
            kelto::ReadRegistryString(sys::HKEY_LOCAL_MACHINE, key, "Path", text, kSweeperMaxPath);
        const std::string upToNul = data.substr(0, data.find('\0'));
        if (code == kelto::kRegDone) {
            EXPECT_EQ(text, upToNul);
            EXPECT_LT(text.size(), kSweeperMaxPath);
        } else {
            EXPECT_EQ(code, kelto::kRegReadFailed);
            EXPECT_TRUE(text.empty());
            EXPECT_TRUE(data.size() > kSweeperMaxPath ||
                        (data.size() == kSweeperMaxPath && data.find('\0') == std::string::npos));
        }
    }
}

TEST_F(SweeperFuzz, ADamagedRegistrationFileNeverLeadsOutsideItsFolders) {
    const std::string program = "C:\\Program Files\\Kelto\\";
    ASSERT_TRUE(sys::RegSetText(sys::HKEY_LOCAL_MACHINE, kelto::kSweeperAppPathsKey, "Path", program));
    const std::string seed =
        "[Other]\r\nx=C:\\Users\\x\\Kelto\r\n[Users]\r\nDefault=C:\\Users\\Default\\Kelto\r\n"
        "anna=C:\\Users\\anna\\Kelto\r\n" +
        std::string("ben=C:\\Users\\") + std::string(230, 'b') + "\\Kelto\r\n";
    // Drive roots are never searched, and no damage makes a value name another folder.
    const char* outside[] = {"C:\\a.wiz", "C:\\KeltoWz1.dat", "C:\\Elsewhere\\c.wiz"};
    for (const char* path : outside) testsupport::WriteMachineFile(path, "x");
    testsupport::FuzzInput fuzz(32);
    for (int i = 0; i < 200; ++i) {
        const std::string file = i % 2 == 0 ? fuzz.DamagedBytes(seed) : fuzz.DamagedRtf(seed);
        SCOPED_TRACE(file);
        testsupport::WriteMachineFile(program + "VER.DAT", file);
        testsupport::WriteMachineFile("C:\\Users\\anna\\Kelto\\a.wiz", "x");
        std::string section;
        ASSERT_EQ(kelto::ReadIniSection("Users", section, program + "VER.DAT"), kelto::kIniDone);
        std::size_t cursor = 0, next = 0;
        std::string value;
        while (kelto::NextSectionValue(section, cursor, next, value) == kelto::kValueCopied) {
            ASSERT_GT(next, cursor);
            ASSERT_LT(value.size(), kSweeperMaxPath);
            cursor = next;
        }
        EXPECT_EQ(kelto::SweeperInitialize(), 0);
        for (const char* path : outside) ASSERT_TRUE(Exists(path)) << path;
    }
}

}  // namespace
