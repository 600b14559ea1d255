// The fixture of engine tests: a fresh machine, all program state reset, and an operator
// that fails the test on any question no answer was queued for. Files go into the machine
// through WriteMachineFile / ReadMachineFile (tests/support/test_machine.h).
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "tests/support/test_machine.h"

namespace testsupport {

// Builds a language library holding texts into programFolder (no trailing "\"), makes that
// the program's folder (App path and gAppPath) and loads the library as gResLib.
void LoadLanguageTexts(const std::map<std::uint32_t, std::string>& texts,
                       const std::string& programFolder = "C:\\Program Files\\Kelto");

class EngineTest : public MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// True when the build has made the installer's data (the product files, the language library).
bool InstalledDataBuilt();

// Lays out a machine with the installer's data in prefix and opens it as the program finds it:
// named KeltoWiz, a fake clock of secondsPerEvent a DoEvents, the word processor in the program
// table. Call it only when InstalledDataBuilt(); a failed install is a fatal test failure.
void InstallMachineWithWord(const std::string& prefix, double secondsPerEvent);
// Opens the machine laid out in prefix as InstallMachineWithWord leaves it; after
// sys::MachineClose, a later run of the program on the same machine.
void OpenMachineWithWord(const std::string& prefix, double secondsPerEvent);

}  // namespace testsupport
