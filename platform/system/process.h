// Starting programs on the simulated machine. There are no host processes behind them: the
// registry editor is built in, and other layers register the programs they stand in for
// (the word processor registers its WINWORD.EXE). Anything else fails to start.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sys {

// Window styles of a started program's main window.
constexpr int vbHide = 0;
constexpr int vbNormalFocus = 1;
constexpr int vbMinimizedFocus = 2;
constexpr int vbMaximizedFocus = 3;
constexpr int vbNormalNoFocus = 4;
constexpr int vbMinimizedNoFocus = 6;

// One start of a program, as its handler and the process log see it.
struct ProcessStart {
    int taskId = 0;
    std::string commandLine;  // as given
    std::string program;      // the program part, without its quotes, as written
    std::string arguments;    // the rest of the command line, without leading blanks
    int windowStyle = vbNormalFocus;
};

// Runs the program at once (nothing runs in the background). A handler may raise RtError to
// make the start fail.
using ProgramHandler = std::function<void(const ProcessStart&)>;

// Registers a program by its file name ("WINWORD.EXE") or by its full program path
// ("C:\Program Files\Office\WINWORD.EXE"), replacing an earlier registration of the same name.
// Names compare without regard to case; ".exe" is assumed when a name has no extension.
// A program registered by file name starts from a command naming just that file name, or
// naming it in a folder where the file exists; one registered by full path starts from a
// command naming that path. The table is emptied by MachineClose.
void RegisterProgram(const std::string& program, ProgramHandler handler);
void UnregisterProgram(const std::string& program);

// Starts a program from a command line and returns its task id (never 0). The program part is
// either quoted or, unquoted, the shortest run of words up to a blank that names a known
// program (so C:\Program Files\X\A.EXE /n works unquoted, as the system allows).
// "regedit[.exe] [/s] file", in any letter case and from any folder, imports the REGEDIT4 file
// at once (quoted or not; an unquoted file name runs to the end of the line); an import that
// fails is silent, as it is for the real editor with /s. Raises RtError 53 when no program
// matches.
int StartProcess(const std::string& commandLine, int windowStyle = vbNormalFocus);

// Every program started since the machine opened, oldest first.
const std::vector<ProcessStart>& ProcessLog();

// Empties the program table and the log.
void ResetProcessState();

}  // namespace sys
