// Enhanced metafiles: recorded lines and fills, their bytes read back, played onto pixels.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"

namespace {

using namespace gdi;

class Metafile : public ::testing::Test {
protected:
    void SetUp() override { ResetGdiState(); }
    void TearDown() override { ResetGdiState(); }
};

// A small drawing: two lines in the default pen, a white fill over part of them, a black fill.
HENHMETAFILE Drawing() {
    const HDC dc = CreateEnhMetaFileA(0, nullptr, nullptr, nullptr);
    MoveToEx(dc, 1, 5);
    LineTo(dc, 1, 0);
    MoveToEx(dc, 3, 5);
    LineTo(dc, 3, 2);
    FillRect(dc, RECT{0, 0, 5, 1}, GetStockObject(WHITE_BRUSH));
    FillRect(dc, RECT{4, 4, 6, 6}, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);  // a metafile context has no pixels
    return CloseEnhMetaFile(dc);
}

std::vector<std::string> Played(HENHMETAFILE metafile, int width, int height, RECT at = {}) {
    auto s = std::make_shared<Surface>(width, height, RGB(0, 255, 0));
    const HDC dc = CreateSurfaceDC(s);
    EXPECT_TRUE(PlayEnhMetaFile(dc, metafile, at));
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = s->At(x, y);
            row += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : ' ';
        }
        rows.push_back(row);
    }
    DeleteDC(dc);
    return rows;
}

TEST_F(Metafile, RecordsPlayBackAsDrawnAndTheBytesStayReadable) {
    const HENHMETAFILE metafile = Drawing();
    ASSERT_NE(metafile, 0);
    const std::vector<std::string> expected = {".....",  //
                                               " #   ",  //
                                               " # # ",  //
                                               " # # ",  //
                                               " # ##",  //
                                               " # ##"};
    EXPECT_EQ(Played(metafile, 5, 6), expected);
    RECT bounds;
    ASSERT_TRUE(GetEnhMetaFileBounds(metafile, bounds));
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, 5);
    EXPECT_EQ(bounds.bottom, 5);

    // A copy made from the bytes draws the same, also after the original is gone.
    const std::string bytes = GetEnhMetaFileBits(metafile);
    EXPECT_EQ(bytes.substr(40, 4), " EMF");
    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
    EXPECT_FALSE(DeleteEnhMetaFile(metafile));
    EXPECT_EQ(GetEnhMetaFileBits(metafile), "");
    const HENHMETAFILE copy = SetEnhMetaFileBits(bytes);
    ASSERT_NE(copy, 0);
    EXPECT_EQ(Played(copy, 5, 6), expected);
    // Played at an offset.
    EXPECT_EQ(Played(copy, 3, 3, RECT{-1, -2, 0, 0}), (std::vector<std::string>{"# #", "# #", "# #"}));
    DeleteEnhMetaFile(copy);
    EXPECT_EQ(LiveObjectCount(), 0);
}

TEST_F(Metafile, RecordsAtTheIntLimitsPlayWithoutOverflowAndShrinkToFit) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    HDC dc = CreateEnhMetaFileA(0, nullptr, nullptr, nullptr);
    MoveToEx(dc, kMin, 1);
    LineTo(dc, kMax, 1);
    const HENHMETAFILE across = CloseEnhMetaFile(dc);
    RECT bounds;
    ASSERT_TRUE(GetEnhMetaFileBounds(across, bounds));
    EXPECT_EQ(bounds.right, kMax);
    // Shifted by the corner, the ends stop at the int limits; the line stays where it was.
    EXPECT_EQ(Played(across, 4, 3, RECT{3, 1, 3, 1}), (std::vector<std::string>{"    ", "    ", "####"}));
    EXPECT_EQ(Played(across, 4, 3, RECT{-3, -1, -3, -1}), (std::vector<std::string>{"####", "    ", "    "}));

    // A diagonal declared 40,000 pixels square, fitted into 4 x 4.
    dc = CreateEnhMetaFileA(0, nullptr, nullptr, nullptr);
    MoveToEx(dc, 0, 0);
    LineTo(dc, 39999, 39999);
    const HENHMETAFILE diagonal = CloseEnhMetaFile(dc);
    auto s = std::make_shared<Surface>(4, 4, RGB(0, 255, 0));
    dc = CreateSurfaceDC(s);
    EXPECT_TRUE(PlayEnhMetaFileFitted(dc, diagonal, RECT{0, 0, 4, 4}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->At(i, i), RGB(0, 0, 0)) << i;
    EXPECT_EQ(s->At(3, 0), RGB(0, 255, 0));
    DeleteDC(dc);
    DeleteEnhMetaFile(across);
    DeleteEnhMetaFile(diagonal);
}

TEST_F(Metafile, DamagedBytesAreNoMetafile) {
    const HENHMETAFILE metafile = Drawing();
    const std::string good = GetEnhMetaFileBits(metafile);
    auto withU32 = [&good](std::size_t at, std::uint32_t v) {
        std::string b = good;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 88)},
        {"cut in the end record", good.substr(0, good.size() - 4)},
        {"another signature", withU32(40, 0x12345678)},
        {"length field differs", withU32(48, static_cast<std::uint32_t>(good.size() + 4))},
        {"a record reaching past the end", withU32(88 + 4, 0x10000)},
        {"a record of size 0", withU32(88 + 4, 0)},
        {"bytes after the end record", good + std::string(4, '\0')},
    };
    for (const Case& c : cases) EXPECT_EQ(SetEnhMetaFileBits(c.bytes), 0) << c.what;
    EXPECT_NE(SetEnhMetaFileBits(good), 0);
    EXPECT_EQ(CloseEnhMetaFile(CreateCompatibleDC(0)), 0);  // not a recording context
}

}  // namespace
