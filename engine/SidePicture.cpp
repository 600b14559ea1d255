#include "engine/SidePicture.h"

#include <memory>

#include "engine/PictureCanvas.h"

namespace kelto {
namespace {

constexpr int kWidth = 161;   // pixels: 2415 twips
constexpr int kHeight = 379;  // pixels: 5685 twips

// The sheet of labels: three across, ten down, on a white page with a shadow.
constexpr int kSheetLeft = 22, kSheetTop = 96, kSheetWidth = 109, kSheetHeight = 141;
constexpr int kLabelWidth = 31, kLabelHeight = 11, kLabelGapX = 4, kLabelGapY = 2;
constexpr int kAcross = 3, kDown = 10;

// The ground: dark blue at the top turning lighter towards the bottom.
void Ground(gdi::Surface& s) {
    for (int y = 0; y < kHeight; ++y) {
        const int t = y * 100 / (kHeight - 1);
        FillBox(s, 0, y, kWidth, 1, gdi::RGB(0, 40 + t * 70 / 100, 90 + t * 70 / 100));
    }
}

void Sheet(gdi::Surface& s) {
    FillBox(s, kSheetLeft + 5, kSheetTop + 5, kSheetWidth, kSheetHeight, gdi::RGB(0, 30, 60));
    FillBox(s, kSheetLeft, kSheetTop, kSheetWidth, kSheetHeight, gdi::RGB(255, 255, 255));
    const int left = kSheetLeft + (kSheetWidth - (kAcross * kLabelWidth + (kAcross - 1) * kLabelGapX)) / 2;
    const int top = kSheetTop + (kSheetHeight - (kDown * kLabelHeight + (kDown - 1) * kLabelGapY)) / 2;
    for (int row = 0; row < kDown; ++row) {
        for (int col = 0; col < kAcross; ++col) {
            const int x = left + col * (kLabelWidth + kLabelGapX),
                      y = top + row * (kLabelHeight + kLabelGapY);
            // The first label is the one being written: filled, with two lines of text.
            if (row == 0 && col == 0) {
                FillBox(s, x, y, kLabelWidth, kLabelHeight, gdi::RGB(255, 236, 150));
                FillBox(s, x + 4, y + 3, 18, 2, gdi::RGB(40, 40, 40));
                FillBox(s, x + 4, y + 7, 13, 1, gdi::RGB(90, 90, 90));
            }
            OutlineBox(s, x, y, kLabelWidth, kLabelHeight, gdi::RGB(150, 175, 205));
        }
    }
}

}  // namespace

forms::Picture SidePicture() {
    auto pixels = std::make_shared<gdi::Surface>(kWidth, kHeight);
    Ground(*pixels);
    Sheet(*pixels);
    return SurfacePicture("side picture", std::move(pixels));
}

}  // namespace kelto
