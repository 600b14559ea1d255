// keltowiz: runs the label wizard on the simulated machine (KELTO_PREFIX) and replays the
// session script named by KELTO_SESSION, a person's actions and expectations one a line
// (docs/session-scripts.md). The program has no command line.
//
// Exit code: 0 when the script ran to its end (or the wizard ended as the script expected),
// 1 when a line failed or the script cannot be read (what failed is written to the standard
// error), 2 when the session could not start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/StartWizard.h"
#include "platform/forms/session.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/word/control.h"
#include "platform/word/word.h"

namespace {

// Why the session script cannot be read, or "" when it is a file the program can read.
std::string UnreadableScript(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st;
    std::string why;
    char byte;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a plain file";
    } else if (::read(fd, &byte, 1) < 0) {
        why = std::strerror(errno);
    }
    ::close(fd);
    return why;
}

}  // namespace

int main() {
    const char* session = std::getenv("KELTO_SESSION");
    if (session == nullptr || *session == '\0') {
        // Nothing to replay and no window to show the wizard in.
        std::cerr
            << "keltowiz: no session script to replay and no window to show the wizard in.\n"
               "Run it with KELTO_SESSION set to a session script (docs/session-scripts.md), for example\n"
               "  KELTO_SESSION=install/sessions/identical-labels.txt build/run/app/keltowiz\n"
               "or run ./scripts/run, which replays that walk and says where the document is.\n";
        return 2;
    }
    if (const std::string why = UnreadableScript(session); !why.empty()) {
        std::cerr << "keltowiz: cannot read the session script " << session << ": " << why << "\n";
        return 1;
    }
    // The program's folder is where the installer recorded it (its App Paths entry).
    sys::SetAppExeName("KeltoWiz");
    const std::string prefix = sys::DefaultPrefix();
    try {
        sys::MachineOpen(prefix);
    } catch (const rt::RtError& e) {
        std::cerr << "keltowiz: cannot open the machine in " << prefix << ": " << e.what() << "\n";
        return 2;
    }
    // Time in a replay is simulated: it moves 50 ms at every round of the event loop and by the
    // script's waits, so that the wizard's timed waits pass at once.
    sys::UseFakeClock(sys::Now(), 0.05);
    // The word processor beside the wizard: its program in the machine's program table.
    word::RegisterWordProgram();

    const forms::SessionResult result = forms::RunSessionFile(session, kelto::StartWizard);
    const std::string report = rt::ToUtf8(result.Describe());
    int code = 0;
    if (!result.ok) {
        std::cerr << "keltowiz: " << session << ": " << report << "\n";
        code = 1;
    } else {
        std::cout << "keltowiz: " << report << "\n";
        code = result.ended ? result.exitCode : 0;
    }
    if (!result.ended) {
        // The wizard ends as every run ends: what is still open is kept (the exit hooks run).
        try {
            rt::EndProcess(code);
        } catch (const rt::ProcessEnded&) {
        }
    }
    std::cout << "keltowiz: the word processor keeps its documents in "
              << rt::ToUtf8(sys::ResolvePath(word::DocumentsFolder())) << "\n";
    sys::MachineClose();
    return code;
}
