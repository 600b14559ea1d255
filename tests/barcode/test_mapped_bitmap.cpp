// DrawMappedBitmap over small 1-, 4- and 8-bit bitmap resources drawn into a picture box.
#include <gtest/gtest.h>

#include <functional>

#include "barcode/KtWiz32.h"
#include "barcode_test_support.h"
#include "platform/system/langlib.h"

namespace {

using testsupport::BarCodeTest;
using testsupport::MakeBmp;

constexpr std::uint32_t kKey = 0x00FF00FF;  // magenta as a table entry
constexpr gdi::COLORREF kNew = gdi::RGB(10, 20, 30);
constexpr gdi::COLORREF kGround = gdi::RGB(0, 200, 0);

// The RGB colour of a table entry (blue in its low byte).
gdi::COLORREF Rgb(std::uint32_t entry) {
    return gdi::RGB((entry >> 16) & 0xFF, (entry >> 8) & 0xFF, entry & 0xFF);
}

struct Fixture {
    const char* what;
    std::int32_t id;
    int bpp;
    std::vector<std::uint32_t> table;
    std::vector<std::vector<int>> rows;
    int replaced;  // the table index shown in the new colour, -1 none
};

const Fixture kFixtures[] = {
    {"1 bit", 10, 1, {kKey, 0x000000}, {{0, 1, 0}, {1, 0, 1}}, 0},
    {"4 bits, key twice", 11, 4, {0x000000, kKey, 0xFFFFFF, kKey, 0x112233}, {{1, 3, 0, 2}, {4, 1, 3, 0}}, 1},
    {"8 bits, no key",  // near misses: magenta one step off, and with a top byte
     12,
     8,
     {0x0000FF, 0xFE00FF, 0x01FF00FF},
     {{0, 1, 2}, {2, 1, 0}},
     -1},
};

class MappedBitmap : public BarCodeTest {
protected:
    void SetUp() override {
        BarCodeTest::SetUp();
        sys::ResourceSet set;
        for (const Fixture& f : kFixtures)
            set.bitmaps[static_cast<std::uint32_t>(f.id)] = MakeBmp(f.bpp, f.table, f.rows);
        set.bitmaps[20] = MakeBmp(8, {kKey, 0x000000}, {{0, 1}, {1, 0}});  // to be damaged
        Library(set);
        Form().pic.SetBackColor(kGround);
        dc_ = Form().pic.hDC();
    }

    void Library(const sys::ResourceSet& set) {
        if (module_) sys::FreeLibrary(module_);
        testsupport::WriteMachineFile("C:\\Program Files\\Kelto\\Icons.DLL",
                                      *sys::EncodeResourceLibrary(set));
        module_ = sys::LoadLibrary("C:\\Program Files\\Kelto\\Icons.DLL");
        ASSERT_NE(module_, 0);
    }

    // Whether the box shows nothing but its back colour.
    bool Untouched() {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (gdi::GetPixel(dc_, x, y) != kGround) return false;
        return true;
    }

    sys::HMODULE module_ = 0;
    gdi::HDC dc_ = 0;
};

TEST_F(MappedBitmap, DrawsEachDepthWithTheFirstKeyEntryReplaced) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.what);
        gdi::FillRect(dc_, gdi::RECT{0, 0, 8, 8}, gdi::GetStockObject(gdi::GRAY_BRUSH));
        const std::string resource(sys::BitmapResourceBytes(module_, f.id));
        const gdi::HPALETTE palette = gdi::GetCurrentPalette(dc_);
        const int objects = gdi::LiveObjectCount();

        EXPECT_EQ(kelto::DrawMappedBitmap(module_, dc_, f.id, kKey, kNew), 1);

        const int height = static_cast<int>(f.rows.size()), width = static_cast<int>(f.rows[0].size());
        for (int y = 0; y <= height; ++y) {
            for (int x = 0; x <= width; ++x) {
                gdi::COLORREF expected = gdi::RGB(128, 128, 128);  // beyond the bitmap
                if (y < height && x < width) {
                    const int index = f.rows[y][x];
                    expected = index == f.replaced ? kNew : Rgb(f.table[index]);
                }
                EXPECT_EQ(gdi::GetPixel(dc_, x, y), expected) << x << "," << y;
            }
        }
        // The library's bytes are as before, the context has its palette back, nothing is left.
        EXPECT_EQ(std::string(sys::BitmapResourceBytes(module_, f.id)), resource);
        EXPECT_EQ(gdi::GetCurrentPalette(dc_), palette);
        EXPECT_EQ(gdi::LiveObjectCount(), objects);
    }
    // A second call finds the key where it was: the first call changed no shared byte.
    EXPECT_EQ(kelto::DrawMappedBitmap(module_, dc_, 11, kKey, gdi::RGB(1, 2, 3)), 1);
    EXPECT_EQ(gdi::GetPixel(dc_, 0, 0), gdi::RGB(1, 2, 3));
    EXPECT_EQ(gdi::GetPixel(dc_, 1, 0), Rgb(kKey));  // the second key entry keeps its colour
}

TEST_F(MappedBitmap, MissingResourcesAndContextZeroDrawNothing) {
    const int objects = gdi::LiveObjectCount();
    EXPECT_EQ(kelto::DrawMappedBitmap(module_, dc_, 99, kKey, kNew), 0);
    EXPECT_EQ(kelto::DrawMappedBitmap(0, dc_, 10, kKey, kNew), 0);
    EXPECT_EQ(kelto::DrawMappedBitmap(module_, dc_, 0x10000 + 99, kKey, kNew), 0);
    EXPECT_TRUE(Untouched());
    const std::string resource(sys::BitmapResourceBytes(module_, 11));
    EXPECT_EQ(kelto::DrawMappedBitmap(module_, 0, 11, kKey, kNew), 1);
    EXPECT_EQ(std::string(sys::BitmapResourceBytes(module_, 11)), resource);
    EXPECT_EQ(gdi::LiveObjectCount(), objects);
    // Only the low 16 bits of the number count.
    EXPECT_EQ(kelto::DrawMappedBitmap(module_, dc_, 0x30000 + 10, kKey, kNew), 1);
    EXPECT_EQ(gdi::GetPixel(dc_, 0, 0), kNew);
}

// Bitmap 20 (8 bits, 2 x 2, two table entries) damaged at a field of its information header
// (offsets in the BMP file: the header starts at 14).
TEST_F(MappedBitmap, BitmapsThatCannotBeReadSafelyDrawNothing) {
    const std::string good = MakeBmp(8, {kKey, 0x000000}, {{0, 1}, {1, 0}});
    auto with = [&good](std::size_t at, std::uint32_t v, int bytes = 4) {
        std::string b = good;
        for (int i = 0; i < bytes; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char* what;
        std::string bmp;
    } cases[] = {
        {"a 12-byte header", with(14, 12)},
        {"a 108-byte header", with(14, 108)},
        {"24 bits per pixel", with(28, 24, 2)},
        {"2 bits per pixel", with(28, 2, 2)},
        {"16 bits per pixel", with(28, 16, 2)},
        {"run-length compressed", with(30, 1)},
        {"more colours than 8 bits allow", with(46, 257)},
        {"three colours for 1 bit, all inside", MakeBmp(1, {kKey, 0x000000, 0xFFFFFF}, {{0, 1}, {1, 0}})},
        {"colours used 0 with a table of 2", with(46, 0)},
        {"a table past the end", with(46, 200)},
        {"rows past the end", with(22, 100)},
        {"top-down rows past the end", with(22, static_cast<std::uint32_t>(-3))},
        {"a width past the end", with(18, 0x40000000)},
        {"a height of -2^31", with(22, 0x80000000u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sys::ResourceSet set;
        set.bitmaps[20] = c.bmp;
        Library(set);
        const std::string resource(sys::BitmapResourceBytes(module_, 20));
        const int objects = gdi::LiveObjectCount();
        EXPECT_EQ(kelto::DrawMappedBitmap(module_, dc_, 20, kKey, kNew), 1);  // released
        EXPECT_TRUE(Untouched());
        EXPECT_EQ(std::string(sys::BitmapResourceBytes(module_, 20)), resource);
        EXPECT_EQ(gdi::LiveObjectCount(), objects);
    }
    // The sound bitmap draws.
    sys::ResourceSet set;
    set.bitmaps[20] = good;
    Library(set);
    EXPECT_EQ(kelto::DrawMappedBitmap(module_, dc_, 20, kKey, kNew), 1);
    EXPECT_EQ(gdi::GetPixel(dc_, 0, 0), kNew);
    EXPECT_EQ(gdi::GetPixel(dc_, 1, 0), gdi::RGB(0, 0, 0));
}

}  // namespace
