#include "tests/support/test_machine.h"

#include <cstdlib>
#include <filesystem>

#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"

namespace testsupport {

std::string MachineHostPath(const std::string& programPath) { return sys::ResolvePath(programPath); }

std::string WriteMachineFile(const std::string& programPath, const std::string& bytes) {
    std::string host = sys::ResolvePath(programPath);
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    WriteHostFile(host, bytes);
    return host;
}

std::string ReadMachineFile(const std::string& programPath) {
    return ReadHostFile(sys::ResolvePath(programPath));
}

void MachineTest::SetUp() {
    sys::MachineOpen(temp_.path());
    // What the word processor stand-in keeps when the process ends goes into the test's own
    // folder, never into the host user's documents.
    setenv("KELTO_DOCUMENTS", (temp_.path() + "/Documents").c_str(), 1);
    // Waits that let the event loop run ("retry for 3 seconds") end after a bounded number of
    // rounds: the fake clock moves a tenth of a second at every DoEvents.
    sys::UseFakeClock(sys::kFakeClockStart, 0.1);
    // The program under test, installed where the installer puts it.
    sys::SetAppExeName(kTestProgramName);
    sys::SetAppPath(kTestProgramFolder);
}

void MachineTest::TearDown() { sys::MachineClose(); }

}  // namespace testsupport
