// Small drawings of a product's sheet on the pages: one outline per label, at a scale in twips
// per inch of the sheet.
#pragma once
#include "engine/Products.h"
#include "platform/forms/controls.h"

namespace kelto {

// A sheet's picture on the pages: 240 twips an inch, in a frame 72 twips larger each way; a
// letter sheet's picture is the largest the pages leave room for.
constexpr float kSketchTwipsPerInch = 240;
constexpr float kSketchBorder = 72;
constexpr float kSketchLetterWidth = 8.5f * kSketchTwipsPerInch + kSketchBorder;
constexpr float kSketchLetterHeight = 11 * kSketchTwipsPerInch + kSketchBorder;

// The scale of a sheet's picture: kSketchTwipsPerInch, less for a sheet whose picture would be
// wider than roomWidth or higher than roomHeight (each with the frame); a length of 0 or less,
// of the sheet or the room, does not count.
float SketchScale(float sheetWidth, float sheetHeight, float roomWidth, float roomHeight = 0);

// The label grid of layout in box: the label of row i and column j as an outline of LabelWidth x
// LabelHeight at (LeftMargin + j x HorzPitch, TopMargin + i x VertPitch), all times scale, moved
// by (shiftX, shiftY) twips.
void DrawLabelGrid(forms::PictureBox& box, const LabelLayout& layout, float scale, float shiftX = 0,
                   float shiftY = 0);

// Where the second grid of a sheet with the grid twice starts, relative to the first: below it
// (its bottom plus twice the top margin), or beside it (its right edge plus twice the left margin).
float SecondGridShiftDown(const LabelLayout& layout, float scale);
float SecondGridShiftRight(const LabelLayout& layout, float scale);

}  // namespace kelto
