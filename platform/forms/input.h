// What a person does with the mouse and the keyboard, for tests and for session scripts.
//
// Each action first checks that a person could do it: the form is loaded, shown, on the screen
// and enabled (not behind a modal form), and the control is visible and enabled. When not, the
// action fails through op::Fail (op::ScriptFailure naming the control; in a script, its line).
// The action then activates the form, moves the focus as a click does, and raises the events
// in the order the system raises them.
#pragma once
#include <limits>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace forms {

// A coordinate not given: the middle of the control.
inline constexpr float kMiddle = std::numeric_limits<float>::quiet_NaN();

// A click with the left (or right) button, at x, y in the control's scale (the middle when
// not given). A point off the control fails, as a person cannot click there. Check boxes
// toggle, option buttons select themselves, menu items raise Click.
void UserClick(Control& control, float x = kMiddle, float y = kMiddle);
void UserRightClick(Control& control, float x = kMiddle, float y = kMiddle);
// Pressing a mouse button on a control and holding it (MouseDown; the focus moves as for a
// click), and letting it go (MouseUp only, wherever the pointer is then: a press and a release
// make no Click).
void UserPress(Control& control, float x = kMiddle, float y = kMiddle, int button = vbLeftButton);
void UserRelease(Control& control, float x = kMiddle, float y = kMiddle, int button = vbLeftButton);
// A click, then DblClick.
void UserDblClick(Control& control);
// A click on the form itself (outside its controls).
void UserClickForm(Form& form, float x = 0, float y = 0);
// Choosing an item of a list or combo box with the mouse: Click, also when it was chosen.
void UserChoose(ListControl& list, int index);
// By text: the item whose text is text, else the first without regard to letter case, else
// the first that begins with it (without regard to letter case).
void UserChoose(ListControl& list, const std::string& text);
// Typing (keyboard.h notation) into the control that has the focus, one key at a time: what
// the handlers of a key queue in the event loop runs before the next key.
void UserType(const std::string& keys);
// Clicking into the control first (the caret goes to the end of a text box's text).
void UserType(Control& control, const std::string& keys);
// Ticks or unticks a check box (nothing when it already is so).
void UserTick(CheckBox& box, bool tick);
// The window's close box.
void UserClose(Form& form);
// Moving a scroll bar's thumb to value.
void UserScroll(ScrollBar& bar, int value);
// Scrolling a list (its scroll bar or the mouse wheel) so that the item topIndex comes to the
// top, as far as the list scrolls; the selection and the focus stay, and no event is raised.
void UserScrollList(ListControl& list, int topIndex);

// The check of the top of this header, without acting.
void CheckReachable(Control& control);
void CheckReachable(Form& form);

}  // namespace forms
