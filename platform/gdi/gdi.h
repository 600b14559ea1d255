// The drawing calls of the machine: device contexts over pixel surfaces, memory contexts,
// device-dependent bitmaps, palettes, pens and brushes, lines, fills and block copies.
//
// - A surface is a grid of pixels, each an RGB colour (red in the low byte). A window context
//   (CreateSurfaceDC) draws onto the surface it is given, which its owner (a picture box of the
//   forms toolkit) keeps and tests read back with GetPixel. A memory context draws onto the
//   bitmap selected into it (at first a stock bitmap of one pixel).
// - The device shows every colour: pixels hold RGB values, and palettes are kept as their
//   entries (selecting and realizing one changes no pixel).
// - Coordinates are pixels from the top-left corner (the default mapping mode). A line covers
//   every pixel from its start to its end point, both included, in the context's pen (one pixel
//   wide); FillRect fills the pixels from left to right - 1 and top to bottom - 1 with a brush
//   and draws no outline. Drawing outside the surface is clipped.
// - Objects (bitmaps, palettes) are counted while they live; stock objects are never deleted.
//   A context holds one object of each kind; SelectObject gives back the one it replaces.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gdi {

using HDC = std::intptr_t;
using HGDIOBJ = std::intptr_t;
using HBITMAP = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HPEN = HGDIOBJ;
using COLORREF = std::uint32_t;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Stock objects (GetStockObject).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_PALETTE = 15;

// Raster operation of BitBlt: the only one served.
constexpr std::uint32_t SRCCOPY = 0x00CC0020u;

struct RECT {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A grid of pixels.
class Surface {
public:
    Surface(int width, int height, COLORREF fill = RGB(255, 255, 255));
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // CLR_INVALID outside.
    COLORREF At(int x, int y) const;
    void Set(int x, int y, COLORREF colour);  // nothing outside
    void Fill(COLORREF colour);
    // The surface at another size: what fits is kept, new pixels take fill.
    void Resize(int width, int height, COLORREF fill);

private:
    int width_ = 0, height_ = 0;
    std::vector<COLORREF> pixels_;
};

// ---- Device contexts ----
// A window context drawing onto surface.
HDC CreateSurfaceDC(std::shared_ptr<Surface> surface);
// A memory context like dc (0: like the screen), with the stock bitmap of one pixel selected.
HDC CreateCompatibleDC(HDC dc);
// False for a handle that is no context. What the context holds stays alive (objects are
// deleted on their own).
bool DeleteDC(HDC dc);
bool IsDC(HDC dc);
// Selects a bitmap (memory contexts only, and only into one context at a time), a pen or a
// brush; gives back the object of that kind it replaces, 0 when it cannot be selected.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
// False for stock objects, unknown handles and objects selected into a context.
bool DeleteObject(HGDIOBJ object);
// The number of objects alive that are not stock objects, and of contexts (tests check that a
// routine leaves nothing behind).
int LiveObjectCount();

// ---- Pixels and drawing ----
// Straight onto a surface, without a context: the pixels of [left, right) x [top, bottom) (what
// lies on the surface), and of the line from (x0, y0) to (x1, y1), both ends included. Any ints
// will do: a line is clipped to the surface before it is drawn, so its cost is that of the
// pixels it sets, however long it is.
void FillPixels(Surface& s, int left, int top, int right, int bottom, COLORREF colour);
void LinePixels(Surface& s, int x0, int y0, int x1, int y1, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);
bool MoveToEx(HDC dc, int x, int y);
bool LineTo(HDC dc, int x, int y);
bool FillRect(HDC dc, const RECT& rect, HBRUSH brush);
// A block of width x height pixels copied from (sx, sy) of src to (x, y) of dst; only SRCCOPY.
bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, std::uint32_t rop);

// ---- Bitmaps ----
constexpr std::uint32_t BI_RGB = 0;

#pragma pack(push, 1)
// The information header of a device-independent bitmap, as it lies in a bitmap resource.
struct BITMAPINFOHEADER {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  // positive: rows from the bottom up; negative: top down
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = BI_RGB;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
// One colour-table entry.
struct RGBQUAD {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4);

// The bytes of one row of pixels (rows are padded to whole 32-bit words).
std::uint64_t DibRowBytes(std::int32_t width, int bitsPerPixel);
// A device-dependent bitmap made from an uncompressed 1-, 4- or 8-bit device-independent one:
// each pixel's index through the colour table (an index beyond the table gives black). 0 when
// the header is not such a bitmap (size field 40, one plane, width and height not 0) or bits
// is shorter than its rows.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colours,
                       std::span<const std::uint8_t> bits);
// Width and height of a bitmap; false for an unknown handle.
bool GetBitmapSize(HBITMAP bitmap, int& width, int& height);

// ---- Palettes ----
struct PALETTEENTRY {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
    bool operator==(const PALETTEENTRY&) const = default;
};
struct LOGPALETTE {
    std::uint16_t palVersion = 0x300;
    std::vector<PALETTEENTRY> palPalEntry;
};

// 0 for a version other than 0x300 or no entries.
HPALETTE CreatePalette(const LOGPALETTE& palette);
// Selects the palette into the context; the one it replaces (at first the stock default).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
// Realizes the context's palette: the number of its entries (GDI_ERROR for no context).
constexpr unsigned GDI_ERROR = 0xFFFFFFFFu;
unsigned RealizePalette(HDC dc);
HPALETTE GetCurrentPalette(HDC dc);
// The entries of a palette; empty for an unknown handle.
std::vector<PALETTEENTRY> GetPaletteEntries(HPALETTE palette);
// How many times a palette was realized in any context (tests).
int RealizeCount(HPALETTE palette);

// Forgets every context and object.
void ResetGdiState();

}  // namespace gdi
