#include "design/SheetViewer.h"

#include "design/frm10.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "pages/SheetSketch.h"
#include "platform/runtime/conv.h"

namespace kelto {

namespace {

constexpr forms::Color kGrey = forms::RGB(192, 192, 192);
constexpr forms::Color kCyan = forms::RGB(0, 255, 255);
constexpr forms::Color kBlack = forms::RGB(0, 0, 0);

float W() { return gLayout.LabelWidth * ViewerScale(); }
float H() { return gLayout.LabelHeight * ViewerScale(); }

bool HoldsText(int n, bool secondGrid) {
    if (n < 1 || n >= static_cast<int>(gLabelCells.size())) return false;
    const LabelCell& cell = gLabelCells[static_cast<std::size_t>(n)];
    return !cell.ToRTF.empty() || (!cell.FromRTF.empty() && (gRALabel || secondGrid));
}

}  // namespace

float ViewerScale() { return SketchScale(gLayout.SheetWidth, 0, kSketchLetterWidth); }

bool ViewerLabelPlace(int n, float& left, float& top) {
    const int perGrid = gLayout.Across * gLayout.Down;
    if (n < 1 || perGrid <= 0 || n > (gMiniSheets ? 2 : 1) * perGrid) return false;
    const float scale = ViewerScale();
    const float l = gLayout.LeftMargin * scale;
    const float t = gLayout.TopMargin * scale;
    const float p = gLayout.HorzPitch * scale;
    const float q = gLayout.VertPitch * scale;
    float gridLeft = l, gridTop = t;
    int k = n - 1;
    if (k >= perGrid) {
        k -= perGrid;
        if (gLayout.Flags & kFlagLandscape) {
            gridLeft = static_cast<float>(gLayout.Across - 1) * p + W() + 3 * l;
        } else {
            gridTop = static_cast<float>(gLayout.Down - 1) * q + H() + 3 * t;
        }
    }
    left = gridLeft + static_cast<float>(k % gLayout.Across) * p;
    top = gridTop + static_cast<float>(k / gLayout.Across) * q;
    return true;
}

void DrawSheetViewer(forms::PictureBox& view, float pageHeight, int current, bool duplicate) {
    view.SetVisible(true);
    view.Cls();
    view.Width = gLayout.SheetWidth * ViewerScale() + kSketchBorder;
    view.Height = gLayout.SheetHeight * ViewerScale() + kSketchBorder;
    view.Top = (pageHeight - view.Height) / 2 - 255;

    const int perGrid = gLayout.Across * gLayout.Down;
    const int count = SheetLabelCount();
    float x = 0, y = 0;
    bool currentShown = false;
    for (int n = 1; n <= count; ++n) {
        float left = 0, top = 0;
        if (!ViewerLabelPlace(n, left, top)) continue;
        if (n == current) {
            x = left, y = top;
            currentShown = true;
        } else if (HoldsText(n, n > perGrid)) {
            view.FilledBox(left, top, left + W(), top + H(), kGrey);
        }
        view.Box(left, top, left + W(), top + H(), kBlack);
    }
    if (!currentShown) return;
    const bool pair = duplicate && current + 1 <= count;
    view.FilledBox(x, y, x + (pair ? 2 : 1) * W(), y + H(), kCyan);
    view.Box(x, y, x + W(), y + H(), kBlack);
    if (pair) view.Box(x + W(), y, x + 2 * W(), y + H(), kBlack);
}

int HitTestViewer(float x, float y) {
    const int count = SheetLabelCount();
    for (int n = 1; n <= count; ++n) {
        float left = 0, top = 0;
        if (!ViewerLabelPlace(n, left, top)) continue;
        if (left < x && x < left + W() && top < y && y < top + H()) return n;
    }
    return 0;
}

void PositionLabelCounter(const forms::PictureBox& view, std::initializer_list<forms::Control*> row) {
    const float top = static_cast<float>(rt::RoundEven(view.Top + view.Height)) + kSketchBorder;
    for (forms::Control* c : row) c->Top = top;
}

}  // namespace kelto
