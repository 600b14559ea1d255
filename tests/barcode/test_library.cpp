// The built KtWiz32.DLL, installed in the program folder of a fresh machine and loaded by name
// through the machine's code-library loader, as the program loads it: exactly its two exports,
// each working on the program's own editor and drawing layer; the toolbar's icons drawn with it.
#include <gtest/gtest.h>

#include <set>

#include "barcode_test_support.h"
#include "design/modActBar.h"
#include "engine/frmMain.h"
#include "platform/forms/metrics.h"
#include "platform/system/app.h"
#include "platform/system/codelib.h"
#include "platform/system/langlib.h"
#include "tests/support/exported_names.h"

namespace {

using testsupport::BarCodeTest;
using InsertExport = std::int32_t(std::uint32_t, const char*);
using DrawExport = std::int32_t(std::intptr_t, std::intptr_t, std::int32_t, std::uint32_t, std::uint32_t);

constexpr const char* kProgramFolder = "C:\\Program Files\\Kelto";
constexpr gdi::COLORREF kMagenta = gdi::RGB(255, 0, 255);

// The toolbar's icons: the tool, its bitmap and its cell.
struct Icon {
    const char* tool;
    std::int32_t bitmap;
    int cell;
};
constexpr Icon kIcons[] = {{"Bold", 1701, 7},         {"Italic", 1701, 8},         {"Underline", 1701, 9},
                           {"LeftAlign", 1701, 14},   {"RightAlign", 1701, 15},    {"CenterAlign", 1701, 16},
                           {"VertTopAlign", 1702, 1}, {"VertCenterAlign", 1702, 2}};

class BarCodeLibrary : public BarCodeTest {
protected:
    void SetUp() override {
        BarCodeTest::SetUp();
        sys::SetAppPath(kProgramFolder);
        testsupport::WriteMachineFile(std::string(kProgramFolder) + "\\KtWiz32.DLL",
                                      testsupport::ReadHostFile(KTWIZ32_PATH));
        testsupport::WriteMachineFile(std::string(kProgramFolder) + "\\KtW32ENG.DLL",
                                      testsupport::ReadHostFile(KELTO_INSTALL_DATA_DIR "/KtW32ENG.DLL"));
        library_ = sys::LoadCodeLibrary("KtWiz32");
        ASSERT_NE(library_, 0) << sys::CodeLibraryError();
    }
    void TearDown() override {
        if (library_) sys::FreeCodeLibrary(library_);
        BarCodeTest::TearDown();
    }
    sys::HMODULE library_ = 0;
};

TEST_F(BarCodeLibrary, TheExportsWorkOnTheProgramsEditorAndDrawing) {
    sys::CodeLibraryExport<InsertExport> insert(library_, "TerInsertBarCode");
    const int id = insert(W(), "12345");
    ASSERT_NE(id, 0);
    const ter::Picture* picture = Form().TER.Kit().doc.PictureOf(id);
    ASSERT_NE(picture, nullptr);
    const testsupport::ReadBarCode read = testsupport::ReadBarCodePicture(picture->data);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.digits, "123450000005");
    EXPECT_EQ(insert(W(), nullptr), id + 1);

    const sys::HMODULE lang = sys::LoadLibrary("KtW32ENG.DLL");
    ASSERT_NE(lang, 0);
    sys::CodeLibraryExport<DrawExport> draw(library_, "DrawMappedBitmap");
    EXPECT_EQ(draw(lang, Form().pic.hDC(), 1701, 0x00FF00FF, forms::vbRed), 1);
    EXPECT_EQ(draw(lang, Form().pic.hDC(), 1, 0x00FF00FF, forms::vbRed), 0);
}

// The formatting toolbar's icons: cells of bitmaps 1701 and 1702 of the language library, drawn
// into the buffer picture with magenta turned to the button face, equal the bitmap's own cells
// read by the test's BMP reader with magenta replaced, pixel by pixel.
TEST_F(BarCodeLibrary, TheToolbarIconsAreTheirCellsWithMagentaAsTheButtonFace) {
    const auto& icons = kIcons;
    const sys::HMODULE lang = sys::LoadLibrary("KtW32ENG.DLL");
    ASSERT_NE(lang, 0);
    sys::CodeLibraryExport<DrawExport> draw(library_, "DrawMappedBitmap");
    const gdi::COLORREF face = forms::GetSysColor(forms::COLOR_BTNFACE);
    forms::PictureBox& buffer = Form().pic;
    buffer.Width = 17 * 16 * forms::kTwipsPerPixel;
    buffer.Height = 16 * forms::kTwipsPerPixel;

    for (std::int32_t bitmap : {1701, 1702}) {
        const auto cells = testsupport::DecodeBmp(sys::LoadBitmapBytes(lang, bitmap));
        ASSERT_EQ(cells.size(), 16u) << bitmap;
        buffer.SetBackColor(forms::vbWhite);
        gdi::FillRect(buffer.hDC(), gdi::RECT{0, 0, 17 * 16, 16}, gdi::GetStockObject(gdi::WHITE_BRUSH));
        EXPECT_EQ(draw(lang, buffer.hDC(), bitmap, 0x00FF00FF, face), 1);
        for (const Icon& icon : icons) {
            if (icon.bitmap != bitmap) continue;
            SCOPED_TRACE(icon.tool);
            int keyed = 0, drawn = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 16 * icon.cell; x < 16 * icon.cell + 16; ++x) {
                    const gdi::COLORREF own =
                        cells[static_cast<std::size_t>(y)].at(static_cast<std::size_t>(x));
                    keyed += own == kMagenta;
                    drawn += own != kMagenta;
                    EXPECT_EQ(gdi::GetPixel(buffer.hDC(), x, y), own == kMagenta ? face : own)
                        << x << "," << y;
                }
            }
            EXPECT_GT(keyed, 0);
            EXPECT_GT(drawn, 0);
        }
    }
}

// The toolbar draws its icons through the library as the program loads it: each of the eight
// tools shows its cell of bitmap 1701 or 1702, magenta turned to the button face, pixel by pixel.
TEST_F(BarCodeLibrary, DrawToolIconsGivesEachToolItsCell) {
    const sys::HMODULE lang = sys::LoadLibrary("KtW32ENG.DLL");
    ASSERT_NE(lang, 0);
    kelto::gResLib = lang;
    bar::ActiveBar toolbar(&Form(), "ActiveBar1");
    toolbar.AddBand("Standard");
    for (const Icon& icon : kIcons) toolbar.AddTool("Standard", icon.tool);
    forms::PictureBox buffer(&Form(), "picBuffer");
    forms::PictureBox iconBox(&Form(), "picIcon");
    buffer.BorderStyle = iconBox.BorderStyle = 0;
    buffer.Width = 17 * 16 * forms::kTwipsPerPixel;
    buffer.Height = iconBox.Width = iconBox.Height = 16 * forms::kTwipsPerPixel;

    kelto::DrawToolIcons(toolbar, buffer, iconBox);

    const gdi::COLORREF face = forms::GetSysColor(forms::COLOR_BTNFACE);
    for (const Icon& icon : kIcons) {
        SCOPED_TRACE(icon.tool);
        const auto cells = testsupport::DecodeBmp(sys::LoadBitmapBytes(lang, icon.bitmap));
        ASSERT_EQ(cells.size(), 16u);
        const bar::Tool& tool = toolbar.ToolOf("Standard", icon.tool);
        EXPECT_EQ(tool.maskColor, forms::vbButtonFace);
        ASSERT_TRUE(tool.picture.pixels);
        const gdi::Surface& shown = *tool.picture.pixels;
        ASSERT_EQ(shown.Width(), 16);
        ASSERT_EQ(shown.Height(), 16);
        int wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const gdi::COLORREF own =
                    cells[static_cast<std::size_t>(y)].at(static_cast<std::size_t>(16 * icon.cell + x));
                wrong += shown.At(x, y) != (own == kMagenta ? face : own);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BarCodeLibraryFile, ExportsExactlyItsTwoNames) {
    const std::set<std::string> names = testsupport::ExportedNames(KTWIZ32_PATH);
    if (names.empty()) GTEST_SKIP() << "nm (binutils) gave no output for " << KTWIZ32_PATH;
    EXPECT_EQ(names, (std::set<std::string>{"DrawMappedBitmap", "TerInsertBarCode"}));
}

}  // namespace
