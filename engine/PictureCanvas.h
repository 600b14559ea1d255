// The wizard's own designed pictures are drawn pixel by pixel: filled and outlined boxes and
// dashed lines on a surface (straight lines are gdi::LinePixels), which then becomes a picture
// at 15 twips a pixel.
#pragma once
#include <memory>
#include <string>

#include "platform/forms/picture.h"
#include "platform/gdi/gdi.h"

namespace kelto {

void FillBox(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour);
void OutlineBox(gdi::Surface& s, int left, int top, int width, int height, gdi::COLORREF colour);
// A line across or down (from (x0, y0) to (x1, y1), both ends included) of dashes of three
// pixels with gaps of two.
void DashedLine(gdi::Surface& s, int x0, int y0, int x1, int y1, gdi::COLORREF colour);
// The designed picture named name whose pixels are the surface's.
forms::Picture SurfacePicture(const std::string& name, std::shared_ptr<gdi::Surface> pixels);

}  // namespace kelto
