// keltowiz: runs the label wizard on the simulated machine (KELTO_PREFIX). The program has no
// command line; the environment says how it runs:
// - KELTO_SESSION names a session script, a person's actions and expectations one a line
//   (docs/session-scripts.md): the program replays it headless, on a simulated clock. With
//   KELTO_SHOW=1 the live window shows the replay.
// - Without a script, on a desktop (DISPLAY or WAYLAND_DISPLAY set) and with the live window
//   built in (Qt 6 Widgets), the wizard opens its window for the person at the screen, on the
//   real clock, and runs until its last form is gone; the word processor's window then stays
//   with the documents until the person closes it (it asks to save each changed one).
// - Otherwise it says how to run it and exits.
// A display that cannot be reached is found before Qt is started (Qt would end the program):
// the program then says so and how to run a script, and exits with 3; a watched replay
// (KELTO_SHOW=1) goes on headless.
//
// Each document saved on the way out is named, with its full path, in the last lines.
//
// Exit code: 0 when the script ran to its end (or the wizard ended as the script expected, or
// the person closed it), 1 when a line failed or the script cannot be read (what failed is
// written to the standard error), 2 when the session could not start, 3 when the display
// cannot be reached (./scripts/run then replays its bundled walk).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/StartWizard.h"
#include "engine/word/Dispatch.h"
#include "platform/forms/session.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#if KELTO_HAVE_PRESENTER
#include "platform/presenter/interactive.h"
#include "platform/presenter/presenter.h"
#endif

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

#if KELTO_HAVE_PRESENTER
// How long a watched replay (KELTO_SHOW=1) pauses after each step of the script.
constexpr int kShowPaceMs = 400;
#endif

// The display the environment names ("DISPLAY=:0"), "" when none.
std::string NamedDisplay() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return std::string(name) + "=" + value;
    }
    return {};
}

bool HasDisplay() { return !NamedDisplay().empty(); }

// How to run the wizard without a window.
constexpr const char* kHowToRun =
    "set KELTO_SESSION to the session script to replay (see docs/session-scripts.md),\n"
    "for example KELTO_SESSION=install/sessions/identical-labels.txt, or run ./scripts/run, which\n"
    "replays that walk and says where the label document is\n";

constexpr int kExitNoDisplay = 3;

// The machine in KELTO_PREFIX with the word processor beside the wizard: its program in the
// machine's program table, and the calls of start-up and shutdown going to the word processor's
// modules. False (with the reason written) when the machine cannot be opened.
bool OpenMachine() {
    // The program's folder is where the installer recorded it (its App Paths entry).
    sys::SetAppExeName("KeltoWiz");
    const std::string prefix = sys::DefaultPrefix();
    try {
        sys::MachineOpen(prefix);
    } catch (const rt::RtError& e) {
        std::cerr << "keltowiz: cannot open the machine in " << prefix << ": " << e.what() << "\n";
        return false;
    }
    word::RegisterWordProgram();
    kelto::InstallWordDispatch();
    return true;
}

// A line for each document the word processor saved on the way out, with its full path.
void TellSavedDocuments() {
    for (const std::string& path : word::SavedDocuments())
        std::cout << "keltowiz: saved " << rt::ToUtf8(sys::ResolvePath(path)) << "\n";
}

int RunSession(const char* session) {
    if (const std::string why = UnreadableScript(session); !why.empty()) {
        std::cerr << "keltowiz: cannot read the session script " << session << ": " << why << "\n";
        return 1;
    }
    if (!OpenMachine()) return 2;
    // Time in a replay is simulated: it moves 50 ms at every round of the event loop and by the
    // script's waits, so that the wizard's timed waits pass at once.
    sys::UseFakeClock(sys::Now(), 0.05);
#if KELTO_HAVE_PRESENTER
    const char* show = std::getenv("KELTO_SHOW");
    if (show != nullptr && std::string(show) == "1") {
        if (const std::string why = present::WhyNoWindows(); !why.empty()) {
            std::cerr << "keltowiz: KELTO_SHOW=1, but no window can be opened (" << why
                      << "); the script is replayed without it\n";
        } else {
            present::Start();
            present::SetPace(kShowPaceMs);
        }
    }
#endif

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
#if KELTO_HAVE_PRESENTER
    present::Stop();
#endif
    std::cout << "keltowiz: the word processor keeps its documents in "
              << rt::ToUtf8(sys::ResolvePath(word::DocumentsFolder())) << "\n";
    TellSavedDocuments();
    sys::MachineClose();
    return code;
}

}  // namespace

int main() {
    const char* session = std::getenv("KELTO_SESSION");
    if (session != nullptr && *session != '\0') return RunSession(session);
#if KELTO_HAVE_PRESENTER
    if (HasDisplay()) {
        if (const std::string why = present::WhyNoWindows(); !why.empty()) {
            std::cerr << "keltowiz: cannot open the wizard's window: the display " << NamedDisplay()
                      << " cannot be reached (" << why << ");\n"
                      << kHowToRun;
            return kExitNoDisplay;
        }
        if (!OpenMachine()) return 2;
        const int code = present::RunWindowed(kelto::StartWizard);
        TellSavedDocuments();
        sys::MachineClose();
        return code;
    }
    const char* why = "no display to open the wizard's window on (DISPLAY or WAYLAND_DISPLAY)";
#else
    const char* why = HasDisplay() ? "this build has no live window (Qt 6 Widgets were not found)"
                                   : "no display to open the wizard's window on (DISPLAY or WAYLAND_DISPLAY)";
#endif
    std::cerr << "keltowiz: " << why << "; " << kHowToRun;
    return 2;
}
