// Metafile play and the drawing under it on damaged records: a recorded drawing of lines,
// rectangles and fills, its records and header damaged many times (fields at the int limits
// among them). Bytes are either refused or played, at the surface's corner, far from it and
// fitted into a smaller rect, without overflow and touching no pixel but the surface's own.
// Fixed seeds and counts.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "tests/support/fuzz_input.h"

namespace {

using namespace gdi;

constexpr COLORREF kGround = RGB(0, 200, 0);

std::string Drawing() {
    const HDC dc = CreateEnhMetaFileA(0, nullptr, nullptr, nullptr);
    MoveToEx(dc, 1, 5);
    LineTo(dc, 30, 0);
    LineTo(dc, -4, 12);
    Rectangle(dc, 2, 2, 9, 7);
    FillRect(dc, RECT{4, 4, 20, 6}, GetStockObject(BLACK_BRUSH));
    FillRect(dc, RECT{0, 0, 3, 3}, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(NULL_PEN));
    LineTo(dc, 7, 7);
    const HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    std::string bytes = GetEnhMetaFileBits(metafile);
    DeleteEnhMetaFile(metafile);
    return bytes;
}

TEST(MetafileFuzz, DamagedRecordsAreRefusedOrPlayedOntoTheSurfaceOnly) {
    ResetGdiState();
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const std::string good = Drawing();
    testsupport::FuzzInput fuzz(7);
    int played = 0;
    for (int i = 0; i < 400; ++i) {
        // Mostly the records; now and then the header's bounds and sizes.
        const std::string bytes = fuzz.DamagedBytes(good, i % 5 == 0 ? 0 : 88);
        const HENHMETAFILE metafile = SetEnhMetaFileBits(bytes);
        if (metafile == 0) continue;
        ++played;
        auto s = std::make_shared<Surface>(12, 9, kGround);
        const HDC dc = CreateSurfaceDC(s);
        for (const RECT& at : {RECT{0, 0, 0, 0}, RECT{kMax - 5, kMin + 3, kMax, kMin + 4}, RECT{-7, 2, 0, 0}})
            EXPECT_TRUE(PlayEnhMetaFile(dc, metafile, at));
        EXPECT_TRUE(PlayEnhMetaFileFitted(dc, metafile, RECT{1, 1, 7, 5}));
        EXPECT_TRUE(PlayEnhMetaFileFitted(dc, metafile, RECT{kMin, kMin, kMax, kMax}));
        DeleteDC(dc);
        EXPECT_EQ(s->Width(), 12);
        EXPECT_EQ(s->Height(), 9);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 12; ++x) {
                const COLORREF c = s->At(x, y);
                EXPECT_TRUE(c == kGround || c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << x << "," << y;
            }
        }
        RECT bounds;
        GetEnhMetaFileBounds(metafile, bounds);
        DeleteEnhMetaFile(metafile);
    }
    EXPECT_GT(played, 100);
    EXPECT_EQ(LiveObjectCount(), 0);
}

}  // namespace
