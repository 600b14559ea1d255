// The kit's deterministic layout metric (see editor.h).
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/editor/editor.h"
#include "platform/forms/metrics.h"

namespace ter {
namespace {

constexpr int kTwipsPerPixel = 15;

// Where a line or a width may reach: sums of widths and heights stop here, so a place plus
// one more extent (a line's height, a picture) still fits an int.
constexpr int kLayoutLimit = 1 << 30;

// Twips at zoom 100 as pixels of the window at the zoom, and pixels back as twips. Lengths run
// to kLayoutLimit and the zoom to 1000, whose product no int holds: the products are taken in
// double, and the result is kept to what an int holds.
int ClampToInt(double v) {
    return static_cast<int>(std::llround(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                                    static_cast<double>(std::numeric_limits<int>::max()))));
}
int ToPixels(int twips, int zoom) {
    return ClampToInt(static_cast<double>(twips) * zoom / 100.0 / kTwipsPerPixel);
}
int ToTwips(int pixels, int zoom) {
    return ClampToInt(static_cast<double>(pixels) * kTwipsPerPixel * (zoom > 0 ? 100.0 / zoom : 1.0));
}

int Plus(int a, int b) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(a) + b, kLayoutLimit));
}

int Advance(const Model& doc, const Char& ch) {
    if (Model::IsLineEnd(ch.c)) return 0;
    const CharFormat& f = doc.Font(ch.font);
    if (f.picture != 0) {
        if (const Picture* p = doc.PictureOf(f.picture)) return p->width;
    }
    // The toolkit's character widths: thousandths of the size, whose em is points x 20 twips;
    // bold adds 50. A character the widths leave out (a tab) is as wide as a blank.
    int units = forms::CharWidthUnits(static_cast<unsigned char>(ch.c));
    if (units == 0) units = forms::CharWidthUnits(' ');
    if (f.style & kStyleBold) units += 50;
    return static_cast<int>(std::lround(units * f.points / 50.0));
}

int LineHeight(const Model& doc, int from, int end) {
    int height = 0;
    for (int i = from; i <= end; ++i) {
        const CharFormat& f = doc.Font(doc.At(i).font);
        height = std::max(height, f.points * 24);  // 1.2 x the size, in twips
        if (f.picture != 0 && doc.At(i).c == kPictureChar) {
            if (const Picture* p = doc.PictureOf(f.picture)) height = std::max(height, p->height);
        }
    }
    return height;
}

int AlignOffset(int flags, int room, int width) {
    if (flags & kParaCentre) return std::max(0, (room - width) / 2);
    if (flags & kParaRight) return std::max(0, room - width);
    return 0;
}

}  // namespace

int Editor::AdvanceAt(int pos) const { return Advance(doc, doc.At(pos)); }

int Editor::TextWidth() const { return std::max(1, paper.width - margins.left - margins.right); }

std::vector<LineBox> Editor::Layout() const {
    const int lines = doc.LineCount();
    std::vector<LineBox> boxes(static_cast<std::size_t>(lines));
    std::vector<int> starts(static_cast<std::size_t>(lines + 1));
    for (int l = 0, pos = 0; l < lines; ++l) {
        starts[static_cast<std::size_t>(l)] = pos;
        while (!Model::IsLineEnd(doc.At(pos).c)) ++pos;
        ++pos;
    }
    starts[static_cast<std::size_t>(lines)] = doc.Size();
    auto endOf = [&](int l) { return starts[static_cast<std::size_t>(l + 1)] - 1; };
    auto widthOf = [&](int l) {
        int w = 0;
        for (int i = starts[static_cast<std::size_t>(l)]; i < endOf(l); ++i)
            w = Plus(w, Advance(doc, doc.At(i)));
        return w;
    };

    int y = 0;
    int l = 0;
    while (l < lines) {
        const Char& end = doc.At(endOf(l));
        if (end.cell == 0 && end.c != kRowChar) {
            LineBox& b = boxes[static_cast<std::size_t>(l)];
            b.left = 0;
            b.right = TextWidth();
            b.width = widthOf(l);
            b.x = AlignOffset(end.para, b.right, b.width);
            b.y = y;
            b.height = LineHeight(doc, starts[static_cast<std::size_t>(l)], endOf(l));
            y = Plus(y, b.height);
            ++l;
            continue;
        }
        // One row: its cells' lines up to the row end.
        const int rowTop = y;
        int column = 0, cellTop = rowTop, rowContent = 0;
        std::vector<std::pair<int, int>> cellLines;  // (first line, last line) of each cell
        int first = l;
        for (; l < lines; ++l) {
            const Char& e = doc.At(endOf(l));
            LineBox& b = boxes[static_cast<std::size_t>(l)];
            if (e.c == kRowChar) {
                b.left = b.right = b.x = column;
                b.y = rowTop;
                ++l;
                break;
            }
            const Cell& cell = doc.Cells()[static_cast<std::size_t>(e.cell - 1)];
            b.left = column + cell.margin;
            b.right = column + cell.width - cell.margin;
            b.width = widthOf(l);
            b.x = b.left + AlignOffset(e.para, b.right - b.left, b.width);
            b.y = cellTop;
            b.height = LineHeight(doc, starts[static_cast<std::size_t>(l)], endOf(l));
            cellTop = Plus(cellTop, b.height);
            if (e.c == kCellChar) {
                cellLines.emplace_back(first, l);
                rowContent = std::max(rowContent, cellTop - rowTop);
                column = Plus(column, cell.width);
                cellTop = rowTop;
                first = l + 1;
            }
        }
        const Char& rowEnd = doc.At(endOf(l - 1));
        int rowHeight = rowContent;
        if (rowEnd.c == kRowChar) {
            const int h = doc.Rows()[static_cast<std::size_t>(rowEnd.row - 1)].height;
            rowHeight = h < 0 ? -h : std::max(rowContent, h);
            boxes[static_cast<std::size_t>(l - 1)].height = 0;
        }
        for (auto [a, b] : cellLines) {
            const Char& e = doc.At(endOf(b));
            const Cell& cell = doc.Cells()[static_cast<std::size_t>(e.cell - 1)];
            if (!(cell.flags & kCellVertCentre)) continue;
            const int content =
                boxes[static_cast<std::size_t>(b)].y + boxes[static_cast<std::size_t>(b)].height - rowTop;
            const int shift = std::max(0, (rowHeight - content) / 2);
            for (int k = a; k <= b; ++k) boxes[static_cast<std::size_t>(k)].y += shift;
        }
        y = Plus(rowTop, rowHeight);
    }
    return boxes;
}

int Editor::ScrollOf(const std::vector<LineBox>& boxes) const {
    if (firstLine_ <= 0 || boxes.empty()) return 0;
    return ToPixels(boxes[static_cast<std::size_t>(std::min<std::size_t>(firstLine_, boxes.size() - 1))].y,
                    zoom);
}

int Editor::ScrollPixels() const { return ScrollOf(Layout()); }

void Editor::ScrollToCaret(int viewHeight) {
    if (viewHeight <= 0) return;
    const auto boxes = Layout();
    const int line = doc.LineOf(caret_);
    firstLine_ = std::clamp(firstLine_, 0, static_cast<int>(boxes.size()) - 1);
    // The highest line from whose top a line ending at `bottom` shows whole, with its top; or
    // `fallback` when none lies that near.
    auto highestShowing = [&](int bottom, int fallback, int& top) {
        int first = fallback;
        for (int l = 0; l < static_cast<int>(boxes.size()); ++l) {
            const int y = ToPixels(boxes[static_cast<std::size_t>(l)].y, zoom);
            if (y >= bottom - viewHeight && (first < 0 || y < top)) {
                first = l;
                top = y;
            }
        }
        return first;
    };
    // No room left empty below the text that a line scrolled out above could fill (the text
    // became shorter): the first shown line is at most the highest from which the text's end
    // shows whole.
    int end = 0;
    for (const LineBox& b : boxes) end = std::max(end, ToPixels(Plus(b.y, b.height), zoom));
    int lastTop = 0;
    const int last = highestShowing(end, -1, lastTop);
    if (last >= 0 && ScrollOf(boxes) > lastTop) firstLine_ = last;
    const LineBox& b = boxes[static_cast<std::size_t>(line)];
    int top = ToPixels(b.y, zoom);
    const int bottom = ToPixels(Plus(b.y, b.height), zoom);
    const int shown = ScrollOf(boxes);
    if (top < shown) {
        firstLine_ = line;
        return;
    }
    if (bottom <= shown + viewHeight) return;
    firstLine_ = highestShowing(bottom, line, top);
}

void Editor::CaretPixels(int& x, int& y) const {
    const auto boxes = Layout();
    int line = 0, column = 0;
    doc.RowCol(caret_, line, column);
    const LineBox& b = boxes[static_cast<std::size_t>(line)];
    int tx = b.x;
    const int start = doc.LineStart(line);
    for (int i = start; i < start + column; ++i) tx = Plus(tx, Advance(doc, doc.At(i)));
    x = ToPixels(tx, zoom);
    y = ToPixels(b.y, zoom) - ScrollOf(boxes);
}

int Editor::PositionAt(int px, int py) const {
    const auto boxes = Layout();
    const int tx = ToTwips(px, zoom);
    const int ty = ToTwips(static_cast<int>(std::min<long long>(static_cast<long long>(py) + ScrollOf(boxes),
                                                                std::numeric_limits<int>::max())),
                           zoom);
    int best = -1;
    long long bestDistance = 0;
    for (int l = 0; l < static_cast<int>(boxes.size()); ++l) {
        const LineBox& b = boxes[static_cast<std::size_t>(l)];
        if (doc.At(doc.LineEnd(l)).c == kRowChar) continue;
        // Distances between a point anywhere in an int and the layout's places, in long long.
        const long long y = ty, x = tx, bottom = static_cast<long long>(b.y) + b.height;
        const long long dy = y < b.y ? b.y - y : (y >= bottom ? y - bottom + 1 : 0);
        const long long dx = x < b.left ? b.left - x : (x >= b.right ? x - b.right + 1 : 0);
        const long long distance = dy * 4 + dx;  // rows before columns
        if (best < 0 || distance < bestDistance) {
            best = l;
            bestDistance = distance;
        }
    }
    if (best < 0) return 0;
    const LineBox& b = boxes[static_cast<std::size_t>(best)];
    const int start = doc.LineStart(best), end = doc.LineEnd(best);
    int x = b.x;
    for (int i = start; i < end; ++i) {
        const int w = Advance(doc, doc.At(i));
        if (tx < x + w / 2) return i;
        x = Plus(x, w);
    }
    return end;
}

}  // namespace ter
