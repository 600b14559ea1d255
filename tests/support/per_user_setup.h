// Users of a test machine who start the wizard for the first time: the wizard's own per-user
// setup (SetUpUserProfile) makes each one's data folder in the user's templates folder, copies
// the master template into it and records it in the program folder's "ver.dat"; the scratch
// files then come from the wizard's own writer (WriteDataFile) while that user is logged on.
//
// The machine keeps one user hive (HKCU) for everyone, so logging a user on gives it a clean
// start: every key under "Software" is dropped (the last user's settings go with it), and the
// user's network user name and templates folder are set. The program folder is the one the
// running program has (sys::AppPath), which must hold the registry defaults script and the
// master template it names.
#pragma once
#include <string>

namespace testsupport {

struct MachineUser {
    std::string networkName;      // the network user name; "" for none (recorded as "Default")
    std::string userTemplates;    // the word processor's "UserTemplates"; "" for none
    std::string appData;          // "AppData" of the Shell Folders, used when userTemplates is ""
    std::string templates;        // the word processor's "Templates", below AppData & "\Microsoft\"
    std::string fileNewTemplate;  // the user's "FileNewTemplate" before the first run; "" for none
};

// Logs the user on, makes the templates folder (holding the word processor's Normal.dot) and runs
// the per-user setup as the wizard's first start does, with the word processor taken as started.
// Returns the data folder it recorded ("DataPath", with its trailing "\"). The user stays logged
// on, so that WriteDataFile writes into that folder.
std::string RunPerUserSetup(const MachineUser& user);

}  // namespace testsupport
