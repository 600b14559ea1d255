// The running program as the system sees it: its folder, file name, title and help file,
// whether another instance of it runs, and the network user name of the person logged on.
#pragma once
#include <string>

namespace sys {

constexpr const char* kDefaultAppPath = "C:\\Program Files\\Kelto";
constexpr const char* kAppExeName = "KeltoWiz";

// The program's folder, as a program path without a trailing "\" (callers add it). The
// program sets it at start from where it was installed; C:\Program Files\Kelto until then.
std::string AppPath();
void SetAppPath(const std::string& path);

// The program's file name without folder or extension.
std::string AppExeName();

std::string AppTitle();  // the exe name until set
void SetAppTitle(const std::string& title);
std::string AppHelpFile();  // "" until set
void SetAppHelpFile(const std::string& helpFile);

// Another instance of the program runs on this machine. The first call takes the instance
// lock, a file "<exe name>.lock" in the machine's prefix held locked for as long as this
// machine stays open: when another process (or another holder of the lock in this one)
// has it, this instance is a second one. Without an open machine there is no lock and the
// answer is false. The answer of the first call holds until ResetAppState.
bool AppPrevInstance();

// The network user name of the person logged on (the host's login name, converted to
// Windows-1252), or "" when there is none or it is longer than 254 characters.
std::string NetworkUserName();
// Tests: the name the network reports from now on ("" for none), until ResetAppState.
void SetNetworkUserName(const std::string& name);

// Releases the instance lock and puts every property back to its default.
void ResetAppState();

}  // namespace sys
