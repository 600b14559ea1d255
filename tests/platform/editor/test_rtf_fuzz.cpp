// The kit's RTF reader and layout on damaged RTF: a label text of the kit's own (formats, a
// picture, a table cell's text), a word processor's document and a hand-made text full of
// destinations, each damaged many times. Every read must give sizes the kit can lay out and a
// layout whose lines follow one another down; the text the kit writes of what it read reads
// back the same. Fixed seeds and counts.
#include <gtest/gtest.h>

#include "platform/editor/editor.h"
#include "platform/editor/ter.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/temp_dir.h"

using namespace ter;

namespace {

// The model's characters, without the paragraph ends at its end (the kit's writer ends the last
// paragraph it writes with one).
std::string Text(const Model& m) {
    std::string text;
    for (const Char& c : m.Chars()) text += c.c;
    while (!text.empty() && Model::IsLineEnd(text.back())) text.pop_back();
    return text;
}

void Check(const std::string& rtf) {
    Editor e;
    if (!ReadRtf(rtf, e.doc)) return;
    for (const Char& c : e.doc.Chars()) {
        const CharFormat& f = e.doc.Font(c.font);
        ASSERT_GE(f.points, 1);
        ASSERT_LE(f.points, 1638);
        if (const Picture* p = f.picture != 0 ? e.doc.PictureOf(f.picture) : nullptr) {
            ASSERT_GE(p->width, 0);
            ASSERT_LE(p->width, kLargestPictureTwips);
            ASSERT_GE(p->height, 0);
            ASSERT_LE(p->height, kLargestPictureTwips);
        }
    }
    const std::vector<LineBox> boxes = e.Layout();
    int bottom = 0;
    for (const LineBox& b : boxes) {
        ASSERT_GE(b.width, 0);
        ASSERT_GE(b.height, 0);
        ASSERT_EQ(b.y, bottom);  // no table in what the reader makes: each line below the last
        bottom = b.y + b.height;
    }
    Model again;
    ASSERT_TRUE(ReadRtf(e.RtfOf(0, e.doc.Size() - 1), again));
    EXPECT_EQ(Text(again), Text(e.doc));
}

TEST(RtfFuzz, DamagedRtfReadsIntoSizesTheKitCanLayOut) {
    Editor own;
    own.ChangeFormat([](CharFormat& f) {
        f.face = "Arial";
        f.points = 14;
        f.style = kStyleBold;
    });
    own.InsertText("Dear \xABName\xBB\r");
    own.PastePicture(kPictureEnhMetafile, std::string("\x01\xFF", 2), 250, 18);
    own.InsertText(" {x} C:\\\r\tend");
    const std::vector<std::string> seeds = {
        own.RtfOf(0, own.doc.Size() - 1),
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) +
                                  "/tests/platform/editor/fixtures/libreoffice_paragraphs_and_table.rtf"),
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 "
        "Symbol;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\uc1\\pard\\qc\\f0\\fs24 A\\u8364?{\\*\\x y}{\\field{\\*\\fldinst N}{\\fldrslt R}}\\par"
        "\\trowd\\cellx1000\\intbl\\b B\\cell\\row{\\pict\\emfblip\\picwgoal100\\pichgoal50 0a0b}\\line end}",
    };
    unsigned seed = 1;
    for (const std::string& rtf : seeds) {
        ASSERT_FALSE(rtf.empty());
        testsupport::FuzzInput fuzz(seed++);
        for (int i = 0; i < 300; ++i) {
            const std::string damaged = fuzz.DamagedRtf(rtf);
            SCOPED_TRACE(damaged);
            Check(damaged);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
