/*
 * Tests the product files: fixed 310-byte records, where record 1 is a header with a version code
 * and a maker's name and records 2 onward are products. WriteProducts packs a header and products
 * to the machine path, and the tests then open, check and read records by number. A bad header, a
 * short file or a product with impossible values shows a message and throws rt::ProcessEnded, so
 * each such case queues the expected message answer first. Further tests cover turning a layout to
 * landscape, paper size and feed offset, preview zoom, the built product files and the tool that
 * makes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

#include "engine/Products.h"
#include "engine/frmMain.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "tests/engine/test_rtf_support.h"

using namespace kelto;
using rtftest::Layout;

namespace {

// ReadProductRecord's messages quote this full path; SetUp gives gProductFile its file name.
const char* kProductPath = "C:\\Kelto\\KTUSENG.DAT";

// Pads code and name to their fixed widths so the header packs into the same 310-byte record as a
// product.
LabelLayout Header(const std::string& code, const std::string& name) {
    LabelLayout h;
    h.Code = FixedText(code, kCodeWidth);
    h.Name = FixedText(name, kNameWidth);
    return h;
}

// Every field different, so that a field read from the wrong place shows.
LabelLayout DistinctLayout() {
    // The last two arguments give 3 across and 10 down, which the offset test below finds at bytes
    // 156 and 158.
    LabelLayout l = Layout(8.5f, 11, 0.1875f, 0.5f, 2.625f, 1, 2.75f, 1.0625f, 3, 10);
    l.Reserved1 = 70000;
    l.InnerLeft = 0.11f, l.InnerRight = 0.12f, l.InnerTop = 0.13f, l.InnerBottom = 0.14f;
    l.Shape = 1, l.LabelKind = 5, l.Reserved2 = -2;
    l.FontName = FixedText("Times New Roman", kFontNameWidth);
    l.FontSize = 10.5f, l.Reserved3 = 3, l.Reserved4 = 4, l.VertCenter = 1, l.DataFormat = 21,
    l.DefaultPath = 4;
    l.QuestionBits = 6, l.Flags = 25, l.TextCount = 30, l.PartGap = 0.15f, l.Reserved5 = 5;
    l.HelpTopic = 123456, l.ManualFeed = 1;
    l.Reserved6 = FixedText("spare", kReserved6Width);
    return l;
}

class Products : public testsupport::EngineTest {
protected:
    // The message texts are loaded before any check can report.
    void SetUp() override {
        EngineTest::SetUp();
        rtftest::LoadTexts();
        gProductFile = "KTUSENG.DAT";
    }

    void WriteProducts(const std::vector<LabelLayout>& products,
                       const LabelLayout& header = Header("3.10", "Kelto Pellaren label products")) {
        // The header comes first, then the products in order, so product k is record k + 1.
        std::string bytes = PackLayout(header);
        for (const auto& p : products) bytes += PackLayout(p);
        testsupport::WriteMachineFile(kProductPath, bytes);
    }
};

TEST(ProductRecord, PackedLayoutIsThe310ByteRecordAndReadsBack) {
    LabelLayout l = DistinctLayout();
    // Packing writes every field at a fixed offset, whatever its content.
    std::string rec = PackLayout(l);
    ASSERT_EQ(rec.size(), 310u);
    // A few fields at their stored offsets, little-endian.
    EXPECT_EQ(rec.substr(4, 7), "KP-TEST");
    EXPECT_EQ(rec.substr(182, 15), "Times New Roman");
    EXPECT_EQ(static_cast<unsigned char>(rec[156]), 3);   // Across
    EXPECT_EQ(static_cast<unsigned char>(rec[158]), 10);  // Down
    EXPECT_EQ(static_cast<unsigned char>(rec[248]), 25);  // Flags
    EXPECT_EQ(static_cast<unsigned char>(rec[262]), 1);   // ManualFeed
    // Unpacking then packing gives the same bytes, so no field is lost or moved.
    EXPECT_EQ(PackLayout(UnpackLayout(rec)), rec);
    // A short record reads as if filled with zero bytes.
    LabelLayout part = UnpackLayout(rec.substr(0, 130));
    EXPECT_EQ(part.SheetWidth, 8.5f);
    EXPECT_EQ(part.SheetHeight, 0.0f);
}

TEST_F(Products, HeaderCheck) {
    struct Case {
        std::string code, name;
        bool passes;
    } cases[] = {
        {"3.10", "Kelto Pellaren label products", true},  {"3.", "Products of Kelto Pellaren", true},
        {" 3.1", "Kelto Pellaren label products", false}, {"4.0", "Kelto Pellaren label products", false},
        {"3.10", "kelto pellaren label products", false},
    };
    // The code must begin with "3." exactly (a leading space or "4.0" fails), and the name must
    // contain the maker's name with its capitals, anywhere in it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + " / " + c.name);
        rtftest::LoadTexts();  // the end of a run frees the language library
        WriteProducts({DistinctLayout()}, Header(c.code, c.name));
        int f = OpenProductFile(kProductPath);
        ASSERT_NE(f, 0);
        if (c.passes) {
            EXPECT_TRUE(CheckProductFileHeader(f, "KTUSENG.DAT"));
            // Both passing codes keep the version "3.".
            EXPECT_EQ(GetProductFileVersion(), "3.");
        } else {
            op::QueueMsgBoxAnswer(1, "Bad product file: KTUSENG.DAT (install again)");
            EXPECT_THROW(CheckProductFileHeader(f, "KTUSENG.DAT"), rt::ProcessEnded);
            EXPECT_EQ(op::History().back().icon, 48);
        }
        // Closes the file so the next case can rewrite it.
        rt::CloseAll();
    }
}

TEST_F(Products, ShortOrEmptyFileIsRefusedLikeABadHeader) {
    const std::string header = PackLayout(Header("3.10", "Kelto Pellaren label products"));
    // An empty file, 100 bytes and 309 bytes are all shorter than one 310-byte header record.
    for (const std::string& bytes : {std::string(), header.substr(0, 100), header.substr(0, 309)}) {
        SCOPED_TRACE(bytes.size());
        // Reloaded for each case, because each case ends the run.
        rtftest::LoadTexts();
        testsupport::WriteMachineFile(kProductPath, bytes);
        int f = OpenProductFile(kProductPath);
        ASSERT_NE(f, 0);
        op::QueueMsgBoxAnswer(1, "Bad product file: KTUSENG.DAT (install again)");
        EXPECT_THROW(CheckProductFileHeader(f, "KTUSENG.DAT"), rt::ProcessEnded);
        rt::CloseAll();
        // Reading a product of such a file ends the run the same way.
        rtftest::LoadTexts();
        LabelLayout layout;
        op::QueueMsgBoxAnswer(1, "Bad product file: C:\\Kelto\\KTUSENG.DAT (install again)");
        // The message here quotes the full path, not only the file name.
        EXPECT_THROW((void)ReadProductRecord(2, layout), rt::ProcessEnded);
    }
}

TEST_F(Products, ReadProductRecordReadsTheRecordWhole) {
    LabelLayout second = DistinctLayout();
    second.Code = FixedText("KP-2", kCodeWidth);
    WriteProducts({DistinctLayout(), second});
    LabelLayout read;
    // Record 3 is the second product. The packed copy shows that all 310 bytes were taken, and the
    // file is closed afterwards.
    ASSERT_TRUE(ReadProductRecord(3, read));
    EXPECT_EQ(PackLayout(read), PackLayout(second));
    EXPECT_EQ(rt::OpenFileCount(), 0);
}

// Each case is refused without touching the output, so values are checked before anything is
// copied into it.
TEST_F(Products, RecordsThatCannotBeProductsEndTheRunAndLeaveTheLayout) {
    auto with = [](auto change) {
        LabelLayout l = DistinctLayout();
        change(l);
        return l;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        LabelLayout record;
        int recNo;
    } cases[] = {
        {"header as a product", DistinctLayout(), 1},
        {"record 0", DistinctLayout(), 0},
        {"past the end", DistinctLayout(), 3},
        {"Across 0", with([](LabelLayout& l) { l.Across = 0; }), 2},
        {"Down 101", with([](LabelLayout& l) { l.Down = 101; }), 2},
        {"width not a number", with([=](LabelLayout& l) { l.LabelWidth = nan; }), 2},
        {"infinite pitch", with([](LabelLayout& l) { l.VertPitch = std::numeric_limits<float>::infinity(); }),
         2},
        {"negative margin", with([](LabelLayout& l) { l.InnerTop = -0.1f; }), 2},
        {"huge sheet", with([](LabelLayout& l) { l.SheetHeight = 3e30f; }), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rtftest::LoadTexts();
        WriteProducts({c.record});
        // A start unlike any written record, so a partial copy would change its packed bytes.
        LabelLayout layout = Layout(1, 1, 0, 0, 1, 1, 1, 1, 1, 1);
        const std::string before = PackLayout(layout);
        op::QueueMsgBoxAnswer(1, "Bad product file: C:\\Kelto\\KTUSENG.DAT (install again)");
        EXPECT_THROW((void)ReadProductRecord(c.recNo, layout), rt::ProcessEnded);
        EXPECT_EQ(PackLayout(layout), before);
    }
}

TEST_F(Products, MissingFileEndsTheRun) {
    LabelLayout layout;
    // No file was written, so the run ends with the "Missing" message.
    op::QueueMsgBoxAnswer(1, "Missing: C:\\Kelto\\KTUSENG.DAT (install again)");
    EXPECT_THROW((void)ReadProductRecord(2, layout), rt::ProcessEnded);
}

TEST_F(Products, FileThatCannotBeOpenedIsReportedAndLeavesTheLayout) {
    WriteProducts({DistinctLayout()});
    // Open for sequential output elsewhere: the run-time refuses a second open.
    rt::FileOpen(9, kProductPath, rt::OpenMode::Append);
    LabelLayout layout = Layout(1, 1, 0, 0, 1, 1, 1, 1, 1, 1);
    const std::string before = PackLayout(layout);
    op::QueueMsgBoxAnswer(1, "(binFileErrMsg) sFile$=C:\\Kelto\\KTUSENG.DAT");
    // A failed open returns false, shows a message whose text begins with the tag below, and
    // leaves the layout unchanged, without ending the run.
    EXPECT_FALSE(ReadProductRecord(2, layout));
    EXPECT_EQ(PackLayout(layout), before);
    EXPECT_EQ(op::History().back().text.rfind("<#55>", 0), 0u);
}

TEST(ProductLayout, TurningAPortraitRecordAndBack) {
    ResetProductState();
    LabelLayout l = Layout(8.5f, 11, 0.5f, 0.5f, 3.5f, 2, 4, 2, 2, 5);
    l.InnerLeft = 0.1f, l.InnerRight = 0.2f, l.InnerTop = 0.3f, l.InnerBottom = 0.4f;
    LabelLayout t = l;
    // Sheet, grid, label sizes and pitches swap, and the landscape flag is set. The new left
    // margin is the old bottom margin: 11 − (0.5 + 4 × 2 + 2) = 0.5. The inner margins turn with
    // the label, so InnerLeft takes the old bottom 0.4 and InnerTop takes the old left 0.1.
    ConvertProductLayout(t);
    EXPECT_EQ(t.SheetWidth, 11.0f);
    EXPECT_EQ(t.SheetHeight, 8.5f);
    EXPECT_EQ(t.Across, 5);
    EXPECT_EQ(t.Down, 2);
    EXPECT_EQ(t.LabelWidth, 2.0f);
    EXPECT_EQ(t.LabelHeight, 3.5f);
    EXPECT_EQ(t.HorzPitch, 2.0f);
    EXPECT_EQ(t.VertPitch, 4.0f);
    EXPECT_FLOAT_EQ(t.LeftMargin, 0.5f);  // the old bottom margin: 11 - (0.5 + 4 x 2 + 2)
    EXPECT_EQ(t.TopMargin, 0.5f);
    EXPECT_EQ(t.Flags & kFlagLandscape, kFlagLandscape);
    EXPECT_EQ(t.InnerLeft, 0.4f);
    EXPECT_EQ(t.InnerTop, 0.1f);

    // Converting a landscape record turns it back, restoring every byte and clearing the flag.
    ConvertProductLayout(t);
    EXPECT_EQ(PackLayout(t), PackLayout(l));
}

TEST(ProductLayout, PaperAndFeedOffset) {
    ResetProductState();
    gProductFile = "KTUSENG.DAT";
    gLayout = Layout(8.5f, 11, 0, 0, 1, 1, 1, 1, 1, 1);
    // The sheet is as wide as the letter paper, so there is no offset and the result is false.
    EXPECT_FALSE(ComputeCenterOffset());
    EXPECT_EQ(gPaperWidth, 8.5f);
    EXPECT_EQ(gPaperHeight, 11.0f);
    EXPECT_EQ(gFeedOffset, 0.0f);
    gLayout.SheetWidth = 4;
    // (8.5 − 4) / 2 = 2.25 centres the narrow sheet.
    EXPECT_TRUE(ComputeCenterOffset());
    EXPECT_EQ(gFeedOffset, 2.25f);

    gProductFile = "kta4eng.dat";
    gLayout = Layout(10, 7, 0, 0, 1, 1, 1, 1, 1, 1);
    gLayout.Flags = kFlagLandscape;
    // The lower-case name still gives A4 paper turned landscape. The offset comes from the
    // heights, (8.267 − 7) / 2 = 0.6335, and the width difference is 11.693 − 10 = 1.693.
    EXPECT_TRUE(ComputeCenterOffset());
    EXPECT_TRUE(gLandscape);
    EXPECT_EQ(gPaperWidth, 11.693f);
    EXPECT_NEAR(gFeedOffset, 0.6335f, 1e-5);
    EXPECT_NEAR(gFeedWidthDiff, 1.693f, 1e-5);

    gProductFile = "KTXXENG.DAT";  // another region leaves the paper as it was
    gLayout.Flags = 0;
    SetPaperSize();
    EXPECT_EQ(gPaperWidth, 11.693f);
    // Clears the globals so later tests start without this paper.
    ResetProductState();
}

TEST(ProductLayout, PreviewZoom) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float w, h;
        int zoom;
    } cases[] = {
        {3.677f, 2.427f, 100},
        {4, 2, 91},
        {2, 4, 60},
        {1, 1, 100},
        {0, 0, 100},
        {30, 1, 12},  // beyond the 16-bit twips of the old code: no overflow
        {1e9f, 1, 1},
        {inf, 1, 1},
        {1, std::nanf(""), 1},
        {-inf, 1, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPreviewZoom(c.w, c.h), c.zoom) << c.w << " x " << c.h;
    }
}

// ---- The installed product files ----

std::string BuiltFile(const std::string& name) {
    // The built product files sit under the build tree, beside the tool that writes them.
    return std::string(KELTO_BINARY_DIR) + "/install/products/" + name;
}

TEST(InstalledProducts, EveryRecordIsSoundAndEveryRoadIsCovered) {
    for (const char* name : {"KTUSENG.DAT", "KTA4ENG.DAT"}) {
        SCOPED_TRACE(name);
        const std::string path = BuiltFile(name);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << path << " is not built (the install/products target)";
        const std::string bytes = testsupport::ReadHostFile(path);
        // The file must hold whole records, at least 36 of them, the header included.
        ASSERT_EQ(bytes.size() % 310, 0u);
        const std::size_t n = bytes.size() / 310;
        ASSERT_GE(n, 36u);
        LabelLayout header = UnpackLayout(std::string_view(bytes).substr(0, 310));
        EXPECT_EQ(header.Code.rfind("3.", 0), 0u);
        EXPECT_NE(header.Name.find("Kelto Pellaren"), std::string::npos);

        // Paper width is 8.5 for the US file and 8.267 for the A4 file, used to spot narrow
        // portrait products.
        const float paperW = std::string(name) == "KTUSENG.DAT" ? 8.5f : 8.267f;
        std::set<std::string> codes;
        std::set<int> kinds, shapes, flagBits, questionBits;
        bool manualFeed = false, otherFont = false, unevenInner = false, manyTexts = false, narrow = false;
        for (std::size_t i = 1; i < n; ++i) {
            LabelLayout p = UnpackLayout(std::string_view(bytes).substr(i * 310, 310));
            SCOPED_TRACE(TrimFixed(p.Code));
            // An empty string from CheckLayoutValues means no fault. Codes must be unique, and the
            // grid's far edge (margin, plus pitch for each further label, plus one label) must
            // stay within the sheet, give or take 0.002.
            EXPECT_EQ(CheckLayoutValues(p), "");
            EXPECT_TRUE(codes.insert(TrimFixed(p.Code)).second);
            EXPECT_LE(p.LeftMargin + (p.Across - 1) * p.HorzPitch + p.LabelWidth, p.SheetWidth + 0.002f);
            EXPECT_LE(p.TopMargin + (p.Down - 1) * p.VertPitch + p.LabelHeight, p.SheetHeight + 0.002f);
            if (p.QuestionBits & kAskMiniSheets) {
                // The document puts twice the top margin between the two grids: the grid is
                // centred on its half sheet, or the second grid's labels move off their places.
                const float below =
                    p.SheetHeight / 2 - (p.TopMargin + (p.Down - 1) * p.VertPitch + p.LabelHeight);
                EXPECT_NEAR(below, p.TopMargin, 0.001f) << "margin below the grid on the half sheet";
            }
            kinds.insert(p.LabelKind);
            shapes.insert(p.Shape);
            // Collects each of the five bits used for flags and questions.
            for (int bit = 1; bit <= 16; bit *= 2) {
                if (p.Flags & bit) flagBits.insert(bit);
                if (p.QuestionBits & bit) questionBits.insert(bit);
            }
            std::string font = TrimFixed(p.FontName);
            manualFeed |= p.ManualFeed != 0;
            otherFont |= font != "Arial" && font != "Times New Roman";
            unevenInner |= p.InnerTop != p.InnerBottom;
            manyTexts |= p.TextCount > 1;
            // A portrait sheet narrower than the paper is the case that needs a centring offset.
            narrow |= (p.Flags & kFlagLandscape) == 0 && p.SheetWidth < paperW;
        }
        // Every kind, shape, flag and question bit must occur somewhere, so each path of the
        // engine has a product to run on.
        EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(shapes, (std::set<int>{0, 1, 2}));
        // POSTNET is a US postal code: only the US set offers it.
        const std::set<int> allFlags =
            paperW == 8.5f ? std::set<int>{1, 2, 4, 8, 16} : std::set<int>{1, 2, 4, 16};
        EXPECT_EQ(flagBits, allFlags);
        EXPECT_EQ(questionBits, (std::set<int>{1, 2, 4, 8, 16}));
        // Each special case must occur in at least one product.
        EXPECT_TRUE(manualFeed && otherFont && unevenInner && manyTexts && narrow);
    }
}

// The tool refuses a broken table with a message and leaves no file behind.
TEST(InstalledProducts, ToolRefusesBrokenTables) {
    const std::string tool = BuiltFile("mkproducts");
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " is not built";
    testsupport::TempDir dir;
    const std::string good =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/products/us.tsv");
    // Searching from size − 2 skips the final newline, so lastLine is the last product row, and
    // repeating it repeats a code.
    auto lastLine = good.substr(good.rfind('\n', good.size() - 2) + 1);
    struct Case {
        const char* what;
        std::string table;
    } cases[] = {
        {"labels past the sheet", good + "KP-X\tToo "
                                         "wide\t8.5\t11\t1\t0.5\t4\t1\t4\t1\t2\t10\t0.1\t0.1\t0.1\t0."
                                         "1\t0\t0\tArial\t10\t1\t0\t2\t0\t0\t0\t0\t0\t0\n"},
        {"repeated code", good + lastLine},
        {"not a number", good + "KP-Y\tBad\t8.5\televen\t0\t0\t1\t1\t1\t1\t1\t1\t0.1\t0.1\t0.1\t0."
                                "1\t0\t0\tArial\t10\t1\t0\t2\t0\t0\t0\t0\t0\t0\n"},
        {"missing column", "@Code\t3.10\n@Name\tKelto Pellaren\nCode\tName\n"},
        {"no header", good.substr(good.find("Code\tName"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteHostFile(dir.file("t.tsv"), c.table);
        std::string out = dir.file("OUT.DAT");
        // The output starts as "previous", so a refused table must leave the old file as it was
        // and no ".part" file behind.
        testsupport::WriteHostFile(out, "previous");
        int rc =
            std::system(("'" + tool + "' '" + dir.file("t.tsv") + "' '" + out + "' 2>/dev/null").c_str());
        EXPECT_NE(rc, 0);
        EXPECT_EQ(testsupport::ReadHostFile(out), "previous");
        EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    }
}

}  // namespace
