#include "design/SpinCtrl.h"

#include <string>

#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"

namespace kelto {

std::int16_t gSpinMinimum = 0;
std::int16_t gSpinMaximum = 0;
std::int16_t gSpinStep = 0;
std::int16_t gSpinLastDirection = 0;

namespace {

constexpr float kButtonWidth = 210;
constexpr float kButtonHeight = 224;
constexpr float kInset = 28;
constexpr float kPixel = forms::kTwipsPerPixel;

// A number the box may hold, as a whole number: what Val reads, rounded (halves to even), kept
// far enough inside 64 bits for the step to stay exact.
long long BoxValue(const forms::TextBox& box) {
    double value = rt::Val(box.Text());
    if (value > 1e15) value = 1e15;
    if (value < -1e15) value = -1e15;
    return rt::RoundEven(value);
}

// One half of the button: from top to bottom, raised or pressed, with its arrow.
void DrawHalf(forms::PictureBox& button, float top, float bottom, bool pressed, bool upper) {
    const float right = kButtonWidth - kPixel;
    const float last = bottom - kPixel;
    if (pressed) {
        button.Box(0, top, right, last, forms::vbButtonShadow);
    } else {
        button.Line(0, top, right, top, forms::vb3DHighlight);
        button.Line(0, top, 0, last, forms::vb3DHighlight);
        button.Line(0, last, right, last, forms::vbBlack);
        button.Line(right, top, right, last, forms::vbBlack);
        button.Line(kPixel, last - kPixel, right - kPixel, last - kPixel, forms::vbButtonShadow);
        button.Line(right - kPixel, top + kPixel, right - kPixel, last - kPixel, forms::vbButtonShadow);
    }
    // Three rows 14 twips apart, centred 7 twips left of the middle.
    const float shift = pressed ? 14 : 0;
    const float centre = kButtonWidth / 2 - 7 + shift;
    const float lengths[3] = {14, 42, 70};
    const float upHeights[3] = {28, 42, 56};
    const float downHeights[3] = {154, 168, 182};
    for (int row = 0; row < 3; ++row) {
        const float length = upper ? lengths[row] : lengths[2 - row];
        const float y = (upper ? upHeights[row] : downHeights[row]) + shift;
        button.Line(centre - length / 2, y, centre + length / 2, y, forms::vbBlack);
    }
}

}  // namespace

void SpinCtrlInit(std::int16_t minimum, std::int16_t maximum, std::int16_t step, forms::TextBox& box) {
    gSpinMinimum = minimum;
    gSpinMaximum = maximum;
    gSpinStep = step;
    box.SetMaxLength(static_cast<int>(std::to_string(maximum).size()));
}

void SpinCtrlPlace(forms::PictureBox& button, const forms::TextBox& box) {
    button.Width = kButtonWidth;
    button.Height = kButtonHeight;
    button.Left = box.Left + box.Width - kButtonWidth - kInset;
    button.Top = box.Top + kInset;
}

void SpinCtrlStep(forms::TextBox& box, int direction) {
    long long value = BoxValue(box);
    gSpinLastDirection = static_cast<std::int16_t>(direction);
    if (direction == kSpinUp) {
        if (value == gSpinMaximum) {
            forms::Beep();
            return;
        }
        value += gSpinStep;
    } else if (direction == kSpinDown) {
        if (value == gSpinMinimum) {
            forms::Beep();
            return;
        }
        value -= gSpinStep;
    }
    if (value < gSpinMinimum)
        value = gSpinMinimum;
    else if (value > gSpinMaximum)
        value = gSpinMaximum;
    box.SetText(std::to_string(value));
}

void SpinCtrlDraw(forms::PictureBox& button, int state) {
    button.Cls();
    const float middle = kButtonHeight / 2;
    DrawHalf(button, 0, middle, state == kSpinUpperPressed, true);
    DrawHalf(button, middle, kButtonHeight, state == kSpinLowerPressed, false);
}

void SpinCtrlRepeat(forms::Timer& timer, forms::TextBox& box) {
    timer.SetInterval(1);
    SpinCtrlStep(box, gSpinLastDirection != kSpinUp ? kSpinDown : kSpinUp);
}

void ResetSpinCtrlState() {
    gSpinMinimum = 0;
    gSpinMaximum = 0;
    gSpinStep = 0;
    gSpinLastDirection = 0;
}

}  // namespace kelto
