// The running program as the system sees it: its name, folder, title and help file, whether
// another instance of it runs, and the network user name of the person logged on.
//
// The platform names no program: whoever starts it (a program's main, a test's machine) says
// which program runs (SetAppExeName). The program's folder is then the one the machine's
// registry records for it, the "Path" of its App Paths entry as an installer writes it, unless
// the program sets its folder itself.
#pragma once
#include <string>

namespace sys {

// The program's file name without folder or extension, "" until set. It stays for the life of
// the process, across machines (ResetAppState keeps it).
std::string AppExeName();
void SetAppExeName(const std::string& name);

// The program's folder, as a program path without a trailing "\" (callers add it): the one
// set by SetAppPath, else the App Paths entry of "<exe name>.exe" in HKEY_LOCAL_MACHINE on the
// open machine (its "Path", else the folder of its default value, the program's full path),
// else "".
std::string AppPath();
void SetAppPath(const std::string& path);

std::string AppTitle();  // the exe name until set
void SetAppTitle(const std::string& title);
std::string AppHelpFile();  // "" until set
void SetAppHelpFile(const std::string& helpFile);

// Another instance of the program runs on this machine. The first call takes the instance
// lock, a file "<exe name>.lock" in the machine's prefix held locked for as long as this
// machine stays open: when another process (or another holder of the lock in this one)
// has it, this instance is a second one. Without an open machine there is no lock and the
// answer is false (so is it while the program has no name). The answer of the first call holds
// until ResetAppState.
bool AppPrevInstance();

// The network user name of the person logged on (the host's login name, converted to
// Windows-1252), or "" when there is none or it is longer than 254 characters.
std::string NetworkUserName();
// Tests: the name the network reports from now on ("" for none), until ResetAppState.
void SetNetworkUserName(const std::string& name);

// Releases the instance lock and puts every property but the program's name back to its
// default.
void ResetAppState();

}  // namespace sys
