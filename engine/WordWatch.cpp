/*
 * Keeps the wizard in front of the word processor and follows its life. LockWordWindow disables
 * the word window and starts Timer1. When a WordWatchTick finds that window in front, it stops the
 * timer, and ActivateWizard brings the active page forward and locks again. The run ends once the
 * window is gone. StartWord launches the program when no window exists, waits for it and its
 * start-up dialog, and joins input with its thread; gWordHwnd stays cached until
 * ResetWordWatchState.
 */
#include "engine/WordWatch.h"

#include "engine/Registry.h"
#include "engine/WordLink.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"
#include "platform/system/process.h"
#include "platform/system/windows.h"

namespace kelto {

std::intptr_t gActivePageHwnd = 0;
std::intptr_t gWordHwnd = 0;
int gPreviewState = 0;

namespace {

constexpr float kOffscreenExtraTwips = 1000;

sys::HWND AsHwnd(std::intptr_t hwnd) { return static_cast<sys::HWND>(hwnd); }

sys::HWND FindWordWindow() { return sys::FindWindow(kWordWindowClass, ""); }

// The word processor did not come up: text 1614, then the end of the run.
[[noreturn]] void WordStartFailed() {
    forms::SetMousePointer(forms::vbDefault);
    forms::MsgBox(GetResString(1614), forms::vbExclamation);
    ShutDownWizard();
}

// Lets the event loop run until done() holds; false when the limit passed first.
template <typename Done>
bool WaitUntil(Done done, double limitSeconds) {
    // Timed on the monotonic clock, so a change of the wall clock does not shorten or stretch the
    // wait; events keep being processed while waiting.
    const double start = sys::MonotonicSeconds();
    while (!done()) {
        if (sys::MonotonicSeconds() - start > limitSeconds) return false;
        sys::WaitForEvents(100);
        forms::DoEvents();
    }
    return true;
}

}  // namespace

void LockWordWindow(bool lock) {
    if (gWordHwnd == 0) gWordHwnd = FindWordWindow();
    forms::Timer& watch = StartForm().Timer1;
    // The watch stops before the window is enabled, so no tick can lock it again in between.
    if (!lock) watch.SetEnabled(false);
    // With no word window at all, files are closed and the process ends.
    if (gWordHwnd == 0) {
        rt::CloseAll();
        rt::EndProcess(0);
    }
    sys::EnableWindow(AsHwnd(gWordHwnd), !lock);
    if (lock) {
        watch.SetEnabled(true);
        forms::DoEvents();
    }
}

void GiveWordItsWindow() {
    StartForm().Timer1.SetEnabled(false);
    const sys::HWND current = gWordHwnd != 0 ? AsHwnd(gWordHwnd) : FindWordWindow();
    // Both handles are enabled and restored; a zero or dead handle is skipped.
    for (const sys::HWND window : {AsHwnd(gWordHwndStart), current}) {
        if (window == 0 || !sys::IsWindow(window)) continue;
        sys::EnableWindow(window, true);
        if (sys::IsIconic(window)) sys::ShowWindow(window, sys::SW_RESTORE);
    }
    if (current != 0 && sys::IsWindow(current)) sys::SetForegroundWindow(current);
}

void ActivateWizard() {
    if (gActivePageHwnd != 0) {
        sys::SetForegroundWindow(AsHwnd(gActivePageHwnd));
        forms::SyncActivation();
    }
    LockWordWindow(true);
}

void WordWatchTick() {
    forms::Timer& watch = StartForm().Timer1;
    if (!watch.Enabled()) return;  // a tick queued before the watch was stopped
    const sys::HWND front = sys::GetForegroundWindow();
    // Focus in any child window of the word processor also counts as the word processor being in
    // front.
    if (gWordHwnd != 0 && front != 0 &&
        (front == AsHwnd(gWordHwnd) || sys::IsChild(AsHwnd(gWordHwnd), front))) {
        watch.SetEnabled(false);
        ActivateWizard();
    }
    // Checked on every enabled tick, so the run ends soon after the word window closes.
    if (FindWordWindow() == 0) ShutDownWizard();
}

bool StartWord(sys::HKEY root, const std::string& subKey, const std::string& valueName) {
    if (FindWordWindow() == 0) {
        forms::SetMousePointer(forms::vbHourglass);
        std::string path = RegGetString(root, subKey, valueName);
        // A quoted path loses its first and last characters; a lone quote becomes "".
        if (!path.empty() && path.front() == '"')
            path = path.size() >= 2 ? path.substr(1, path.size() - 2) : "";
        if (path.empty() || path.back() != '\\') path += '\\';
        path += "WINWORD.EXE";
        try {
            sys::StartProcess(path, sys::vbNormalFocus);
        } catch (const rt::RtError&) {
            WordStartFailed();
        }
        // Either a failed launch or no window within kWordStartLimitSeconds ends the run through
        // WordStartFailed.
        if (!WaitUntil([] { return FindWordWindow() != 0; }, kWordStartLimitSeconds)) WordStartFailed();
        forms::SetMousePointer(forms::vbDefault);
    }
    // These steps run even when the word processor was already up.
    const sys::HWND word = FindWordWindow();
    if (sys::IsIconic(word)) sys::ShowWindow(word, sys::SW_RESTORE);
    WaitWordDialogClosed();
    AttachToWordThread();
    return true;
}

void WaitWordDialogClosed() {
    const sys::HWND dialog = sys::FindWindow(forms::kDialogWindowClass, "");
    if (dialog != 0) sys::SetForegroundWindow(dialog);
    auto closed = [] { return sys::FindWindow(forms::kDialogWindowClass, kWordDialogTitle) == 0; };
    if (!WaitUntil(closed, kWordStartLimitSeconds)) WordStartFailed();
}

void AttachToWordThread() {
    gWordHwnd = FindWordWindow();
    // Joining the input queues lets later SetForegroundWindow calls move focus between the two
    // programs.
    if (gWordHwnd != 0)
        sys::AttachThreadInput(sys::GetWindowThreadProcessId(AsHwnd(gWordHwnd)), sys::GetCurrentThreadId(),
                               true);
}

void ActivateWordWindow(const std::string& className) {
    const sys::HWND window =
        className == kWordWindowClass && gWordHwnd > 0 ? AsHwnd(gWordHwnd) : sys::FindWindow(className, "");
    if (window == 0) return;
    // When the target reports MSWord9, the cached gWordHwnd is brought forward instead of the
    // window found by class.
    sys::SetForegroundWindow(WordCalls().dispGetTarget() == "MSWord9" ? AsHwnd(gWordHwnd) : window);
}

void HideFormOffscreen(forms::Form& form) {
    const float screenHeight = forms::Screen.Height();
    // Screen height 11520 and Top 500 give Top 13020; the check keeps a second call from moving
    // the form further.
    if (form.Top < screenHeight) form.Top += screenHeight + kOffscreenExtraTwips;
}

void ShowFormOnscreen(forms::Form& form) {
    const float screenHeight = forms::Screen.Height();
    // Only a form below the screen moves back: 13020 - 12520 = 500.
    if (form.Top > screenHeight) {
        form.Top -= screenHeight + kOffscreenExtraTwips;
        form.SetVisible(true);
    }
}

void ResetWordWatchState() {
    gActivePageHwnd = 0;
    gWordHwnd = 0;
    gPreviewState = 0;
}

}  // namespace kelto
