#include <gtest/gtest.h>

#include "platform/editor/editor.h"
#include "tests/support/temp_dir.h"

using namespace ter;

namespace {

// The paragraphs of a model, each as "flags|text", runs marked by their format where asked.
std::vector<std::string> Paragraphs(const Model& m) {
    std::vector<std::string> out;
    std::string line;
    for (const Char& c : m.Chars()) {
        if (Model::IsLineEnd(c.c)) {
            out.push_back(std::to_string(c.para) + "|" + line);
            line.clear();
        } else {
            line += c.c;
        }
    }
    return out;
}

const CharFormat& FormatAt(const Model& m, int pos) { return m.Font(m.At(pos).font); }

}  // namespace

TEST(RtfIn, OurOwnTextReadsBackTheSame) {
    Editor e;
    e.ChangeFormat([](CharFormat& f) {
        f.face = "Times New Roman";
        f.points = 14;
        f.style = kStyleBold | kStyleUnderline;
        f.color = 0x0000FF;
    });
    e.InsertText("Dear \xABName\xBB {x} C:\\\r");
    e.ChangeFormat([](CharFormat& f) { f = CharFormat{}; });
    e.InsertText("plain\r");
    e.SetCaret(0);
    e.SetParaFlags(kParaRight, true);
    const std::string rtf = e.RtfOf(0, e.doc.Size() - 1);
    Model m;
    ASSERT_TRUE(ReadRtf(rtf, m));
    EXPECT_EQ(Paragraphs(m), (std::vector<std::string>{"2|Dear \xABName\xBB {x} C:\\", "0|plain", "0|"}));
    EXPECT_EQ(FormatAt(m, 0), e.doc.Font(e.doc.At(0).font));
    EXPECT_EQ(FormatAt(m, m.Size() - 3).face, "Arial");
    // Written again it is the same text.
    Editor again;
    again.InsertModel(m);
    EXPECT_EQ(again.RtfOf(0, again.doc.Size() - 1), rtf);
}

TEST(RtfIn, TextOfALibreOfficeDocument) {
    const std::string rtf =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) +
                                  "/tests/platform/editor/fixtures/libreoffice_paragraphs_and_table.rtf");
    ASSERT_FALSE(rtf.empty());
    Model m;
    ASSERT_TRUE(ReadRtf(rtf, m));
    EXPECT_EQ(Paragraphs(m), (std::vector<std::string>{"1|Dear \xABName\xBB", "0|Street \x80 5", "0|Cell one",
                                                       "0|Cell two", "0|End", "0|"}));
    const CharFormat& dear = FormatAt(m, 0);
    EXPECT_EQ(dear.face, "Arial");
    EXPECT_EQ(dear.points, 10);
    EXPECT_EQ(dear.style, kStyleBold);
    const CharFormat& street = FormatAt(m, 12);
    EXPECT_EQ(street.face, "Times New Roman");
    EXPECT_EQ(street.color, 0x0000FFu);
    EXPECT_EQ(street.style, 0);
}

TEST(RtfIn, TolerantOfWhatWordProcessorsWriteAndOfDamage) {
    struct Case {
        const char* what;
        std::string rtf;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"unicode with its fallback",
         "{\\rtf1 a\\u233\\'e9b\\uc2\\u8364??c\\u9731?d\\par}",
         {"0|a\xE9"
          "b\x80"
          "c?d",
          "0|"}},
        {"skipped destinations",
         "{\\rtf1{\\*\\unknown x}{\\info{\\title T}}{\\stylesheet{S;}}A{\\field{\\*\\fldinst MERGEFIELD "
         "N}{\\fldrslt R}}\\par}",
         {"0|AR", "0|"}},
        {"symbols",
         "{\\rtf1 a\\~b\\_c\\\\d\\{e\\}\\tab f\\line g}",
         {"0|a\xA0"
          "b-c\\d{e}\tf",
          "0|g"}},
        {"no final paragraph mark", "{\\rtf1\\qc One\\par\\pard Two}", {"1|One", "0|Two"}},
        {"unclosed groups keep their text", "{\\rtf1{\\b Bold\\par{{Open", {"0|Bold", "0|Open"}},
        {"stray closing braces end the text", "{\\rtf1 A\\par}}} B", {"0|A", "0|"}},
        {"a damaged escape and a cut-off word", "{\\rtf1 x\\'zz y\\", {"0|xzz y"}},
    };
    for (const auto& c : cases) {
        Model m;
        ASSERT_TRUE(ReadRtf(c.rtf, m)) << c.what;
        EXPECT_EQ(Paragraphs(m), c.paragraphs) << c.what;
    }
    Model m;
    EXPECT_FALSE(ReadRtf("plain text", m));
    EXPECT_FALSE(ReadRtf("", m));
}

TEST(RtfIn, FontsAndColours) {
    Model m;
    ASSERT_TRUE(
        ReadRtf("{\\rtf1\\deff1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman\\fcharset2 Symbol;}"
                "{\\colortbl ;\\red0\\green128\\blue0;}\\plain A\\f0\\fs21\\cf1\\i B\\plain\\i0 C\\cf9 D}",
                m));
    EXPECT_EQ(FormatAt(m, 0).face, "Symbol");
    EXPECT_EQ(FormatAt(m, 0).charset, 2);
    EXPECT_EQ(FormatAt(m, 0).points, 12);
    EXPECT_EQ(FormatAt(m, 1).face, "Arial");
    EXPECT_EQ(FormatAt(m, 1).points, 11);  // half points round up
    EXPECT_EQ(FormatAt(m, 1).color, 0x008000u);
    EXPECT_EQ(FormatAt(m, 1).style, kStyleItalic);
    EXPECT_EQ(FormatAt(m, 2).style, 0);
    EXPECT_EQ(FormatAt(m, 3).color, 0u);  // a colour beyond the table
}

TEST(RtfIn, PicturesRoundTrip) {
    Editor e;
    e.InsertText("a");
    ASSERT_NE(e.PastePicture(14, std::string("\x01\xFF", 2), 250, 18), 0);
    const std::string rtf = e.RtfOf(0, e.doc.Size() - 1);
    EXPECT_NE(rtf.find("{\\pict\\emfblip\\picwgoal250\\pichgoal18 01ff}"), std::string::npos) << rtf;
    Model m;
    ASSERT_TRUE(ReadRtf(rtf, m));
    ASSERT_EQ(m.At(1).c, kPictureChar);
    const Picture* p = m.PictureOf(FormatAt(m, 1).picture);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->data, std::string("\x01\xFF", 2));
    EXPECT_EQ(p->width, 250);
}

TEST(RtfIn, SizesAtTheIntLimitAreBoundedAndTheirSumsDoNotOverflow) {
    Model m;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\fs2147483647 A\\fs1 B}", m));
    EXPECT_EQ(FormatAt(m, 0).points, 1638);
    EXPECT_EQ(FormatAt(m, 1).points, 1);

    // Three pictures that declare the largest sizes, side by side on one line.
    const std::string pict = "{\\pict\\emfblip\\picwgoal2147483647\\pichgoal2147483647 00}";
    Editor e;
    ASSERT_TRUE(ReadRtf("{\\rtf1 " + pict + pict + pict + "\\par x}", e.doc));
    const Picture* p = e.doc.PictureOf(FormatAt(e.doc, 0).picture);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, kLargestPictureTwips);
    EXPECT_EQ(p->height, kLargestPictureTwips);
    auto boxes = e.Layout();
    EXPECT_EQ(boxes[0].width, 3 * kLargestPictureTwips);
    EXPECT_EQ(boxes[1].y, kLargestPictureTwips);

    // Lines enough that their heights add up beyond the int limit.
    std::string tall = "{\\rtf1\\fs3276 ";
    for (int i = 0; i < 60000; ++i) tall += "\\par ";
    ASSERT_TRUE(ReadRtf(tall + "}", e.doc));
    boxes = e.Layout();
    for (std::size_t l = 1; l < boxes.size(); ++l) ASSERT_GE(boxes[l].y, boxes[l - 1].y) << l;
}
