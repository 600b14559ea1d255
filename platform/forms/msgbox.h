// Message boxes, the beep and the mouse pointer of the forms toolkit. Every message box is
// put to the operator, who answers it.
#pragma once
#include <string>

namespace forms {

// Buttons
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
// Results
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// The window class of message boxes and of the system's other dialogs.
constexpr const char* kDialogWindowClass = "#32770";

// Shows prompt with the buttons, icon and default button given in style; the title defaults
// to the application's title (sys::AppTitle). The operator answers (op::Ask, kind "MsgBox").
// While the box is up it is a top-level window of class "#32770" bearing the title; when the
// answer comes after a while (op::Answer::afterSeconds), the event loop runs meanwhile, as it
// does behind the system's message boxes, so timers tick and queued work runs. Returns the
// answer's button number.
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = "");

// Beeps counted for tests.
void Beep();
int BeepCount();

// Mouse pointer of the screen.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbHourglass = 11;
constexpr int vbArrowHourglass = 13;
void SetMousePointer(int pointer);
int MousePointer();

void ResetMsgBoxState();

}  // namespace forms
