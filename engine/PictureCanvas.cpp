#include "engine/PictureCanvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/forms/metrics.h"

namespace kelto {
namespace {

template <class Plot>
void Walk(int x0, int y0, int x1, int y1, Plot plot) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (int step = 0;; ++step) {
        plot(x0, y0, step);
        if (x0 == x1 && y0 == y1) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

}  // namespace

void FillBox(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) s.Set(x, y, colour);
    }
}

void OutlineBox(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour) {
    FillBox(s, left, top, width, 1, colour);
    FillBox(s, left, top + height - 1, width, 1, colour);
    FillBox(s, left, top, 1, height, colour);
    FillBox(s, left + width - 1, top, 1, height, colour);
}

void DrawLine(gdi::Surface& s, int x0, int y0, int x1, int y1, gdi::COLORREF colour) {
    Walk(x0, y0, x1, y1, [&](int x, int y, int) { s.Set(x, y, colour); });
}

void DashedLine(gdi::Surface& s, int x0, int y0, int x1, int y1, gdi::COLORREF colour) {
    Walk(x0, y0, x1, y1, [&](int x, int y, int step) {
        if (step % 5 < 3) s.Set(x, y, colour);
    });
}

forms::Picture SurfacePicture(const std::string& name, std::shared_ptr<gdi::Surface> pixels) {
    forms::Picture p = forms::MakePicture(name, static_cast<float>(pixels->Width() * forms::kTwipsPerPixel),
                                          static_cast<float>(pixels->Height() * forms::kTwipsPerPixel));
    p.pixels = std::move(pixels);
    return p;
}

}  // namespace kelto
