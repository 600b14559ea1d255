// The installer's work: lays out (or refreshes) a simulated machine for the wizard, and removes
// the wizard from it again.
//
// It copies the installed data from the build's install folder into the program folder and
// records the machine's keys: the program's App Paths entry, the word processor's install
// folder (with a stand-in WINWORD.EXE), the ODBC drivers for text and Access files, one
// printer when the machine has none, and for the user the templates folder and the regional
// settings of the host's locale (hostlocale.h), each when it is not recorded yet. It never touches the
// wizard's own settings, so refreshing a machine keeps every choice its user made.
//
// The removal first runs the removal hook (the code library Sweeper.DLL in the program folder,
// which deletes the users' scratch files while the App Paths entry and "ver.dat" still name
// them), then deletes the installed files by the installer's own list, the App Paths entry, and
// the program folder when nothing else is left in it. It deletes nothing else: not "ver.dat",
// not a file a user put in the program folder, not the users' settings, data folders or
// templates folder, not the word processor, the ODBC drivers or the printer.
#pragma once
#include <string>
#include <vector>

#include "install/hostlocale.h"

namespace inst {

// Program paths of the machine that the installer lays out.
constexpr const char* kProgramFolder = "C:\\Program Files\\Kelto\\";
constexpr const char* kProgramExe = "C:\\Program Files\\Kelto\\KeltoWiz.exe";
constexpr const char* kWordFolder = "C:\\Program Files\\Microsoft Office\\Office\\";
constexpr const char* kUserTemplatesFolder = "C:\\Windows\\Application Data\\Microsoft\\Templates";
constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KeltoWiz.exe";
// The removal hook among the installed files, and its exports.
constexpr const char* kRemovalHook = "Sweeper.DLL";

// One installed file: its name in the build's install folder and the program path of the
// folder it goes to (under the same name).
struct InstalledFile {
    const char* name;
    const char* folder;
};

// Every file the installer copies.
const std::vector<InstalledFile>& InstalledFiles();

// Installs into the machine in hostPrefix (made when missing) from dataFolder (a host folder
// holding every installed file), the user's regional settings from host (by default those
// of US English). On success returns true and a line per step in report; on failure returns
// false with the reason in report's last line. Nothing is copied unless every installed file
// is present; each copied file replaces the old one whole.
bool InstallMachine(const std::string& hostPrefix, const std::string& dataFolder,
                    std::vector<std::string>& report, const HostLocale& host = {});

// Removes the wizard from the machine in hostPrefix (above), with a line per step in report. A
// removal hook that cannot be loaded or lacks its exports is reported and the removal goes on.
// Returns false when an installed file or the App Paths entry could not be removed. A prefix
// that holds no machine is left as it is (nothing to remove).
bool RemoveMachine(const std::string& hostPrefix, std::vector<std::string>& report);

}  // namespace inst
