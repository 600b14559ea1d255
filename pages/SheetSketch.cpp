#include "pages/SheetSketch.h"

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

}  // namespace kelto
