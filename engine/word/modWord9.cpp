#include "engine/word/modWord9.h"

#include "engine/WordWatch.h"
#include "engine/word/Dispatch.h"
#include "engine/word/Word8_Internal.h"
#include "platform/forms/form.h"
#include "platform/system/clock.h"
#include "platform/system/windows.h"

namespace kelto {

std::intptr_t gPrevWordWnd = 0;

namespace {

// How long the print preview waits for its window's caption to change.
constexpr double kPreviewLimitSeconds = 4 * 3600.0;
// The pause between two searches for a new window.
constexpr int kWindowPollMs = 50;

std::intptr_t TopWordWindow() { return static_cast<std::intptr_t>(sys::FindWindow(kWordWindowClass, "")); }

sys::HWND Hwnd(std::intptr_t h) { return static_cast<sys::HWND>(h); }

}  // namespace

void FindWordWindow() {
    LockWordWindow(false);
    gWordHwnd = TopWordWindow();
    AttachToWordThread();
}

bool WaitForNewWordWindow() {
    LockWordWindow(false);
    gPrevWordWnd = gWordHwnd;
    const double start = sys::MonotonicSeconds();
    for (;;) {
        const std::intptr_t top = TopWordWindow();
        if (top != 0 && top != gPrevWordWnd) {
            gWordHwnd = top;
            break;
        }
        // A window that never comes: the current one stays Word's window.
        if (sys::MonotonicSeconds() - start > kNewWordWindowLimitSeconds) return false;
        sys::Sleep(kWindowPollMs);
    }
    AttachToWordThread();
    return true;
}

void HideWordWindow() {
    sys::ShowWindow(Hwnd(gWordHwnd), sys::SW_HIDE);
    gWordHwnd = gPrevWordWnd;
}

void Word9PrintPreview(forms::Form& page) {
    using word8::App;
    using word8::Collect;
    LockWordWindow(false);
    int ignored = 0;
    Collect(ignored, [] {
        try {
            App().ActiveDocument().Variables().Add("PrintPreview", "0");
        } catch (const word::AutomationError&) {
            App().ActiveDocument().Variables().SetValue("PrintPreview", "0");
        }
    });
    Collect(ignored, [] { App().ActiveDocument().PrintPreview(); });
    forms::DoEvents();
    // Where the preview opens no window of its own, its caption on the current window counts,
    // and that window is not hidden afterwards.
    const bool newWindow = WaitForNewWordWindow();
    const sys::HWND preview = Hwnd(gWordHwnd);
    const std::string caption0 = sys::GetWindowText(preview);
    HideFormOffscreen(page);
    sys::SetForegroundWindow(preview);
    const double start = sys::MonotonicSeconds();
    do {
        forms::DoEvents();
    } while (sys::GetWindowTextLength(preview) != 0 && sys::GetWindowText(preview) == caption0 &&
             sys::MonotonicSeconds() - start <= kPreviewLimitSeconds);
    if (newWindow) {
        HideWordWindow();
    } else {
        gWordHwnd = gPrevWordWnd;
    }
    dispActivateWord();
    ShowFormOnscreen(page);
    ActivateWizard();
}

void ResetModWord9State() { gPrevWordWnd = 0; }

}  // namespace kelto
