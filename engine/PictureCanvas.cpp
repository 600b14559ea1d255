/*
 * Every box, outline and dash ends as one FillBox call, which turns a width and height into the
 * corner pair that FillPixels takes. SurfacePicture then sizes the finished picture in twips from
 * the surface's pixel count.
 */
#include "engine/PictureCanvas.h"

#include <algorithm>

#include "platform/forms/metrics.h"

namespace kelto {

void FillBox(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour) {
    gdi::FillPixels(s, left, top, left + width, top + height, colour);
}

// Draws four one-pixel strips along the edges; the corners are painted twice, which changes
// nothing with one colour.
void OutlineBox(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour) {
    FillBox(s, left, top, width, 1, colour);
    FillBox(s, left, top + height - 1, width, 1, colour);
    FillBox(s, left, top, 1, height, colour);
    FillBox(s, left + width - 1, top, 1, height, colour);
}

void DashedLine(gdi::Surface& s, int x0, int y0, int x1, int y1, gdi::COLORREF colour) {
    // Equal y values mean a line across; anything else is drawn down at x0, so x1 is not used
    // then.
    const bool across = y0 == y1;
    const int from = across ? std::min(x0, x1) : std::min(y0, y1),
              to = across ? std::max(x0, x1) : std::max(y0, y1);
    for (int at = from; at <= to; at += 5) {
        // The last dash is cut short at the end: from 0 to 11 gives dashes at 0, 5 and 10, the
        // last one two pixels long.
        const int length = std::min(3, to - at + 1);
        if (across) {
            FillBox(s, at, y0, length, 1, colour);
        } else {
            FillBox(s, x0, at, 1, length, colour);
        }
    }
}

forms::Picture SurfacePicture(const std::string& name, std::shared_ptr<gdi::Surface> pixels) {
    forms::Picture p = forms::MakePicture(name, static_cast<float>(pixels->Width() * forms::kTwipsPerPixel),
                                          static_cast<float>(pixels->Height() * forms::kTwipsPerPixel));
    p.pixels = std::move(pixels);
    return p;
}

}  // namespace kelto
