// The sheet viewer of the many-labels page: a small picture of the whole sheet in a picture box
// (240 twips per inch of the sheet, 72 twips more each way), every label a box, white when
// empty, grey (192, 192, 192) when it holds text, light cyan (0, 255, 255) for the label being
// edited; the hit test that turns a click into a label number; the counter row placed under the
// picture. It reads gLabelCells (frm10.h), gLayout, gMiniSheets and gRALabel and changes
// nothing but the picture and the counter row.
//
// Labels are numbered in sheet order, row by row; with mini sheets the second grid follows the
// first, to the right of it on landscape products (Flags 16), below it otherwise, two margins
// beyond the first grid's last label.
//
// A departure from the routines as first written, a mend: a sheet wider than a letter sheet (a
// landscape one) is drawn at the scale that makes it as wide as a letter sheet's picture, so
// that the picture stays on the page beside the label's picture; it used to reach past the
// page's right edge, the labels there out of sight. The hit test works at the same scale.
#pragma once
#include <initializer_list>

#include "platform/forms/controls.h"

namespace kelto {

// The twips of the picture per inch of the current layout's sheet: kSketchTwipsPerInch, less for
// a sheet whose picture would be wider than a letter sheet's (SketchScale).
float ViewerScale();

// Where label n (1 to the label count) stands in the picture, in twips; false outside.
bool ViewerLabelPlace(int n, float& left, float& top);

// Draws the picture for the page's state: current is the sheet cell being edited; with
// duplicate it is drawn with its neighbour (2 x the label width) when that cell exists. The
// picture's top centres it on a page of pageHeight, 255 twips higher; its left stays.
void DrawSheetViewer(forms::PictureBox& view, float pageHeight, int current, bool duplicate);

// The label whose box holds the point strictly inside, 0 on a border, between labels or in a
// margin.
int HitTestViewer(float x, float y);

// The counter row's controls get the top 72 twips under the picture; their left edges stay.
void PositionLabelCounter(const forms::PictureBox& view, std::initializer_list<forms::Control*> row);

}  // namespace kelto
