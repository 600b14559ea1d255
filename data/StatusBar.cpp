/*
 * Draws a percentage progress display into a picture box. The rounded percentage text is printed
 * centred on a background-coloured box. The bar is then drawn from the left edge with the not-xor
 * pen, and its width grows with the fraction.
 */
#include "data/StatusBar.h"

#include <cmath>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/metrics.h"
#include "platform/runtime/conv.h"

namespace kelto {

void ShowProgress(forms::PictureBox& picture, float fraction, bool final) {
    picture.SetForeColor(forms::GetSysColor(forms::COLOR_BTNSHADOW));
    picture.SetBackColor(forms::vbWhite);

    // Rounds half up: 0.004 gives 0, which a non-final call shows as 1.
    int percent = static_cast<int>(std::floor(fraction * 100.0 + 0.5));
    if (!final) {
        if (percent == 0) percent = 1;
        if (percent == 100) percent = 99;
    }
    const std::string text = std::to_string(percent) + "%";

    const float width = picture.ScaleWidth();
    const float height = picture.ScaleHeight();
    const float pixelX = forms::Screen.TwipsPerPixelX();
    const float pixelY = forms::Screen.TwipsPerPixelY();
    const float textWidth = picture.TextWidth(text);
    const float textHeight = picture.TextHeight(text);
    // The text box is centred, then shifted two pixels left and up, and rounded to whole twips.
    const auto x = static_cast<float>(rt::RoundEven(width / 2 - textWidth / 2 - 2 * pixelX));
    const auto y = static_cast<float>(rt::RoundEven(height / 2 - textHeight / 2 - 2 * pixelY));

    picture.DrawMode = forms::vbCopyPen;
    picture.FilledBox(x, y, x + textWidth, y + textHeight, picture.BackColor());
    picture.CurrentX = x;
    picture.CurrentY = y;
    picture.Print(text);

    picture.DrawMode = forms::vbNotXorPen;
    if (fraction > 0) {
        // At fraction 1 the bar stops four pixels short of the picture's right edge.
        picture.FilledBox(0, 0, fraction * (width - 4 * pixelX), height, picture.ForeColor());
    } else {
        picture.FilledBox(0, 0, width, height, picture.BackColor());
    }
    picture.Refresh();
}

}  // namespace kelto
