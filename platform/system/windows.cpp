/*
 * Keeps the machine's windows in a map by handle, the top-level handles in a separate vector in Z
 * order, and one foreground handle. Calls that take a window handle look it up through Find and
 * answer false, 0 or an empty value when it is gone. Creating a top-level window puts it at the
 * front of the Z order. Activation moves the window's top-level window to the front and makes the
 * window itself the foreground. Destroying, hiding or minimising the foreground hands it to
 * another top-level window, and ResetWindowsState clears all of it.
 */
#include "platform/system/windows.h"

#include <algorithm>
#include <map>

#include "platform/runtime/text.h"

namespace sys {
namespace {

// This program's ids. NewThreadId starts at 0x200 and only counts up, so a fresh id never equals
// either of these.
constexpr std::uint32_t kThisThread = 0x104;
constexpr std::uint32_t kThisProcess = 0x100;

// Every handle in g_zorder also has an entry here; FindWindow, PassForeground and the z-order
// walks use g_windows.at, which throws otherwise, so DestroyWindow and ResetWindowsState remove
// from both.
std::map<HWND, WindowInfo> g_windows;
std::vector<HWND> g_zorder;  // top-level windows, top-most first
HWND g_foreground = 0;
std::vector<AttachThreadInputCall> g_attachCalls;
// Handles and thread ids keep counting up across resets, so that a handle kept from an
// earlier machine never names a new window.
HWND g_nextHwnd = 0x10010;
std::uint32_t g_nextThread = 0x200;

WindowInfo* Find(HWND hwnd) {
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : &it->second;
}

// Climbs parents only while the window is a child, so an owned top-level window yields itself, not
// its owner. A missing parent stops the climb at the last window found, and an unknown hwnd gives
// 0.
HWND TopLevelOf(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    while (w && w->child) {
        const WindowInfo* p = Find(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->hwnd : 0;
}

// A handle not in the Z order (a child, or 0 from TopLevelOf) leaves the order unchanged.
void MoveToTop(HWND hwnd) {
    auto it = std::find(g_zorder.begin(), g_zorder.end(), hwnd);
    if (it == g_zorder.end()) return;
    g_zorder.erase(it);
    g_zorder.insert(g_zorder.begin(), hwnd);
}

// The foreground may be a child window, while the Z order moves its top-level window.
void Activate(HWND hwnd) {
    MoveToTop(TopLevelOf(hwnd));
    g_foreground = hwnd;
}

// The foreground passes to the top-most visible, not minimised top-level window but one.
void PassForeground(HWND leaving) {
    // Cleared first, so when no window qualifies there is no foreground at all.
    g_foreground = 0;
    for (HWND h : g_zorder) {
        const WindowInfo& w = g_windows.at(h);
        if (h != leaving && w.visible && w.state != ShowState::Minimized) {
            g_foreground = h;
            return;
        }
    }
}

// Counts the window itself and any window below it in the parent chain, owned windows included.
bool ForegroundWithin(HWND hwnd) {
    return g_foreground != 0 && (g_foreground == hwnd || IsChild(hwnd, g_foreground));
}

}  // namespace

std::uint32_t GetCurrentThreadId() { return kThisThread; }
std::uint32_t GetCurrentProcessId() { return kThisProcess; }
std::uint32_t NewThreadId() { return g_nextThread++; }

HWND CreateWindow(const WindowSpec& spec) {
    // The parent must already exist, and a child window must name one; either failure creates
    // nothing and uses up no handle.
    if (spec.parent != 0 && !Find(spec.parent)) return 0;
    if (spec.child && spec.parent == 0) return 0;
    WindowInfo w;
    w.hwnd = g_nextHwnd;
    g_nextHwnd += 2;
    w.className = spec.className;
    w.title = spec.title;
    w.parent = spec.parent;
    w.child = spec.child;
    w.visible = spec.visible;
    w.enabled = spec.enabled;
    w.threadId = spec.threadId != 0 ? spec.threadId : kThisThread;
    w.processId = spec.processId != 0 ? spec.processId : kThisProcess;
    g_windows.emplace(w.hwnd, w);
    if (!w.child) g_zorder.insert(g_zorder.begin(), w.hwnd);
    return w.hwnd;
}

// Collects the windows below first, because destroying them while iterating g_windows would
// invalidate the iterator.
bool DestroyWindow(HWND hwnd) {
    if (!Find(hwnd)) return false;
    std::vector<HWND> below;
    for (const auto& [h, w] : g_windows) {
        if (w.parent == hwnd) below.push_back(h);
    }
    for (HWND h : below) DestroyWindow(h);
    // Read after the windows below are gone: destroying a foreground child can hand the foreground
    // to this window, and it must then be passed on again.
    const bool hadForeground = g_foreground == hwnd;
    g_windows.erase(hwnd);
    g_zorder.erase(std::remove(g_zorder.begin(), g_zorder.end(), hwnd), g_zorder.end());
    if (hadForeground) PassForeground(hwnd);
    return true;
}

bool IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

WindowInfo GetWindowInfo(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w ? *w : WindowInfo{};
}

// Walks only the Z order, so child windows are never found, and the top-most match wins.
HWND FindWindow(const std::string& className, const std::string& title) {
    for (HWND h : g_zorder) {
        const WindowInfo& w = g_windows.at(h);
        if (!className.empty() && !rt::EqualNoCase(className, w.className)) continue;
        if (!title.empty() && !rt::EqualNoCase(title, w.title)) continue;
        return h;
    }
    return 0;
}

// Find skips windows an earlier callback destroyed; windows created during the walk are not
// visited.
void EnumWindows(const std::function<bool(HWND)>& callback) {
    // A copy: the callback may create or destroy windows.
    const std::vector<HWND> order = g_zorder;
    for (HWND h : order) {
        if (Find(h) && !callback(h)) return;
    }
}

std::vector<HWND> TopLevelWindows() { return g_zorder; }

HWND GetForegroundWindow() { return g_foreground; }

bool SetForegroundWindow(HWND hwnd) {
    if (!Find(hwnd)) return false;
    Activate(hwnd);
    return true;
}

bool BringWindowToTop(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    if (!w) return false;
    if (w->child) {
        MoveToTop(TopLevelOf(hwnd));
    } else {
        Activate(hwnd);
    }
    return true;
}

// For example, disabling an enabled window returns false, and enabling a disabled one returns
// true.
bool EnableWindow(HWND hwnd, bool enable) {
    WindowInfo* w = Find(hwnd);
    if (!w) return false;
    const bool wasDisabled = !w->enabled;
    w->enabled = enable;
    return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w && w->enabled;
}

// An unknown command changes nothing and still returns the old visibility. SW_SHOW and SW_SHOWNA
// leave the show state as it was, so a minimised window shown with SW_SHOW stays minimised but
// becomes the foreground.
bool ShowWindow(HWND hwnd, int command) {
    WindowInfo* w = Find(hwnd);
    if (!w) return false;
    const bool wasVisible = w->visible;
    bool activate = false;
    switch (command) {
        case SW_HIDE:
            w->visible = false;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            w->visible = true;
            w->state = ShowState::Normal;
            activate = true;
            break;
        case SW_SHOWNOACTIVATE:
            w->visible = true;
            w->state = ShowState::Normal;
            break;
        case SW_SHOWMINIMIZED:
            w->visible = true;
            w->state = ShowState::Minimized;
            activate = true;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            w->visible = true;
            w->state = ShowState::Minimized;
            break;
        case SW_SHOWMAXIMIZED:
            w->visible = true;
            w->state = ShowState::Maximized;
            activate = true;
            break;
        case SW_SHOW:
            w->visible = true;
            activate = true;
            break;
        case SW_SHOWNA:
            w->visible = true;
            break;
        default:
            return wasVisible;
    }
    if (activate) {
        Activate(hwnd);
    } else if (ForegroundWithin(hwnd) && (!w->visible || w->state == ShowState::Minimized)) {
        PassForeground(TopLevelOf(hwnd));
    }
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w && w->visible;
}

bool IsIconic(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w && w->state == ShowState::Minimized;
}

bool IsZoomed(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w && w->state == ShowState::Maximized;
}

std::string GetWindowText(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w ? w->title : std::string();
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(GetWindowText(hwnd).size()); }

bool SetWindowText(HWND hwnd, const std::string& title) {
    WindowInfo* w = Find(hwnd);
    if (!w) return false;
    w->title = title;
    return true;
}

std::string GetClassName(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w ? w->className : std::string();
}

std::uint32_t GetWindowThreadProcessId(HWND hwnd, std::uint32_t* processId) {
    const WindowInfo* w = Find(hwnd);
    // processId receives 0 when there is no such window.
    if (processId) *processId = w ? w->processId : 0;
    return w ? w->threadId : 0;
}

HWND GetParent(HWND hwnd) {
    const WindowInfo* w = Find(hwnd);
    return w ? w->parent : 0;
}

// The window is not its own child, because the walk starts at its parent.
bool IsChild(HWND parent, HWND hwnd) {
    if (parent == 0) return false;
    // Parents are made before their windows and outlive them, so the chain has no loop.
    for (HWND p = GetParent(hwnd); p != 0; p = GetParent(p)) {
        if (p == parent) return true;
    }
    return false;
}

bool AttachThreadInput(std::uint32_t attach, std::uint32_t attachTo, bool join) {
    if (attach == 0 || attachTo == 0 || attach == attachTo) return false;
    g_attachCalls.push_back(AttachThreadInputCall{attach, attachTo, join});
    return true;
}

const std::vector<AttachThreadInputCall>& AttachThreadInputCalls() { return g_attachCalls; }

// The Z order and the foreground are cleared together with the map, so no stale handle remains to
// reach g_windows.at.
void ResetWindowsState() {
    g_windows.clear();
    g_zorder.clear();
    g_foreground = 0;
    g_attachCalls.clear();
}

}  // namespace sys
