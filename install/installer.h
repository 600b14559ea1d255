// The installer's work: lays out (or refreshes) a simulated machine for the wizard.
//
// It copies the installed data from the build's install folder into the program folder and
// records the machine's keys: the program's App Paths entry, the word processor's install
// folder (with a stand-in WINWORD.EXE), the ODBC drivers for text and Access files, one
// printer when the machine has none, and for the user the templates folder and the locale
// when they are not recorded yet. It never touches the wizard's own settings, so refreshing a
// machine keeps every choice its user made.
#pragma once
#include <string>
#include <vector>

namespace inst {

// Program paths of the machine that the installer lays out.
constexpr const char* kProgramFolder = "C:\\Program Files\\Kelto\\";
constexpr const char* kProgramExe = "C:\\Program Files\\Kelto\\KeltoWiz.exe";
constexpr const char* kWordFolder = "C:\\Program Files\\Microsoft Office\\Office\\";
constexpr const char* kUserTemplatesFolder = "C:\\Windows\\Application Data\\Microsoft\\Templates";

// One installed file: its name in the build's install folder and the program path of the
// folder it goes to (under the same name).
struct InstalledFile {
    const char* name;
    const char* folder;
};

// Every file the installer copies.
const std::vector<InstalledFile>& InstalledFiles();

// Installs into the machine in hostPrefix (made when missing) from dataFolder (a host folder
// holding every installed file). On success returns true and a line per step in report; on
// failure returns false with the reason in report's last line. Nothing is copied unless every
// installed file is present; each copied file replaces the old one whole.
bool InstallMachine(const std::string& hostPrefix, const std::string& dataFolder,
                    std::vector<std::string>& report);

}  // namespace inst
