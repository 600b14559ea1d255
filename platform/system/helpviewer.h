// The help viewer that the system starts for WinHelp calls. It opens one top-level window of
// class "MS_WINTOPIC_SECONDARY" while a topic is open, holding the topic it shows (a display,
// platform/presenter, draws it), closes it on HELP_QUIT, and records every call for tests to
// read.
//
// A help file name may end in ">" and the name of a help window ("KeltoWiz.HLP>(W95SEC)");
// the window name is kept in the record, the file part is the file that must exist.
//
// Help files are text in the viewer's own format (Windows-1252):
//   ; a comment line
//   title Kelto Wizard Help          the help's title (before the first topic), else the file's name
//   [1010] Welcome                   a topic: its context number and its title
//   Its text, lines of a paragraph one after the other;
//   an empty line between paragraphs.
//   - an item of a list, a paragraph of its own
// A number given twice keeps its first topic.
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

// One topic of a help file.
struct HelpTopic {
    std::uint32_t context = 0;
    std::string title;
    std::vector<std::string> paragraphs;  // a list's items keep their "- "
};

struct HelpFile {
    std::string title;  // "" when the file names none
    std::vector<HelpTopic> topics;
    const HelpTopic* Find(std::uint32_t context) const;
};
HelpFile ParseHelpFile(const std::string& text);

// HELP_CONTEXT opens the topic data in the help window: the window is made (or kept), titled
// with the help's title (else the help file's name without its folder), and brought to the
// foreground. A topic the file lacks (or a file the viewer cannot read) shows as a topic that
// says so.
// HELP_CONTEXTPOPUP shows the topic in a pop-up that goes away by itself: no window stays.
// Both return false, and open nothing, when the help file does not exist.
// HELP_QUIT closes the help window when there is one and returns true.
// Any other command returns false. Every call is recorded.
bool WinHelp(HWND owner, const std::string& helpFile, unsigned command, std::uint32_t data);

const std::vector<HelpCall>& HelpCalls();
// The help window, or 0 while help is closed (also after the window was destroyed by others).
HWND HelpWindow();
// What the help window shows while it is open: the topic and the help window's name from the
// call ("(W95SEC)", "W95TOP", or ""). Null while help is closed.
const HelpTopic* ShownHelpTopic();
std::string ShownHelpWindowName();
// The pop-ups shown so far, oldest first (each goes away by itself).
const std::vector<HelpTopic>& HelpPopups();

// Forgets the calls; destroys the help window when it is still there.
void ResetHelpState();

}  // namespace sys
