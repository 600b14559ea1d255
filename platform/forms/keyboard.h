// Keys: key codes, the key notation of SendKeys (also used by session scripts), and the way a
// keystroke reaches the form that is active and its control that has the focus.
//
// Notation: characters stand for themselves; {Enter} (or ~), {Tab}, {Backspace} ({BS},
// {BkSp}), {Esc}, {Delete} ({Del}), {Insert}, {Home}, {End}, {PgUp}, {PgDn}, {Up}, {Down},
// {Left}, {Right}, {Space}, {F1} to {F16} name keys, {Tab 3} repeats one (at most 1000 times);
// ^ (Ctrl), + (Shift) and % (Alt) hold down for the next key or for a group in parentheses:
// ^c, +{Tab}, ^(ac). {+} {^} {%} {~} {(} {)} {{} {}} type the sign itself. Names are read
// without regard to letter case.
//
// One keystroke, as a person's key press arrives:
// 1. Enter, unless the focused control takes it itself: clicks the focused command button, or
//    else the form's default button when it is visible and enabled. Esc clicks the cancel
//    button likewise. Tab (and Shift+Tab) moves the focus unless the control takes tabs.
// 2. KeyDown, to the form first when it has KeyPreview, then to the control; a handler may
//    change the key code or set it to 0, which skips the rest of the key-down handling and
//    the control's own action on the key (arrows, Delete, Space on buttons and boxes).
//    F1 (no Shift, Ctrl or Alt) whose key code is left standing then opens help: the topic of
//    the help context id of the focused control, else of its containers, else of the form,
//    through the program's help routine when it has set one (SetContextHelp), else from the
//    application's help file (sys::AppHelpFile) in the help viewer; nothing when the id is 0,
//    or, without a help routine, when no help file is set.
// 3. When the key makes a character: KeyPress, form first with KeyPreview, then the control;
//    0 swallows it, another value replaces it; then the control takes the character (a text
//    box inserts it, Backspace deletes, Ctrl+C/X/V copy, cut and paste).
// 4. KeyUp, form first with KeyPreview, then the control that has the focus then.
// Characters from 128 up have no key on the keyboard: they make only step 3.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace forms {

constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKey0 = 48;
constexpr int vbKeyA = 65;
constexpr int vbKeyNumpad0 = 96;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyF1 = 112;

struct KeyStroke {
    int keyCode = 0;  // 0: no key (a character typed without a key of its own)
    int shift = 0;    // vbShiftMask, vbCtrlMask, vbAltMask
    int ch = 0;       // the character the key makes (KeyAscii), 0 for none
};

// Reads keys in the notation above. RtError 5 for a malformed text (an unknown {name}, an
// unclosed brace or parenthesis).
std::vector<KeyStroke> ParseKeys(const std::string& keys);

// The modifier keys held for the keystroke being delivered (vbShiftMask, vbCtrlMask,
// vbAltMask; 0 outside one): the system's key state, as controls read it while they act.
int KeyboardShift();
// The Shift key is a key of its own for a focused control that takes it (WantsShiftKey, as
// the editor kit's windows do): before the first key typed with Shift it gets KeyDown 16, and
// KeyUp 16 before the first key after without Shift or when the keys typed together end
// (ReleaseModifiers). Other controls see only the keys typed with it.
void ReleaseModifiers();

// One keystroke to the active form and its focused control (see the top of this header).
// Nothing happens when no form is active.
void PressKey(const KeyStroke& key);
// Every keystroke of keys, in turn.
void PressKeys(const std::string& keys);

// The program's own routine for the help topics that F1 opens, so that the help it opens is
// the program's to close; an empty one gives F1 back to the help viewer.
void SetContextHelp(std::function<void(int contextId)> show);

// SendKeys: the keys are queued in the event loop and typed when it runs next; with wait they
// are typed at once. RtError 5 for malformed keys (nothing is queued).
void SendKeys(const std::string& keys, bool wait = false);

}  // namespace forms
