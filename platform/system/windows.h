// The machine's windows: one list holding the windows of this program and of the other
// programs that run beside it (the word processor stand-in, the help viewer). Each window has
// a class, a title, enabled and visible flags, a show state, a parent, and the thread and
// process that own it. Top-level windows (those that are not child windows) are kept in
// Z order, top-most first; one of them may be the foreground window.
//
// Titles and class names are Windows-1252 text. Searches compare them without regard to
// letter case, as the system does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sys {

using HWND = std::uint32_t;  // 0 is no window

// Show commands of ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

enum class ShowState { Normal, Minimized, Maximized };

struct WindowSpec {
    std::string className;
    std::string title;
    HWND parent = 0;     // owner of a top-level window, or parent of a child window
    bool child = false;  // a child window: not top-level, not in the Z order, not found by FindWindow
    bool visible = true;
    bool enabled = true;
    std::uint32_t threadId = 0;   // 0: this program's thread (GetCurrentThreadId)
    std::uint32_t processId = 0;  // 0: this program's process (GetCurrentProcessId)
};

struct WindowInfo {
    HWND hwnd = 0;
    std::string className;
    std::string title;
    HWND parent = 0;
    bool child = false;
    bool visible = true;
    bool enabled = true;
    ShowState state = ShowState::Normal;
    std::uint32_t threadId = 0;
    std::uint32_t processId = 0;
};

// This program's thread and process.
std::uint32_t GetCurrentThreadId();
std::uint32_t GetCurrentProcessId();
// A fresh thread id for another program's windows.
std::uint32_t NewThreadId();

// Creates a window. A top-level window goes to the top of the Z order without becoming the
// foreground window. Returns 0 when the parent is given but is not a window.
HWND CreateWindow(const WindowSpec& spec);
// Destroys the window and, first, every window whose parent it is. When the foreground
// window goes, the top-most visible top-level window that is left becomes the foreground.
bool DestroyWindow(HWND hwnd);

bool IsWindow(HWND hwnd);
// A copy of the window's state; hwnd 0 in the result when there is no such window.
WindowInfo GetWindowInfo(HWND hwnd);

// The first top-level window, top-most first, whose class and title match; an empty class
// or title matches any. 0 when none.
HWND FindWindow(const std::string& className, const std::string& title);
// Every top-level window, top-most first, until the callback returns false.
void EnumWindows(const std::function<bool(HWND)>& callback);
std::vector<HWND> TopLevelWindows();

HWND GetForegroundWindow();
// Brings the window's top-level window to the top of the Z order and makes the window the
// foreground window. Disabled and hidden windows can be brought forward too. False when
// hwnd is not a window.
bool SetForegroundWindow(HWND hwnd);
// Moves the window's top-level window to the top of the Z order; a top-level window is also
// activated (made the foreground window).
bool BringWindowToTop(HWND hwnd);

// Returns true when the window was disabled before the call, as the system does.
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);

// Returns true when the window was visible before the call. The activating commands (show
// normal, show minimised, show maximised, show, restore, show default) bring the window to
// the foreground; hiding or minimising the foreground window passes the foreground to the
// next visible top-level window that is not minimised.
bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);

// "" for a window that does not exist.
std::string GetWindowText(HWND hwnd);
int GetWindowTextLength(HWND hwnd);
bool SetWindowText(HWND hwnd, const std::string& title);
std::string GetClassName(HWND hwnd);

// The window's thread id (0 when no window); its process id goes to processId when given.
std::uint32_t GetWindowThreadProcessId(HWND hwnd, std::uint32_t* processId = nullptr);

// Owner or parent; 0 for none.
HWND GetParent(HWND hwnd);
// True when hwnd lies below parent in the chain of parents (owned windows included).
bool IsChild(HWND parent, HWND hwnd);

// Joins the input state of two threads. Only recorded: the call is kept in a list that tests
// read. False when the two ids are equal or one is 0.
struct AttachThreadInputCall {
    std::uint32_t attach = 0;
    std::uint32_t attachTo = 0;
    bool join = false;
};
bool AttachThreadInput(std::uint32_t attach, std::uint32_t attachTo, bool join);
const std::vector<AttachThreadInputCall>& AttachThreadInputCalls();

// Forgets every window and the recorded calls.
void ResetWindowsState();

}  // namespace sys
