#include "engine/OptionPictures.h"

#include <memory>
#include <string>

#include "engine/PictureCanvas.h"

namespace kelto {
namespace {

constexpr int kSize = 96;  // pixels: 1440 twips

const gdi::COLORREF kGround = gdi::RGB(232, 240, 250);
const gdi::COLORREF kEdge = gdi::RGB(120, 140, 170);
const gdi::COLORREF kPaper = gdi::RGB(255, 255, 255);
const gdi::COLORREF kShadow = gdi::RGB(150, 165, 190);
const gdi::COLORREF kInk = gdi::RGB(40, 40, 40);
const gdi::COLORREF kFaint = gdi::RGB(110, 110, 110);
const gdi::COLORREF kTab = gdi::RGB(255, 236, 150);
const gdi::COLORREF kFold = gdi::RGB(90, 110, 150);

std::shared_ptr<gdi::Surface> Ground() {
    auto s = std::make_shared<gdi::Surface>(kSize, kSize, kGround);
    OutlineBox(*s, 0, 0, kSize, kSize, kEdge);
    return s;
}

// A sheet with a shadow at its lower right.
void Sheet(gdi::Surface& s, int left, int top, int width, int height) {
    FillBox(s, left + 3, top + 3, width, height, kShadow);
    FillBox(s, left, top, width, height, kPaper);
    OutlineBox(s, left, top, width, height, kEdge);
}

// Lines of text: count lines of the given width, one every gap pixels from top.
void TextLines(gdi::Surface& s, int left, int top, int width, int count, int gap) {
    for (int i = 0; i < count; ++i)
        FillBox(s, left, top + i * gap, i == 0 ? width : width * 3 / 4, 2, i == 0 ? kInk : kFaint);
}

// Divider pages with tabs standing out at the right edge, their titles across or down.
void TabPage(gdi::Surface& s, bool across) {
    const int width = across ? 64 : 46, height = across ? 46 : 64;
    const int left = (kSize - width - 10) / 2, top = (kSize - height) / 2;
    Sheet(s, left, top, width, height);
    const int tabs = 3, tabHeight = height / tabs - 2;
    for (int i = 0; i < tabs; ++i) {
        const int y = top + 1 + i * (tabHeight + 2);
        FillBox(s, left + width, y, 10, tabHeight, kTab);
        OutlineBox(s, left + width - 1, y, 11, tabHeight, kEdge);
        if (across) {
            FillBox(s, left + width + 2, y + tabHeight / 2 - 1, 6, 2, kInk);
        } else {
            FillBox(s, left + width + 4, y + 3, 2, tabHeight - 6, kInk);
        }
    }
}

void FlatCard(gdi::Surface& s) {
    Sheet(s, 16, 30, 64, 40);
    TextLines(s, 24, 42, 44, 3, 6);
}

// A card folded along its middle, standing as a tent: two slopes from the ridge to the table.
void TentCard(gdi::Surface& s) {
    const int ridgeY = 24, baseY = 74, left = 14, right = 82, ridgeLeft = 26, ridgeRight = 70;
    gdi::LinePixels(s, 6, baseY + 1, kSize - 7, baseY + 1, kShadow);  // the table
    for (int y = ridgeY; y <= baseY; ++y) {
        const int inset = (baseY - y) * (ridgeLeft - left) / (baseY - ridgeY);
        FillBox(s, left + inset, y, right - left - 2 * inset, 1, kPaper);
    }
    gdi::LinePixels(s, ridgeLeft, ridgeY, ridgeRight, ridgeY, kFold);
    gdi::LinePixels(s, ridgeLeft, ridgeY, left, baseY, kEdge);
    gdi::LinePixels(s, ridgeRight, ridgeY, right, baseY, kEdge);
    gdi::LinePixels(s, left, baseY, right, baseY, kEdge);
    TextLines(s, 34, 44, 28, 2, 8);
}

// An address label, with or without the return-address band at its top.
void AddressLabel(gdi::Surface& s, bool returnAddress) {
    const int left = 12, top = 24, width = 72, height = 48;
    Sheet(s, left, top, width, height);
    int lines = top + 14;
    if (returnAddress) {
        TextLines(s, left + 5, top + 5, 26, 2, 4);
        DashedLine(s, left + 2, top + 16, left + width - 3, top + 16, kFold);
        lines = top + 24;
    }
    TextLines(s, left + 20, lines, 40, 3, 6);
}

// A card folded down its middle (it opens at the side) or along its top (from the bottom): the
// fold as a dashed line, the front half written on.
void FoldedCard(gdi::Surface& s, bool opensAtSide) {
    const int width = opensAtSide ? 72 : 52, height = opensAtSide ? 52 : 72;
    const int left = (kSize - width) / 2, top = (kSize - height) / 2;
    Sheet(s, left, top, width, height);
    if (opensAtSide) {
        DashedLine(s, left + width / 2, top + 2, left + width / 2, top + height - 3, kFold);
        TextLines(s, left + width / 2 + 6, top + 14, 24, 3, 6);
    } else {
        DashedLine(s, left + 2, top + height / 2, left + width - 3, top + height / 2, kFold);
        TextLines(s, left + 8, top + height / 2 + 8, 34, 3, 6);
    }
}

// The paper tray seen from above, the sheet in it, and the arrow of the feed.
void Tray(gdi::Surface& s, bool middle) {
    const int trayLeft = 10, trayTop = 34, trayWidth = 76, trayHeight = 54;
    FillBox(s, trayLeft, trayTop, trayWidth, trayHeight, gdi::RGB(200, 205, 215));
    OutlineBox(s, trayLeft, trayTop, trayWidth, trayHeight, kEdge);
    const int sheetWidth = 40;
    const int sheetLeft = middle ? trayLeft + (trayWidth - sheetWidth) / 2 : trayLeft + 5;
    FillBox(s, sheetLeft, trayTop - 6, sheetWidth, trayHeight, kPaper);
    OutlineBox(s, sheetLeft, trayTop - 6, sheetWidth, trayHeight, kEdge);
    TextLines(s, sheetLeft + 5, trayTop + 2, sheetWidth - 12, 4, 8);
    // The guides: against the sheet's sides (only the left one when it lies at the side).
    FillBox(s, sheetLeft - 3, trayTop + 8, 2, trayHeight - 16, kFold);
    if (middle) FillBox(s, sheetLeft + sheetWidth + 1, trayTop + 8, 2, trayHeight - 16, kFold);
    // The arrow: into the printer, up.
    const int ax = sheetLeft + sheetWidth / 2;
    FillBox(s, ax - 1, 8, 3, 16, kInk);
    for (int i = 0; i < 6; ++i) FillBox(s, ax - i, 6 + i, 2 * i + 1, 1, kInk);
}

}  // namespace

forms::Picture QuestionOptionPicture(int index) {
    if (index < 0 || index > 7) return {};
    auto s = Ground();
    switch (index) {
        case 0:
        case 1:
            TabPage(*s, index == 0);
            break;
        case 2:
            FlatCard(*s);
            break;
        case 3:
            TentCard(*s);
            break;
        case 4:
        case 5:
            AddressLabel(*s, index == 4);
            break;
        default:
            FoldedCard(*s, index == 6);
            break;
    }
    return SurfacePicture("imgOpt(" + std::to_string(index) + ")", std::move(s));
}

forms::Picture PrinterFeedPicture(int index) {
    if (index < 0 || index > 1) return {};
    auto s = Ground();
    Tray(*s, index == 1);
    return SurfacePicture("imgPrint(" + std::to_string(index) + ")", std::move(s));
}

}  // namespace kelto
