// keltoinst: makes or refreshes the simulated machine in KELTO_PREFIX (default
// ~/.local/share/kelto) with the wizard's installed data, which lies beside this program, and
// the user's regional settings from the environment's locale.
// keltoinst --remove removes the wizard from that machine again (installer.h).
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "install/installer.h"
#include "platform/system/app.h"
#include "platform/system/machine.h"

namespace {

// The folder of this program: its installed data lies there.
std::string OwnFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    const bool remove = argc == 2 && std::string(argv[1]) == "--remove";
    if (argc > 1 && !remove) {
        std::cerr << "usage: keltoinst [--remove]\n(installs into KELTO_PREFIX, default ~/.local/share/kelto,"
                     " or removes the wizard from it)\n";
        return 2;
    }
    sys::SetAppExeName("keltoinst");
    const std::string prefix = sys::DefaultPrefix();
    std::vector<std::string> report;
    const bool ok = remove
                        ? inst::RemoveMachine(prefix, report)
                        : inst::InstallMachine(prefix, OwnFolder(argv[0]), report, inst::EnvironmentLocale());
    for (const std::string& line : report) (ok ? std::cout : std::cerr) << "keltoinst: " << line << "\n";
    return ok ? 0 : 1;
}
