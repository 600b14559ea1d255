// SpinCtrl: the spin button of a numeric text box. A small picture box drawn as an up/down
// button sits inside the right end of the box; it steps the box's number within a range, beeps
// at the limits, and, with the page's timer, repeats while the mouse button is held (the page
// starts the timer at 500 ms on the press; each tick steps again and sets the interval to 1).
//
// One spin button per program: the range, the step and the direction of the last step are
// kept here between calls, set again by each SpinCtrlInit.
#pragma once
#include <cstdint>

#include "platform/forms/controls.h"

namespace kelto {

// Directions of SpinCtrlStep and drawing states of SpinCtrlDraw.
constexpr int kSpinUp = 0;
constexpr int kSpinDown = 1;
constexpr int kSpinClamp = 2;
constexpr int kSpinRaised = 0;
constexpr int kSpinUpperPressed = 1;
constexpr int kSpinLowerPressed = 2;

extern std::int16_t gSpinMinimum;
extern std::int16_t gSpinMaximum;
extern std::int16_t gSpinStep;
extern std::int16_t gSpinLastDirection;

// Keeps the range and the step; the box takes as many characters as the maximum has in decimal.
void SpinCtrlInit(std::int16_t minimum, std::int16_t maximum, std::int16_t step, forms::TextBox& box);
// The button 210 x 224 twips, 28 twips in from the box's right and top edges.
void SpinCtrlPlace(forms::PictureBox& button, const forms::TextBox& box);
// One step up or down (a beep, and nothing else, at the limit the step goes towards), or a
// clamp only; the box then shows the number brought into the range, as a decimal text.
void SpinCtrlStep(forms::TextBox& box, int direction);
// The button drawn raised, or with its upper or lower half pressed.
void SpinCtrlDraw(forms::PictureBox& button, int state);
// One auto-repeat tick: from now on the timer fires as fast as it can, and the box steps again
// in the direction of the last step.
void SpinCtrlRepeat(forms::Timer& timer, forms::TextBox& box);

void ResetSpinCtrlState();

}  // namespace kelto
