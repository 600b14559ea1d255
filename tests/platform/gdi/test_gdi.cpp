// Contexts over pixel surfaces: lines and fills, device-dependent bitmaps through a memory
// context, palettes kept as entries, and what may be deleted when.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

using namespace gdi;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The surface as rows of characters: '#' black, '.' white, '?' anything else.
std::vector<std::string> Rows(const Surface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            const COLORREF c = s.At(x, y);
            row += c == kBlack ? '#' : c == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

class Gdi : public ::testing::Test {
protected:
    void SetUp() override { ResetGdiState(); }
    void TearDown() override { ResetGdiState(); }
};

TEST_F(Gdi, LinesCoverBothEndsAndFillsStopBeforeRightAndBottom) {
    auto s = std::make_shared<Surface>(6, 5);
    const HDC dc = CreateSurfaceDC(s);
    ASSERT_NE(dc, 0);
    MoveToEx(dc, 0, 4);
    LineTo(dc, 0, 1);  // the default pen: black, one pixel
    MoveToEx(dc, 1, 0);
    LineTo(dc, 4, 3);
    FillRect(dc, RECT{3, 0, 6, 2}, GetStockObject(BLACK_BRUSH));
    FillRect(dc, RECT{4, 0, 9, 1}, GetStockObject(WHITE_BRUSH));  // clipped at the edge
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveToEx(dc, 5, 4);
    LineTo(dc, 2, 4);                                        // draws nothing
    EXPECT_EQ(Rows(*s), (std::vector<std::string>{".#.#..",  //
                                                  "#.####",  //
                                                  "#..#..",  //
                                                  "#...#.",  //
                                                  "#....."}));
    EXPECT_EQ(GetPixel(dc, 6, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
}

struct Dib {
    BITMAPINFOHEADER header;
    std::vector<RGBQUAD> colours;
    std::vector<std::uint8_t> bits;
};

// A 3 x 2 bitmap of each depth: top row colours 1 0 1, bottom row 0 1 0 (rows bottom up, each
// padded to 4 bytes); colour 0 red, colour 1 blue.
Dib Fixture(int bpp, std::int32_t height = 2) {
    Dib d;
    d.header.biWidth = 3;
    d.header.biHeight = height;
    d.header.biBitCount = static_cast<std::uint16_t>(bpp);
    d.colours = {RGBQUAD{0, 0, 255, 0}, RGBQUAD{255, 0, 0, 0}};
    const std::vector<std::uint8_t> bottomUp1 = {0x40, 0, 0, 0, 0xA0, 0, 0, 0};
    const std::vector<std::uint8_t> bottomUp4 = {0x01, 0x00, 0, 0, 0x10, 0x10, 0, 0};
    const std::vector<std::uint8_t> bottomUp8 = {0, 1, 0, 0, 1, 0, 1, 0};
    d.bits = bpp == 1 ? bottomUp1 : bpp == 4 ? bottomUp4 : bottomUp8;
    if (height < 0) {  // top down: the rows the other way round
        std::vector<std::uint8_t> swapped(d.bits.begin() + 4, d.bits.end());
        swapped.insert(swapped.end(), d.bits.begin(), d.bits.begin() + 4);
        d.bits = swapped;
    }
    return d;
}

TEST_F(Gdi, LinesFarBeyondTheSurfaceAreClippedToIt) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        std::vector<std::string> rows;
    } cases[] = {
        {"across at the int limits", kMin, 1, kMax, 1, {"....", "####", "....", "...."}},
        {"down at the int limits", 2, kMax, 2, kMin, {"..#.", "..#.", "..#.", "..#."}},
        {"the diagonal of the int range", kMin, kMin, kMax, kMax, {"#...", ".#..", "..#.", "...#"}},
        {"a billion pixels long, half a pixel down a sheet",
         -1000000000,
         0,
         1000000000,
         2,
         {"....", "####", "....", "...."}},
        {"wholly beside the surface", kMin, kMin, kMax, kMin, {"....", "....", "....", "...."}},
        {"from inside to far outside", 1, 1, kMax, 1, {"....", ".###", "....", "...."}},
    };
    for (const Case& c : cases) {
        Surface s(4, 4);
        LinePixels(s, c.x0, c.y0, c.x1, c.y1, kBlack);
        EXPECT_EQ(Rows(s), c.rows) << c.what;
    }
}

TEST_F(Gdi, DeviceIndependentBitmapsThroughTheirColourTables) {
    constexpr COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    for (int bpp : {1, 4, 8}) {
        for (std::int32_t height : {2, -2}) {
            SCOPED_TRACE("bits " + std::to_string(bpp) + ", height " + std::to_string(height));
            const Dib d = Fixture(bpp, height);
            const HBITMAP bitmap = CreateDIBitmap(0, d.header, d.colours, d.bits);
            ASSERT_NE(bitmap, 0);
            int width = 0, rows = 0;
            ASSERT_TRUE(GetBitmapSize(bitmap, width, rows));
            EXPECT_EQ(width, 3);
            EXPECT_EQ(rows, 2);

            // Drawn through a memory context with a plain copy, at an offset.
            auto screen = std::make_shared<Surface>(5, 3);
            const HDC dc = CreateSurfaceDC(screen);
            const HDC memory = CreateCompatibleDC(dc);
            const HGDIOBJ old = SelectObject(memory, bitmap);
            ASSERT_NE(old, 0);
            EXPECT_FALSE(BitBlt(dc, 0, 0, 3, 2, memory, 0, 0, 0x00EE0086));  // only the plain copy
            EXPECT_TRUE(BitBlt(dc, 1, 1, 3, 2, memory, 0, 0, SRCCOPY));
            const COLORREF expected[3][5] = {{kWhite, kWhite, kWhite, kWhite, kWhite},
                                             {kWhite, blue, red, blue, kWhite},
                                             {kWhite, red, blue, red, kWhite}};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(dc, x, y), expected[y][x]) << x << "," << y;
            // A bitmap selected into a context cannot be deleted, nor selected into another.
            EXPECT_FALSE(DeleteObject(bitmap));
            const HDC other = CreateCompatibleDC(dc);
            EXPECT_EQ(SelectObject(other, bitmap), 0);
            EXPECT_EQ(SelectObject(memory, old), bitmap);
            EXPECT_TRUE(DeleteObject(bitmap));
            for (HDC c : {other, memory, dc}) EXPECT_TRUE(DeleteDC(c));
            EXPECT_EQ(LiveObjectCount(), 0);
        }
    }
}

TEST_F(Gdi, BitmapsThatCannotBeReadAreRefused) {
    struct Case {
        const char* what;
        void (*damage)(Dib&);
    } cases[] = {
        {"24 bits", [](Dib& d) { d.header.biBitCount = 24; }},
        {"2 bits", [](Dib& d) { d.header.biBitCount = 2; }},
        {"compressed", [](Dib& d) { d.header.biCompression = 1; }},
        {"header size 12", [](Dib& d) { d.header.biSize = 12; }},
        {"two planes", [](Dib& d) { d.header.biPlanes = 2; }},
        {"no width", [](Dib& d) { d.header.biWidth = 0; }},
        {"negative width", [](Dib& d) { d.header.biWidth = -3; }},
        {"no height", [](Dib& d) { d.header.biHeight = 0; }},
        {"one row short", [](Dib& d) { d.header.biHeight = 3; }},
        {"pixels one byte short", [](Dib& d) { d.bits.pop_back(); }},
        {"huge", [](Dib& d) { d.header.biWidth = d.header.biHeight = 0x7FFFFFFF; }},
    };
    for (const Case& c : cases) {
        Dib d = Fixture(8);
        c.damage(d);
        EXPECT_EQ(CreateDIBitmap(0, d.header, d.colours, d.bits), 0) << c.what;
    }
    EXPECT_EQ(LiveObjectCount(), 0);
    // An index beyond the colour table is black.
    Dib d = Fixture(8);
    d.bits[0] = 7;
    const HBITMAP bitmap = CreateDIBitmap(0, d.header, d.colours, d.bits);
    const HDC memory = CreateCompatibleDC(0);
    SelectObject(memory, bitmap);
    EXPECT_EQ(GetPixel(memory, 0, 1), kBlack);
}

TEST_F(Gdi, PalettesAreKeptAsTheirEntries) {
    const LOGPALETTE logical{0x300, {{1, 2, 3, 0}, {4, 5, 6, 0}}};
    EXPECT_EQ(CreatePalette(LOGPALETTE{0x200, logical.palPalEntry}), 0);
    EXPECT_EQ(CreatePalette(LOGPALETTE{0x300, {}}), 0);
    const HPALETTE palette = CreatePalette(logical);
    ASSERT_NE(palette, 0);
    EXPECT_EQ(GetPaletteEntries(palette), logical.palPalEntry);

    auto screen = std::make_shared<Surface>(1, 1);
    const HDC dc = CreateSurfaceDC(screen);
    const HPALETTE stock = SelectPalette(dc, palette, false);
    EXPECT_EQ(stock, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 2u);
    EXPECT_EQ(RealizeCount(palette), 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);  // no pixel changes
    EXPECT_FALSE(DeleteObject(palette));    // still selected
    EXPECT_EQ(SelectPalette(dc, stock, false), palette);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_FALSE(DeleteObject(stock));
    EXPECT_EQ(RealizePalette(0), GDI_ERROR);
    DeleteDC(dc);
    EXPECT_EQ(LiveObjectCount(), 0);
}

}  // namespace
