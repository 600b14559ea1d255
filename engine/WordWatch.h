// The word processor's window kept behind the pages. While a page is up the word processor's
// main window (class "OpusApp") is disabled and the start form's 500 ms timer watches the
// foreground: when the word processor comes to the front the active page is brought back and
// the lock taken again; when its main window is gone the run ends. Also: starting the word
// processor and waiting for it, and moving pages below the screen and back (waiting pages stay
// loaded off screen instead of hidden).
//
// Every wait here has a limit on the monotonic clock: the word processor's window after its
// start and its start-up dialog (kWordStartLimitSeconds; then text 1614 and the end of the run).
#pragma once
#include <cstdint>
#include <string>

#include "platform/system/regstore.h"

namespace forms {
class Form;
}

namespace kelto {

// The window of the page activated last (owner of help windows and message boxes).
extern std::intptr_t gActivePageHwnd;
// The word processor's main window.
extern std::intptr_t gWordHwnd;
// The finish page's preview state: 1 while the preview document is shown in the word processor.
extern int gPreviewState;

constexpr const char* kWordWindowClass = "OpusApp";
constexpr const char* kWordDialogTitle = "Microsoft Word";
// How long the start waits for the word processor's window, and then for its start-up dialog.
constexpr double kWordStartLimitSeconds = 60.0;
// Interval of the watch.
constexpr int kWatchIntervalMs = 500;

// Lock: the word processor's main window disabled and the watch running. Unlock: the watch
// stopped and the window enabled. Without any main window of the word processor the process
// ends at once (open files closed, no message).
void LockWordWindow(bool lock);
// The watch stopped and the word processor given its windows back: its main window and the one
// found at start enabled and restored when minimised, the main window in front. Does only what
// it can; never ends the run (the way out of shutdown and of an unexpected end).
void GiveWordItsWindow();
// The page activated last to the front, then the lock taken.
void ActivateWizard();
// One tick of the watch (the start form's timer).
void WordWatchTick();

// Starts the word processor (the program path in the registry value, & "WINWORD.EXE") unless
// its main window exists, waits for the window and for its start-up dialog, restores a
// minimised window and attaches the input of its thread. True when the word processor is up;
// a start that fails or a window that never comes shows text 1614 and ends the run.
bool StartWord(sys::HKEY root, const std::string& subKey, const std::string& valueName);
// Brings a system dialog to the front and waits while the word processor's dialog titled
// "Microsoft Word" is up.
void WaitWordDialogClosed();
// gWordHwnd := the word processor's main window; when found, its thread's input is joined to
// this program's.
void AttachToWordThread();
// The word processor's window of that class to the front (under the target "MSWord9" always
// the kept main window).
void ActivateWordWindow(const std::string& className);

// A page below the screen (by the screen height plus 1000 twips), and back on it (shown).
// Hiding a page that is already off screen, or showing one that is on it, does nothing.
void HideFormOffscreen(forms::Form& form);
void ShowFormOnscreen(forms::Form& form);

void ResetWordWatchState();

}  // namespace kelto
