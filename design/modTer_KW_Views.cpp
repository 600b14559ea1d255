// modTer_KW: the zoomed label views.
#include <algorithm>
#include <cmath>

#include "design/modTer_KW.h"
#include "engine/Products.h"
#include "platform/editor/ter.h"
#include "platform/forms/metrics.h"
#include "platform/runtime/error.h"

namespace kelto {
namespace {

std::int32_t RoundEven(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }
int TwipsPerPixel() { return static_cast<int>(std::nearbyint(forms::Screen.TwipsPerPixelX())); }

void SetUpBar(forms::ScrollBar& bar, int size, int visible, int most) {
    if (size < most + 1) {
        bar.SetValue(0);
    } else {
        bar.SetMax(size - visible);
        bar.SetSmallChange(std::max(1, RoundEven((size - visible) / 10.0)));
        bar.SetLargeChange(visible);
    }
    bar.SetVisible(size > most);
}

// Moves a scroll bar's value by delta; a value the bar cannot take (outside its range, or
// beyond 16 bits) puts it at its maximum when moving forward, else at its minimum.
void ScrollBy(forms::ScrollBar& bar, long delta) {
    const long value = static_cast<long>(bar.Value()) + delta;
    try {
        if (value < -32768 || value > 32767) rt::Raise(6);
        bar.SetValue(static_cast<int>(value));
    } catch (const rt::RtError&) {
        try {
            bar.SetValue(delta > 0 ? bar.Max() : bar.Min());
        } catch (const rt::RtError&) {
        }
    }
}

}  // namespace

void LayoutLabelPreview(TerEditor& raEditor, TerEditor& labelEditor, forms::PictureBox& frame,
                        forms::Shape& outline, forms::VScrollBar& vScroll, forms::HScrollBar& hScroll,
                        bool withReturnAddress, int zoom, int roomWidth, int roomHeight) {
    if (zoom == 0) return;
    const LabelLayout& l = gLayout;
    frame.SetVisible(false);
    if (l.Shape == 0) outline.Kind = forms::vbShapeRectangle;
    if (l.Shape == 1) outline.Kind = forms::vbShapeRoundedRectangle;
    if (l.Shape == 2) outline.Kind = forms::vbShapeCircle;
    const double d = zoom / 100.0;
    const int width = RoundEven(l.LabelWidth * 1440.0 * d);
    const int height = RoundEven(l.LabelHeight * 1440.0 * d);
    outline.Width = static_cast<float>(width);
    outline.Height = static_cast<float>(height);
    const int tpp = TwipsPerPixel();
    const int g = 2 * tpp;
    const int ew = RoundEven(d * (l.LabelWidth - l.InnerLeft - l.InnerRight) * 1440.0 + g);
    const int eh = RoundEven(d * (l.LabelHeight - l.InnerTop - l.InnerBottom) * 1440.0 + g);
    const int el = RoundEven(d * l.InnerLeft * 1440.0 + outline.Left - tpp);
    const int et = RoundEven(d * l.InnerTop * 1440.0 + outline.Top - tpp);

    const int vw = std::min(width, roomWidth);
    const int vh = std::min(height, roomHeight);
    const int centre = static_cast<int>(std::floor(frame.Left + frame.Width / 2));
    const float border = 2 * frame.ClientOffset();
    frame.Width = static_cast<float>(vw) + border;
    frame.Height = static_cast<float>(vh) + border;
    frame.Left = static_cast<float>(centre) - frame.Width / 2;
    vScroll.Left = frame.Left + frame.Width;
    vScroll.Top = frame.Top;
    vScroll.Height = static_cast<float>(vh);
    hScroll.Left = frame.Left;
    hScroll.Top = frame.Top + frame.Height;
    hScroll.Width = static_cast<float>(vw);
    SetUpBar(hScroll, width, vw, roomWidth);
    SetUpBar(vScroll, height, vh, roomHeight);

    if (withReturnAddress) {
        const int eh2 =
            RoundEven(d * (l.LabelHeight - l.InnerTop - l.InnerBottom - l.PartGap) * 1440.0 / 2 + g);
        raEditor.Move(static_cast<float>(el), static_cast<float>(et), static_cast<float>(ew),
                      static_cast<float>(eh2));
        if (zoom != 100) ter::TerSetZoom(raEditor.hWnd(), zoom);
        raEditor.SetVisible(true);
        const int top2 =
            RoundEven(d * ((l.InnerTop + l.LabelHeight + l.PartGap - l.InnerBottom) / 2.0) * 1440.0 +
                      outline.Top - tpp);
        labelEditor.Move(static_cast<float>(el), static_cast<float>(top2), static_cast<float>(ew),
                         static_cast<float>(eh2));
    } else {
        raEditor.SetVisible(false);
        labelEditor.Move(static_cast<float>(el), static_cast<float>(et), static_cast<float>(ew),
                         static_cast<float>(eh));
    }
    if (zoom != 100) ter::TerSetZoom(labelEditor.hWnd(), zoom);
    frame.SetVisible(true);
}

void ScrollCaretIntoView(TerEditor& editor, forms::PictureBox& frame, forms::HScrollBar& hScroll,
                         forms::VScrollBar& vScroll) {
    int cx = 0, cy = 0;
    if (!ter::GetCaretPos(cx, cy)) return;
    const auto er = editor.ScreenRect();
    const auto fr = frame.ScreenRect();
    cx += er.left;
    cy += er.top;
    const int midX = (fr.right - fr.left) / 2 + fr.left;
    const int midY = (fr.bottom - fr.top) / 2 + fr.top;
    const long tpp = TwipsPerPixel();
    if (!hScroll.OwnVisible()) {
        try {
            hScroll.SetValue(0);
        } catch (const rt::RtError&) {
        }
    } else if (cx >= fr.right) {
        ScrollBy(hScroll, (cx - midX) * tpp);
    } else if (cx <= fr.left) {
        ScrollBy(hScroll, -(midX - cx) * tpp);
    }
    if (!vScroll.OwnVisible()) {
        try {
            vScroll.SetValue(0);
        } catch (const rt::RtError&) {
        }
    } else if (cy > fr.bottom) {
        ScrollBy(vScroll, (cy - midY) * tpp);
    } else if (cy < fr.top) {
        ScrollBy(vScroll, -(midY - cy) * tpp);
    }
}

}  // namespace kelto
