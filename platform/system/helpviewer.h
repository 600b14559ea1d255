// The help viewer that the system starts for WinHelp calls. It shows no help: it opens one
// top-level window of class "MS_WINTOPIC_SECONDARY" while a topic is open, closes it on
// HELP_QUIT, and records every call for tests to read.
//
// A help file name may end in ">" and the name of a help window ("KeltoWiz.HLP>(W95SEC)");
// the window name is kept in the record, the file part is the file that must exist.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/windows.h"

namespace sys {

constexpr unsigned HELP_CONTEXT = 1;
constexpr unsigned HELP_QUIT = 2;
constexpr unsigned HELP_CONTEXTPOPUP = 8;

constexpr const char* kHelpWindowClass = "MS_WINTOPIC_SECONDARY";

struct HelpCall {
    HWND owner = 0;
    std::string helpFile;    // as passed
    std::string file;        // the part before ">"
    std::string windowName;  // the part after ">", or ""
    unsigned command = 0;
    std::uint32_t data = 0;
    bool result = false;
};

// HELP_CONTEXT opens the topic data in the help window: the window is made (or kept), titled
// with the help file's name without its folder, and brought to the foreground.
// HELP_CONTEXTPOPUP shows the topic in a pop-up that goes away by itself: no window stays.
// Both return false, and open nothing, when the help file does not exist.
// HELP_QUIT closes the help window when there is one and returns true.
// Any other command returns false. Every call is recorded.
bool WinHelp(HWND owner, const std::string& helpFile, unsigned command, std::uint32_t data);

const std::vector<HelpCall>& HelpCalls();
// The help window, or 0 while help is closed (also after the window was destroyed by others).
HWND HelpWindow();

// Forgets the calls; destroys the help window when it is still there.
void ResetHelpState();

}  // namespace sys
