#include "pages/SheetSketch.h"

#include <algorithm>

namespace kelto {

void DrawLabelGrid(forms::PictureBox& box, const LabelLayout& layout, float scale, float shiftX,
                   float shiftY) {
    const float w = layout.LabelWidth * scale;
    const float h = layout.LabelHeight * scale;
    for (int i = 0; i < layout.Down; ++i) {
        for (int j = 0; j < layout.Across; ++j) {
            const float x = layout.LeftMargin * scale + j * layout.HorzPitch * scale + shiftX;
            const float y = layout.TopMargin * scale + i * layout.VertPitch * scale + shiftY;
            box.Box(x, y, x + w, y + h);
        }
    }
}

float SecondGridShiftDown(const LabelLayout& layout, float scale) {
    return (layout.Down - 1) * layout.VertPitch * scale + layout.LabelHeight * scale +
           2 * layout.TopMargin * scale;
}

float SecondGridShiftRight(const LabelLayout& layout, float scale) {
    return (layout.Across - 1) * layout.HorzPitch * scale + layout.LabelWidth * scale +
           2 * layout.LeftMargin * scale;
}

float SketchScale(float sheetWidth, float sheetHeight, float roomWidth, float roomHeight) {
    float scale = kSketchTwipsPerInch;
    if (sheetWidth > 0 && roomWidth > 0) scale = std::min(scale, (roomWidth - kSketchBorder) / sheetWidth);
    if (sheetHeight > 0 && roomHeight > 0)
        scale = std::min(scale, (roomHeight - kSketchBorder) / sheetHeight);
    return scale;
}

}  // namespace kelto
