// Documents rendered by a real word processor for the design tests: the RTF converted to PDF
// by LibreOffice and every word's box read back (pdftotext -bbox).
#pragma once
#include <string>
#include <vector>

#include "engine/Products.h"

namespace rendertest {

struct RenderedWord {
    int page = 0;  // from 1
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // inches from the page's top left corner
};

// A rectangle of the page, inches from its top left corner.
struct Rect {
    double left, top, right, bottom;
};

// Sheet cell n (from 1) of the layout: row by row, the second grid of mini sheets half a sheet
// lower.
Rect CellRect(const kelto::LabelLayout& layout, int n);
// The word lies inside the rectangle, give or take 0.05".
bool Inside(const RenderedWord& word, const Rect& rect);

// LibreOffice (soffice) and pdftotext are installed.
bool HaveRenderTools();

// The words of the rendered document; false (and a test failure) when a tool failed.
bool RenderWords(const std::string& rtf, std::vector<RenderedWord>& words);

// The words of pdftotext's -bbox output.
std::vector<RenderedWord> ReadWords(const std::string& bboxHtml);

}  // namespace rendertest
