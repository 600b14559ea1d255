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
#pragma once
#include <initializer_list>

#include "platform/forms/controls.h"

namespace kelto {

constexpr float kViewerScale = 240;  // twips of the picture per inch of the sheet
constexpr float kViewerBorder = 72;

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
