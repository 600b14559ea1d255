// keltowiz: runs the label wizard on the simulated machine (KELTO_PREFIX) and replays the
// session script named by KELTO_SESSION, a person's actions and expectations one a line
// (docs/session-scripts.md). The program has no command line.
//
// Exit code: 0 when the script ran to its end (or the wizard ended as the script expected),
// 1 when a line failed (the line and what failed are written to the standard error), 2 when
// the session could not start.
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/StartWizard.h"
#include "platform/forms/session.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"

int main() {
    const char* session = std::getenv("KELTO_SESSION");
    if (session == nullptr || *session == '\0') {
        std::cerr
            << "keltowiz: set KELTO_SESSION to the session script to replay (see docs/session-scripts.md)\n";
        return 2;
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
    sys::MachineClose();
    return code;
}
