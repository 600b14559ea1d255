#include "engine/SidePicture.h"

#include <memory>

#include "platform/forms/metrics.h"
#include "platform/gdi/gdi.h"

namespace kelto {
namespace {

constexpr int kWidth = 161;   // pixels: 2415 twips
constexpr int kHeight = 379;  // pixels: 5685 twips

// The sheet of labels: three across, ten down, on a white page with a shadow.
constexpr int kSheetLeft = 22, kSheetTop = 96, kSheetWidth = 109, kSheetHeight = 141;
constexpr int kLabelWidth = 31, kLabelHeight = 11, kLabelGapX = 4, kLabelGapY = 2;
constexpr int kAcross = 3, kDown = 10;

void Box(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) s.Set(x, y, colour);
    }
}

void Outline(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour) {
    Box(s, left, top, width, 1, colour);
    Box(s, left, top + height - 1, width, 1, colour);
    Box(s, left, top, 1, height, colour);
    Box(s, left + width - 1, top, 1, height, colour);
}

// The ground: dark blue at the top turning lighter towards the bottom.
void Ground(gdi::Surface& s) {
    for (int y = 0; y < kHeight; ++y) {
        const int t = y * 100 / (kHeight - 1);
        Box(s, 0, y, kWidth, 1, gdi::RGB(0, 40 + t * 70 / 100, 90 + t * 70 / 100));
    }
}

void Sheet(gdi::Surface& s) {
    Box(s, kSheetLeft + 5, kSheetTop + 5, kSheetWidth, kSheetHeight, gdi::RGB(0, 30, 60));
    Box(s, kSheetLeft, kSheetTop, kSheetWidth, kSheetHeight, gdi::RGB(255, 255, 255));
    const int left = kSheetLeft + (kSheetWidth - (kAcross * kLabelWidth + (kAcross - 1) * kLabelGapX)) / 2;
    const int top = kSheetTop + (kSheetHeight - (kDown * kLabelHeight + (kDown - 1) * kLabelGapY)) / 2;
    for (int row = 0; row < kDown; ++row) {
        for (int col = 0; col < kAcross; ++col) {
            const int x = left + col * (kLabelWidth + kLabelGapX),
                      y = top + row * (kLabelHeight + kLabelGapY);
            // The first label is the one being written: filled, with two lines of text.
            if (row == 0 && col == 0) {
                Box(s, x, y, kLabelWidth, kLabelHeight, gdi::RGB(255, 236, 150));
                Box(s, x + 4, y + 3, 18, 2, gdi::RGB(40, 40, 40));
                Box(s, x + 4, y + 7, 13, 1, gdi::RGB(90, 90, 90));
            }
            Outline(s, x, y, kLabelWidth, kLabelHeight, gdi::RGB(150, 175, 205));
        }
    }
}

}  // namespace

forms::Picture SidePicture() {
    auto pixels = std::make_shared<gdi::Surface>(kWidth, kHeight);
    Ground(*pixels);
    Sheet(*pixels);
    forms::Picture p =
        forms::MakePicture("side picture", kWidth * forms::kTwipsPerPixel, kHeight * forms::kTwipsPerPixel);
    p.pixels = std::move(pixels);
    return p;
}

}  // namespace kelto
