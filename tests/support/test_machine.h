// A fresh simulated machine for each test: MachineTest opens one in a temporary prefix before
// the test and closes it (resetting all machine state) after. The clock is the fake one,
// moving 0.1 s at every DoEvents. The running program is the wizard, in its installed folder
// (sys::AppExeName, sys::AppPath).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace testsupport {

inline constexpr const char* kTestProgramName = "KeltoWiz";
inline constexpr const char* kTestProgramFolder = "C:\\Program Files\\Kelto";

// Writes bytes to the file that a program path names on the open machine, making its missing
// folders; returns the host path.
std::string WriteMachineFile(const std::string& programPath, const std::string& bytes);
// The bytes of the file a program path names ("" when it cannot be read).
std::string ReadMachineFile(const std::string& programPath);
// Host path of a program path on the open machine.
std::string MachineHostPath(const std::string& programPath);

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Host path of the machine's prefix folder.
    const std::string& prefix() const { return temp_.path(); }

private:
    TempDir temp_;
};

}  // namespace testsupport
