// The word processor's top-level windows under the "MSWord9" target, where every new document
// and the print preview open a window of their own; and the print preview.
#pragma once
#include <cstdint>

namespace forms {
class Form;
}

namespace kelto {

// The word processor's main window before it opened the last new top-level window.
extern std::intptr_t gPrevWordWnd;

// How long WaitForNewWordWindow waits for the new window, in seconds, and how long the print
// preview waits for its caption to change.
constexpr double kNewWordWindowLimitSeconds = 30.0;

// Unlocks the word processor's window, takes its top-most main window as gWordHwnd, attaches
// to its thread.
void FindWordWindow();
// Unlocks, remembers gWordHwnd in gPrevWordWnd and waits until the top-most main window
// differs from it (at most kNewWordWindowLimitSeconds; then gWordHwnd stays the window it was).
// True when a new window came.
bool WaitForNewWordWindow();
// Hides gWordHwnd and takes gPrevWordWnd back.
void HideWordWindow();
// Shows the active document in the print preview, with the page off screen, until the
// preview's window goes or its caption changes.
void Word9PrintPreview(forms::Form& page);

void ResetModWord9State();

}  // namespace kelto
