#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "engine/Registry.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Mrg.h"
#include "platform/operator/operator.h"
#include "platform/rtf/token.h"
#include "platform/system/clipboard.h"
#include "tests/engine/test_rtf_support.h"

using namespace kelto;
using rtftest::EditorText;
using rtftest::Layout;

namespace {

const std::string kNul(1, '\0');

int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The numbers that follow every occurrence of a control word, in order.
std::vector<long> Numbers(const std::string& s, const std::string& word) {
    std::vector<long> out;
    std::regex re(std::regex_replace(word, std::regex(R"(\\)"), R"(\\)") + R"((-?\d+))");
    for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it)
        out.push_back(std::stol((*it)[1]));
    return out;
}

// True when every brace of doc is read as a group brace that matches, the first opens the
// document and the last closes it, and no backslash is left without what it escapes.
bool BracesMatch(const std::string& doc) {
    rtf::Tokenizer in(doc);
    for (rtf::Token t = in.Next(); t.kind != rtf::TokenKind::End; t = in.Next()) {
        if (t.kind == rtf::TokenKind::TrailingBackslash || t.kind == rtf::TokenKind::BadHex) return false;
        if (t.kind == rtf::TokenKind::GroupClose && in.Depth() == 0 && t.end != doc.size()) return false;
    }
    return !doc.empty() && doc[0] == '{' && rtf::GroupEnd(doc, 0) == doc.size() - 1;
}

class Rtf : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rtftest::LoadTexts();
        gProductFile = "KTUSENG.DAT";
    }

    // The product chosen as the pages choose it: paper and feed computed.
    LabelLayout Choose(const LabelLayout& l) {
        gLayout = l;
        ComputeCenterOffset();
        return gLayout;
    }

    // The body of one editor text as it goes into a cell.
    std::string Body(const std::string& editorText) {
        gSheetFontTable = "{\\fonttbl{\\f0\\fswiss Arial;}}";
        std::string fonts, colors, body;
        RTF_TextSplit(editorText, fonts, colors, body);
        RTF_TextUpdateFont(fonts, body);
        RTF_TextUpdateColor(colors, body);
        return body;
    }

    const std::string kDear =
        "\\plain\\qc\\f0\\fs20\\b Dear \\'abName\\'bb\\par\r\n\\ql\\plain\\f1\\fs24\\cf1 Street\\par";
};

// ---- The whole document ----

TEST_F(Rtf, GoldenDocumentOfASmallSheet) {
    LabelLayout l = Choose(Layout(8.5f, 11, 0.5f, 0.5f, 3.5f, 2, 4, 2.25f, 2, 2));
    l.ManualFeed = 1;
    std::string doc = RTF_MakeLabel(l, "", EditorText(kDear), "", "1", false);
    std::string golden = testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) +
                                                   "/tests/engine/fixtures/golden_2x2_letter.rtf");
    while (!golden.empty() && (golden.back() == '\n' || golden.back() == '\r')) golden.pop_back();
    EXPECT_EQ(doc, golden);
}

TEST_F(Rtf, PaperCodeAndOrientation) {
    struct Case {
        float paperWidth;
        std::string words;
    } cases[] = {
        {8.5f, "\\psz1\\paperw12240\\paperh15840\\margl"},
        {11.0f, "\\psz1\\landscape\\paperw15840\\paperh12240\\margl"},
        {8.267f, "\\psz9\\paperw11909\\paperh16834\\margl"},
        {11.693f, "\\psz9\\landscape\\paperw16834\\paperh11909\\margl"},
        {8.3f, "\\psz1\\paperw12240\\paperh15840\\margl"},
    };
    for (const auto& c : cases) {
        gPaperWidth = c.paperWidth;
        int code = 0;
        bool landscape = false;
        GetPaperCode(code, landscape);
        gSheetFontTable = RTF_FontTable(Layout(1, 1, 0, 0, 1, 1, 1, 1, 1, 1));
        std::string header = RTF_Header(code, landscape, 0.5f, 0, 0.25f, 0, 0, 10);
        EXPECT_NE(header.find(c.words), std::string::npos) << c.paperWidth;
    }
    std::string header = RTF_Header(9, true, 0, 0, 0, 0, 4, 10);
    EXPECT_NE(header.find("\\psz9\\landscape\\paperw16834\\paperh11909\\binfsxn4\\binsxn4\\margl0"),
              std::string::npos);
}

// The label style's spacing: a multiple of a line from 10 points up, an at-least spacing of
// the font's size below, where the multiple would shrink the line.
TEST_F(Rtf, TheLabelStylesLineSpacing) {
    gSheetFontTable = "{\\fonttbl{\\f0\\fswiss Arial;}}";
    const std::pair<float, const char*> cases[] = {{7, "{\\s1\\sl140\\slmult0\\nowidctlpar"},
                                                   {9.5f, "{\\s1\\sl190\\slmult0\\nowidctlpar"},
                                                   {10, "{\\s1\\sl200\\slmult1\\nowidctlpar"},
                                                   {36, "{\\s1\\sl720\\slmult1\\nowidctlpar"}};
    for (const auto& [size, words] : cases)
        EXPECT_NE(RTF_Header(1, false, 0, 0, 0, 0, 0, size).find(words), std::string::npos) << size;
}

TEST_F(Rtf, HeaderTextsAndLocaleAreWrittenSafely) {
    gSheetFontTable = "{\\fonttbl{\\f0\\fswiss Arial;}}";
    std::string header = RTF_Header(1, false, 1, 0, 1, 0, 0, 10.5f);
    // Text 1010 holds braces, a backslash and 8-bit letters: escaped in the style's name.
    EXPECT_NE(header.find("\\snext1 Label \\{Text\\}\\\\ Gr\\'fc\\'dfe;}}"), std::string::npos);
    EXPECT_NE(header.find("{\\s1\\sl210\\slmult1"), std::string::npos);
    EXPECT_NE(header.find("\\fs21\\cgrid"), std::string::npos);
    EXPECT_EQ(header.rfind("{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff0 \\lang1033\\deflang1033{\\fonttbl", 0),
              0u);

    RegSetString(HKEY_CURRENT_USER, "Control Panel\\International", "Locale", "00000407");
    int cp = 0, lcid = 0;
    RTF_GetCodePageLocale(cp, lcid);
    EXPECT_EQ(lcid, 1031);
    EXPECT_EQ(RTF_PageSetupOnly("{\\rtf1\\margl10\\margb1440\\formshade\\sectd "),
              "{\\rtf1\\margl10\\margb1440\\par }");
    EXPECT_EQ(RTF_PageSetupOnly("{\\rtf1\\margl10"), "");
}

TEST_F(Rtf, FontTableOfTheProductFont) {
    auto table = [](const std::string& face) {
        LabelLayout l;
        l.FontName = FixedText(face, kFontNameWidth);
        return RTF_FontTable(l);
    };
    EXPECT_EQ(table("Arial"), "{\\fonttbl{\\f0\\fswiss Arial;}}");
    EXPECT_EQ(table("Times New Roman"), "{\\fonttbl{\\f0\\froman Times New Roman;}}");
    // Any other face starts the table as well, so the label fonts can join it.
    EXPECT_EQ(table("arial"), "{\\fonttbl{\\f0\\fnil arial;}}");
    EXPECT_EQ(table("Garamond"), "{\\fonttbl{\\f0\\fnil Garamond;}}");
    // A damaged record's face cannot end the entry early.
    EXPECT_EQ(table("Odd;Face{"), "{\\fonttbl{\\f0\\fnil OddFace\\{;}}");
}

TEST_F(Rtf, ProductFontOtherThanArialOrTimes) {
    LabelLayout l = Layout(8.5f, 11, 0.5f, 0.5f, 3.5f, 2, 4, 2, 2, 1);
    l.FontName = FixedText("Garamond", kFontNameWidth);
    std::string doc = RTF_MakeLabel(Choose(l), "", EditorText(kDear), "", "0", false);
    EXPECT_NE(
        doc.find("{\\fonttbl{\\f0\\fnil Garamond;}{\\f1\\fswiss Arial;}{\\f2\\froman Times New Roman;}}"),
        std::string::npos);
    EXPECT_NE(doc.find("\\plain\\qc\\f1\\fs20\\b Dear"), std::string::npos);
    EXPECT_NE(doc.find("\\ql\\plain\\f2\\fs24\\cf6 Street"), std::string::npos);
}

// ---- Geometry ----

TEST_F(Rtf, LabelTableRowsAndCells) {
    // 3 x 10 address labels: 19 rows of 5 cells, edges lw, lw+gw, 2lw+gw, 2lw+2gw, 3lw+2gw.
    LabelLayout l = Choose(Layout(8.5f, 11, 0.1875f, 0.5f, 2.625f, 1, 2.75f, 1, 3, 10));
    std::string doc = RTF_MakeLabel(l, "", EditorText("Hi\\par"), "", "0", false);
    EXPECT_EQ(Count(doc, "\\trowd"), 19);
    auto edges = Numbers(doc, "\\cellx");
    ASSERT_EQ(edges.size(), 95u);
    const long lw = 3492, gw = 468;  // 2.425 and 0.325 inch
    EXPECT_EQ(std::vector<long>(edges.begin(), edges.begin() + 5),
              (std::vector<long>{lw, lw + gw, 2 * lw + gw, 2 * lw + 2 * gw, 3 * lw + 2 * gw}));
    EXPECT_EQ(Numbers(doc, "\\margl")[0], 414);  // 0.2875 inch
    EXPECT_EQ(Numbers(doc, "\\margt")[0], 864);

    // A 1 x 1 product: one row, one cell.
    doc = RTF_MakeLabel(Choose(Layout(8.5f, 11, 0, 0, 8.5f, 11, 8.5f, 11, 1, 1, 0.5f)), "",
                        EditorText("Hi\\par"), "", "0", false);
    EXPECT_EQ(Count(doc, "\\trowd"), 1);
    EXPECT_EQ(Count(doc, "\\cellx"), 1);
}

TEST_F(Rtf, MiniSheetsPutTheGridTwice) {
    LabelLayout l = Choose(Layout(8.5f, 11, 0.75f, 0.75f, 3.5f, 0.8f, 3.5f, 0.8f, 2, 5, 0.1f));
    gMiniSheets = true;
    std::string doc = RTF_MakeLabel(l, "", EditorText("Hi\\par"), "", "0", false);
    auto heights = Numbers(doc, "\\trrh");
    ASSERT_EQ(heights.size(), 19u);
    EXPECT_EQ(heights[9], -(2 * 1080 + 144 + 144));  // row 10: 2 x top margin + inner top and bottom
    EXPECT_EQ(heights[7], -288);                     // an ordinary gap row
}

TEST_F(Rtf, ReturnAddressLabelsKeepTheirPitch) {
    // Inner top 0.1 and bottom 0.2: every label still starts one pitch below the last.
    LabelLayout l = Layout(8.5f, 11, 0.156f, 0.5f, 4, 2, 4.188f, 2, 2, 2);
    l.InnerTop = 0.1f, l.InnerBottom = 0.2f, l.PartGap = 0.1f;
    gRALabel = true;
    std::string doc =
        RTF_MakeLabel(Choose(l), EditorText("From\\par"), EditorText("To\\par"), "", "0", false);
    auto heights = Numbers(doc, "\\trrh");
    ASSERT_EQ(heights.size(), 7u);  // return address, part gap, address, row gap, and again
    EXPECT_EQ(heights, (std::vector<long>{-1152, -144, -1152, -432, -1152, -144, -1152}));
    EXPECT_EQ(-(heights[0] + heights[1] + heights[2] + heights[3]), 2880);  // one pitch
    EXPECT_EQ(Numbers(doc, "\\margt")[0], 864);                             // top margin + inner top
    // Return-address texts in rows 1 and 5, address texts in rows 3 and 7.
    EXPECT_LT(doc.find("From"), doc.find("To"));
    EXPECT_EQ(Count(doc, "From"), 4);
}

TEST_F(Rtf, RowsOfNoHeightAreLeftOut) {
    // Labels that touch, no inner margins, no part gap: only the text rows are written.
    LabelLayout l = Layout(8.5f, 11, 0.25f, 0.5f, 4, 2, 4, 2, 2, 5, 0);
    std::string doc = RTF_MakeLabel(Choose(l), "", EditorText("Hi\\par"), "", "0", false);
    EXPECT_EQ(Count(doc, "\\trrh-0"), 0);
    EXPECT_EQ(Count(doc, "\\trowd"), 5);
    gRALabel = true;
    doc = RTF_MakeLabel(Choose(l), EditorText("From\\par"), EditorText("To\\par"), "", "0", false);
    EXPECT_EQ(Count(doc, "\\trrh-0"), 0);
    EXPECT_EQ(Count(doc, "\\trowd"), 10);
}

TEST_F(Rtf, FrameLayoutPositionsEveryTableParagraph) {
    LabelLayout l = Choose(Layout(8.5f, 11, 0.75f, 0.75f, 3.5f, 2.25f, 3.75f, 2.5f, 2, 4, 0.15f));
    gFrameLayout = true;
    gWizPath = 2;
    std::string texts;
    for (int i = 0; i < 8; ++i) texts += EditorText("One\\par\\pard Two\\par") + kNul;
    std::string doc = RTF_MakeLabel(l, "", texts, "", "", false);
    EXPECT_NE(doc.find("\\margl1800\\margr1800\\margt1440\\margb1440"), std::string::npos);
    const std::string frame =
        "\\pvpg\\phpg\\posx1296\\posy1296\\abslock\\dxfrtext187\\dfrmtxtx187\\dfrmtxty0";
    EXPECT_EQ(gFramePrefix, frame);
    // Every cell paragraph, also those inside the texts, carries the frame words.
    EXPECT_EQ(Count(doc, "\\s1\\intbl"), Count(doc, "\\s1\\intbl" + frame));
    EXPECT_EQ(Count(doc, "\\s1\\intbl" + frame), 7 * 2 + 8);  // two a row, one in every text
}

TEST_F(Rtf, LandscapeFeedMovesTopAndLeft) {
    LabelLayout l = Layout(6, 4, 0, 0, 6, 4, 6, 4, 1, 1, 0.3f);
    l.Flags = kFlagLandscape;
    Choose(l);
    ASSERT_TRUE(gLandscape);
    EXPECT_EQ(gFeedOffset, 2.25f);
    std::string doc = RTF_MakeLabel(l, "", EditorText("Hi\\par"), "", "0", false);
    EXPECT_NE(doc.find("\\landscape"), std::string::npos);
    EXPECT_EQ(Numbers(doc, "\\margt")[0], 3672);  // (0.3 + 2.25) inch
    EXPECT_EQ(Numbers(doc, "\\margl")[0], 7632);  // (0.3 + the whole 5 inch)
}

TEST_F(Rtf, TentCardWorksOnItsOwnPaperAndFeed) {
    LabelLayout l = Layout(8.5f, 11, 0, 5.5f, 8.5f, 2.75f, 8.5f, 2.75f, 1, 2);
    l.InnerLeft = l.InnerRight = 0.5f, l.InnerTop = l.InnerBottom = 0.25f;
    Choose(l);
    gFeedWidthDiff = 3;  // left from an earlier landscape test
    gTentCard = true;
    gToVertCtr = -1;
    std::string doc = RTF_MakeLabel(l, "", EditorText("Tent\\par"), "", "", false);
    EXPECT_EQ(gPaperWidth, 8.5f);  // the shared paper size stays
    EXPECT_EQ(gPaperHeight, 11.0f);
    EXPECT_NE(doc.find("\\psz1\\landscape\\paperw15840\\paperh12240"), std::string::npos);
    EXPECT_EQ(Numbers(doc, "\\margl")[0], 360);  // the turned layout: left margin 0 + inner 0.25
    EXPECT_EQ(Numbers(doc, "\\margt")[0], 720);
    // One row: two cards of two turned panels each; the text twice per card.
    EXPECT_EQ(Count(doc, "\\trowd"), 1);
    EXPECT_EQ(Count(doc, "\\cltxtbrl"), 2);
    EXPECT_EQ(Count(doc, "\\cltxbtlr"), 2);
    EXPECT_EQ(Count(doc, "Tent"), 4);
    EXPECT_EQ(Count(doc, "\\clvertalc\\cltxtbrl"), 2);  // the digit of -1 centres
    EXPECT_EQ(Numbers(doc, "\\cellx"), (std::vector<long>{3240, 3960, 7200, 7920, 11160, 11880, 15120}));
    // The same build again gives the same document.
    EXPECT_EQ(RTF_MakeLabel(l, "", EditorText("Tent\\par"), "", "", false), doc);
}

TEST_F(Rtf, TabPagesPortraitAndLandscape) {
    LabelLayout l = Choose(Layout(8.5f, 11, 7.75f, 0.5f, 0.5f, 2, 0.5f, 2, 1, 3, 0.05f));
    gTabMode = true;
    gWizPath = 4;
    gMultVertCtrIndex = "010";
    std::string texts =
        EditorText("First\\par") + kNul + EditorText("Second\\par") + kNul + EditorText("Third\\par") + kNul;
    std::string doc = RTF_MakeLabel(l, "", texts, "", "", false);
    EXPECT_EQ(Numbers(doc, "\\shplid"), (std::vector<long>{1026, 1027, 1028}));
    EXPECT_EQ(Numbers(doc, "\\dodhgt"), (std::vector<long>{8192, 8193, 8194}));
    EXPECT_EQ(Numbers(doc, "\\shpz"), (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(Numbers(doc, "\\sv "),
              (std::vector<long>{202, 0, 0, 65536,  0, 0, 0, 0, 1, 1, 0, 0, 16777215, 0,
                                 202, 0, 0, 131072, 0, 0, 0, 0, 1, 1, 0, 0, 16777215, 0,
                                 202, 0, 0, 196608, 0, 0, 0, 0, 1, 1, 0, 0, 16777215, 0}));
    EXPECT_EQ(Numbers(doc, "\\shptop"),
              (std::vector<long>{763, 3643, 6523}));  // 0.55 - 0.02 inch, a pitch apart
    EXPECT_LT(doc.find("First"), doc.find("Second"));
    EXPECT_EQ(Count(doc, "{\\par \\page }"), 2);
    EXPECT_EQ(doc.substr(doc.size() - 8), "{\\par }}");
    EXPECT_EQ(Count(doc, "\\pard \\adjustright {\\par }}"), 0);
    EXPECT_EQ(Count(doc, "\\clvertalc\\cltxtbrl"), 2);  // the second box, in text box and fallback
    // The instruction texts are escaped.
    EXPECT_NE(doc.find("\\b \\cf6 How to print \\{tabs\\}\\cf0\\b0 \\par One title a page.\\par \\par Cut "
                       "\\\\ slide \\'e9."),
              std::string::npos);

    // Landscape, 4 across: the first page holds the rightmost box, text 4.
    LabelLayout t = Layout(11, 8.5f, 0.5f, 7.75f, 2, 0.5f, 2, 0.5f, 4, 1, 0.05f);
    t.Flags = kFlagLandscape;
    Choose(t);
    texts = EditorText("Alpha\\par") + kNul + EditorText("Beta\\par") + kNul + EditorText("Gamma\\par") +
            kNul + EditorText("Delta\\par") + kNul;
    doc = RTF_MakeLabel(t, "", texts, "", "", false);
    EXPECT_LT(doc.find("Delta"), doc.find("Gamma"));
    EXPECT_LT(doc.find("Beta"), doc.find("Alpha"));
    auto lefts = Numbers(doc, "\\shpleft");
    EXPECT_GT(lefts.front(), lefts.back());
    EXPECT_EQ(Count(doc, "\\cltxlrtb"), 8);
}

// ---- Label texts ----

TEST_F(Rtf, OneParagraphEndsAtTheCellMark) {
    EXPECT_EQ(Body(EditorText("\\plain\\f0\\fs20 Hello\\par")), "\\plain\\f0\\fs20 Hello");
    // A text that starts with bare words is kept apart from the paragraph words of the cell.
    std::string body = Body(EditorText(" Hello\\par"));
    EXPECT_EQ(body, "Hello");
    std::string row = RTF_RowCells(2, 1, body + kNul, "", 10);
    EXPECT_NE(row.find("\\intbl Hello{\\cell }"), std::string::npos);
    gFramePrefix = "\\pvpg\\phpg\\posx1\\posy1\\dfrmtxty0";
    row = RTF_RowCells(2, 1, body + kNul, gFramePrefix, 10);
    EXPECT_NE(row.find("\\dfrmtxty0 Hello{\\cell }"), std::string::npos);
}

TEST_F(Rtf, LastParagraphCarriesTheFormatInForce) {
    struct Case {
        const char* what;
        std::string paragraphs;
        std::string body;
    } cases[] = {
        {"two paragraphs", kDear,
         "{\\plain\\qc\\f0\\fs20\\b Dear \\'abName\\'bb\\par}\\plain \\f0 \\fs20 \\sl200 \\b \\qc "
         "\\ql\\plain\\f1\\fs24\\cf6 Street"},
        {"parameter 0 turns off", "\\plain\\f0\\fs20\\b\\i\\ul Bold\\b0\\i0\\ul0 plain\\par Next\\par",
         "{\\plain\\f0\\fs20\\b\\i\\ul Bold\\b0\\i0\\ul0 plain\\par}\\plain \\f0 \\fs20 \\sl200 Next"},
        {"format ends with its group", "\\plain\\f0\\fs20 {\\b A}{\\b B}\\par C\\par",
         "{\\plain\\f0\\fs20 {\\b A}{\\b B}\\par}\\plain \\f0 \\fs20 \\sl200 C"},
        {"format set inside an open group", "\\plain\\f0\\fs20 {\\b Dear\\par Street}\\par",
         "{\\plain\\f0\\fs20 {\\b Dear\\par}}\\plain \\f0 \\fs20 \\sl200 \\b Street"},
        {"pard is not par", "\\plain\\f0\\fs20 One\\par\\pard\\qr Two\\par",
         "{\\plain\\f0\\fs20 One\\par}\\plain \\f0 \\fs20 \\sl200 \\pard\\s1\\intbl\\qr Two"},
        {"escaped backslash starts no word", "\\plain\\f0\\fs20 C:\\\\b x\\par D\\par",
         "{\\plain\\f0\\fs20 C:\\\\b x\\par}\\plain \\f0 \\fs20 \\sl200 D"},
        {"colour and alignment carried", "\\plain\\f1\\fs24\\cf1\\qr Red\\par Too\\par",
         "{\\plain\\f1\\fs24\\cf6\\qr Red\\par}\\plain \\f1 \\fs24 \\sl240 \\cf6 \\qr Too"},
        {"a group closed after the last paragraph mark", "\\plain\\f0\\fs20 {\\b Dear\\par}Street\\par",
         "{\\plain\\f0\\fs20 {\\b Dear\\par}}\\plain \\f0 \\fs20 \\sl200 Street"},
        {"a group closed inside the last paragraph", "\\plain\\f0\\fs20 {\\b One\\par Two}Three\\par",
         "{\\plain\\f0\\fs20 {\\b One\\par}}\\plain \\f0 \\fs20 \\sl200 \\b Two\\plain \\f0 \\fs20 "
         "\\sl200 Three"},
        {"numbers beyond any size", "\\plain\\f99999999999\\fs99999999999999999999\\cf-5 Big\\par Next\\par",
         "{\\plain\\f0\\fs99999999999999999999\\cf0 Big\\par}\\plain \\f0 \\fs32767 \\sl327670 Next"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Body(EditorText(c.paragraphs)), c.body) << c.what;
    }
}

TEST_F(Rtf, RealEditorVariantsGiveTheSameBody) {
    const std::string plain = Body(EditorText(kDear));
    // CR LF after every \par and at the end.
    std::string crlf = EditorText(
        "\\plain\\qc\\f0\\fs20\\b Dear \\'abName\\'bb\\par\r\n\\ql\\plain\\f1\\fs24\\cf1 Street\\par\r\n");
    EXPECT_EQ(Body(crlf), plain);
    // Upper-case escapes, \fcharset0, an automatic first colour, entries without the blank.
    std::string real =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}\r\n{\\f1\\froman\\fcharset0 Times "
        "New Roman;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\viewkind4\\pard\\plain\\qc\\f0\\fs20\\b Dear "
        "\\'ABName\\'BB\\par\r\n"
        "\\ql\\plain\\f1\\fs24\\cf1 Street\\par\r\n}";
    gSheetFontTable = "{\\fonttbl{\\f0\\fswiss Arial;}}";
    std::string fonts, colors, body;
    RTF_TextSplit(real, fonts, colors, body);
    RTF_TextUpdateFont(fonts, body);
    RTF_TextUpdateColor(colors, body);
    // Arial with \fcharset0 differs from the sheet's Arial: it becomes font 1.
    EXPECT_EQ(gSheetFontTable,
              "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\froman\\fcharset0 Times "
              "New Roman;}}");
    EXPECT_EQ(body,
              "{\\plain\\qc\\f1\\fs20\\b Dear \\'abName\\'bb\\par}\\plain \\f1 \\fs20 \\sl200 \\b \\qc "
              "\\ql\\plain\\f2\\fs24\\cf6 Street");
}

// Label texts that are not well-formed RTF still give a document whose groups close where
// they should: the outer group closes at its very end, and every label keeps its own cell.
TEST_F(Rtf, DamagedTextsKeepTheDocumentWhole) {
    auto outerClosesAtEnd = [](const std::string& doc) {
        int depth = 0;
        for (std::size_t i = 0; i < doc.size(); ++i) {
            if (doc[i] == '\\') {
                ++i;  // an escaped character is no brace
            } else if (doc[i] == '{') {
                ++depth;
            } else if (doc[i] == '}' && --depth == 0) {
                return i + 1 == doc.size();
            }
        }
        return false;
    };
    const std::string texts[] = {
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Stray}}}\\par Brace\\par}",
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Open {{{\\b groups\\par More\\par}",
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Cut off\\",
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Half \\'a",
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard Bad \\'zz escape\\par}",
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs99999999999999999999999 Huge\\par Too\\par}",
        "{\\rtf1{\\fonttbl{\\f99999999999\\fswiss Arial;}}{\\colortbl\\red999999999999;}\\pard\\f5\\cf99 "
        "X\\par}",
        "{\\fonttbl{\\f0",
        "no RTF at all } {",
    };
    LabelLayout l = Choose(Layout(8.5f, 11, 0.5f, 0.5f, 4, 2, 4, 2, 1, 1));
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::string doc = RTF_MakeLabel(l, "", text, "", "0", false);
        EXPECT_TRUE(outerClosesAtEnd(doc));
        EXPECT_EQ(Count(doc, "{\\cell }"), 1);
        EXPECT_EQ(gSheetFontTable, "{\\fonttbl{\\f0\\fswiss Arial;}}");
    }
    // A layout without a label at all gives a document without rows, not a failure.
    l.Across = -3;
    EXPECT_TRUE(outerClosesAtEnd(RTF_MakeLabel(l, "", EditorText("Hi\\par"), "", "0", false)));
}

// The end of a text is trimmed by its tokens: an escaped brace or a control symbol at its very
// end is no closing brace or blank to drop, so no lone backslash escapes the cell's brace.
TEST_F(Rtf, ATextEndingInAnEscapeKeepsIt) {
    const std::string head = "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard ";
    struct Case {
        std::string text, body;
    } cases[] = {
        {head + "Price \\}", "Price \\}"},
        {head + "Gap\\ ", "Gap\\ "},
        {head + "One\\par Two \\{", "{One\\par}\\plain \\f0 \\fs0 \\sl00 Two \\{"},
        {head + "Brace \\}}", "Brace \\}"},
    };
    LabelLayout l = Choose(Layout(8.5f, 11, 0.5f, 0.5f, 4, 2, 4, 2, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Body(c.text), c.body);
        std::string doc = RTF_MakeLabel(l, "", c.text, "", "0", false);
        EXPECT_TRUE(BracesMatch(doc));
        EXPECT_NE(doc.find(c.body + "{\\cell }"), std::string::npos);
    }
}

// A font entry that never closes, at any depth, describes no font: the sheet's table stays whole.
TEST_F(Rtf, AnUnclosedFontEntryStaysOutOfTheSheet) {
    LabelLayout l = Choose(Layout(8.5f, 11, 0.5f, 0.5f, 4, 2, 4, 2, 1, 1));
    const std::string texts[] = {
        "{\\rtf1{\\fonttbl{\\f0{",
        "{\\rtf1{\\fonttbl{\\f0{{{",
        "{\\rtf1{\\fonttbl{\\f1\\froman Times;}{\\f0\\fnil{\\*\\panose 02}Odd;}{\\f2{{\\pard x\\par}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string doc = RTF_MakeLabel(l, "", text, "", "0", false);
        EXPECT_TRUE(BracesMatch(doc));
        std::size_t table = doc.find("{\\fonttbl");
        EXPECT_EQ(rtf::GroupEnd(doc, table), doc.find("{\\colortbl") - 1);
    }
    EXPECT_EQ(gSheetFontTable,
              "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}{\\f2\\fnil{\\*\\panose 02}Odd;}}");
}

// Numbers of any length are read saturating: nothing overflows, and a font or colour number
// beyond the text's tables becomes 0.
TEST_F(Rtf, HugeNumbersInALabelText) {
    const std::string huge(400, '9');
    const std::string text = "{\\rtf1{\\fonttbl{\\f" + huge +
                             "\\fswiss Arial;}{\\f0\\fswiss Arial;}}{\\colortbl\\red" + huge +
                             ";\\red255\\green0\\blue0;}\\pard\\f" + huge + "\\fs" + huge + "\\cf" + huge +
                             "\\b" + huge + " Big\\par\\cf-" + huge + " Next\\par}";
    LabelLayout l = Choose(Layout(8.5f, 11, 0.5f, 0.5f, 4, 2, 4, 2, 1, 1));
    std::string doc;
    ASSERT_NO_THROW(doc = RTF_MakeLabel(l, "", text, "", "0", false));
    EXPECT_TRUE(BracesMatch(doc));
    EXPECT_NE(doc.find("{\\f0\\fs" + huge + "\\cf0\\b" + huge +
                       " Big\\par}\\plain \\f0 \\fs32767 \\sl327670 \\b "
                       "\\cf0 \\cf0 Next{\\cell }"),
              std::string::npos);
    ASSERT_NO_THROW(RTF_FormatApplyWord("\\fs", huge));
    EXPECT_NE(RTF_FormatToRTF().find("\\fs32767 "), std::string::npos);
}

// A control word before a brace the last paragraph drops keeps its blank: the text after it
// stays text.
TEST_F(Rtf, AWordBeforeADroppedBraceKeepsItsBlank) {
    EXPECT_EQ(Body(EditorText("\\plain\\f0\\fs20 One\\par Two\\b}Three\\par")),
              "{\\plain\\f0\\fs20 One\\par}\\plain \\f0 \\fs20 \\sl200 Two\\b Three");
}

// Damaged label texts of every kind: each document's braces match, each label keeps its cell.
TEST_F(Rtf, DamagedLabelTextsNeverUnbalanceTheDocument) {
    const std::string seeds[] = {
        EditorText(kDear),
        EditorText("\\plain\\f0\\fs20 {\\b A}{\\i B\\par C}\\par\\pard\\qr D\\'e9\\\\x\\par"),
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1{\\*\\panose 0}Odd;}}{\\colortbl "
        ";\\red255\\green0\\blue0;}\r\n\\pard\\f1\\cf1 \\'abTown\\'bb, {\\b \\'abNa}me\\'bb\\par\r\n}",
    };
    const std::string pieces[] = {"{",
                                  "}",
                                  "\\",
                                  "\\'",
                                  "\\'a",
                                  "\\}",
                                  "\\{",
                                  "\\\\",
                                  "\\ ",
                                  "\\par",
                                  "\\pard",
                                  "\\f",
                                  "\\fs9999999999999",
                                  "\\cf-3",
                                  "\\fonttbl",
                                  "\\colortbl",
                                  ";",
                                  " ",
                                  "\r\n",
                                  "\\'ab",
                                  "\\'bb",
                                  "<",
                                  ">",
                                  "\xE9",
                                  std::string(1, '\0'),
                                  "x"};
    LabelLayout l = Choose(Layout(8.5f, 11, 0.5f, 0.5f, 2, 1, 2, 1, 2, 2));
    std::mt19937 random(20261214);
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 300; ++round) {
        std::string text = seeds[pick(std::size(seeds))];
        const int edits = 1 + static_cast<int>(pick(6));
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = pick(text.size() + 1);
            switch (pick(3)) {
                case 0:
                    text.insert(at, pieces[pick(std::size(pieces))]);
                    break;
                case 1:
                    text.erase(at, 1 + pick(8));
                    break;
                default:
                    text.resize(at);
                    break;
            }
        }
        SCOPED_TRACE(testing::PrintToString(text));
        // One text for every label, many different texts, and the word processor's merge.
        gWizPath = round % 3 == 1 ? 2 : 0;
        const std::string list = gWizPath == 2 ? text + kNul + seeds[0] + kNul + text : text;
        std::string doc = RTF_MakeLabel(l, "", list, "", "0", round % 3 == 2);
        ASSERT_TRUE(BracesMatch(doc));
        EXPECT_EQ(Count(doc, "{\\cell }"), 3 * 3);  // two label rows and a gap row of three cells
    }
}

TEST_F(Rtf, FontsJoinTheSheetTableOnce) {
    gSheetFontTable = "{\\fonttbl{\\f0\\fswiss Arial;}}";
    std::string body = "\\f1 a\\f0 b\\fs20\\field";
    RTF_TextUpdateFont("{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}", body);
    EXPECT_EQ(body, "\\f1 a\\f0 b\\fs20\\field");
    EXPECT_EQ(gSheetFontTable, "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}");
    body = "\\f0 x\\f1 y";
    RTF_TextUpdateFont("{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}", body);
    EXPECT_EQ(body, "\\f1 x\\f0 y");
    EXPECT_EQ(gSheetFontTable, "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}");
    // A number beyond the text's own table becomes font 0.
    body = "\\f7 z";
    RTF_TextUpdateFont("{\\f0\\froman Times New Roman;}", body);
    EXPECT_EQ(body, "\\f0 z");
}

TEST_F(Rtf, ColoursAreMatchedToTheFixedTable) {
    std::string body = "\\cf1 red\\cf2 odd\\cf0 black\\cf9 beyond";
    RTF_TextUpdateColor("\\red0\\green0\\blue0 ;\\red255\\green0\\blue0 ;\\red1\\green2\\blue3 ;", body);
    EXPECT_EQ(body, "\\cf6 red\\cf0 odd\\cf0 black\\cf0 beyond");
    body = "\\cf2 navy\\cf1 gray";
    RTF_TextUpdateColor(";\\red128\\green128\\blue128;\\red0\\green0\\blue128;", body);
    EXPECT_EQ(body, "\\cf8 navy\\cf14 gray");
}

// ---- Merge fields ----

TEST_F(Rtf, MergeFieldsForTheWordProcessor) {
    auto field = [](const std::string& name, const std::string& open, const std::string& close) {
        return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 " + open + name +
               close + "}}}";
    };
    const std::string ab = "\\'ab", bb = "\\'bb";
    EXPECT_EQ(RTF_TextCvtToWordMrgCodes("Dear \\'abName\\'bb!" + kNul, 0),
              kNextRecordField + "Dear " + field("Name", ab, bb) + "!" + kNul);
    // Two markers side by side, and a marker never closed, stay as text; the rest is converted.
    EXPECT_EQ(RTF_TextCvtToWordMrgCodes("a\\'ab\\'bb b \\'abTown\\'bb c \\'abrest", 0),
              kNextRecordField + "a\\'ab\\'bb b " + field("Town", ab, bb) + " c \\'abrest");

    // A marker left open in one label does not reach into the next one.
    EXPECT_EQ(RTF_TextCvtToWordMrgCodes("Dear \\'abName" + kNul + "\\'abTown\\'bb" + kNul, 0),
              kNextRecordField + "Dear \\'abName" + kNul + field("Town", ab, bb) + kNul);

    gFieldOpen = "<";
    gFieldClose = ">";
    EXPECT_EQ(RTF_TextCvtToWordMrgCodes("Dear <Name>", 0),
              kNextRecordField + "Dear " + field("Name", "<", ">"));

    std::string fields = std::string("Street") + kNul + "Zip";
    WriteProgramSetting("Postnet Fields", fields);
    std::string out = RTF_TextCvtToWordMrgCodes("<Name>", 1);
    EXPECT_EQ(out, kNextRecordField + "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}" +
                       field("Street", "<", ">") + "\\par " + field("Zip", "<", ">") +
                       "\\par \"\\\\u  }}\\par " + field("Name", "<", ">"));
}

// A field name is the marked text without its formatting; the braces that do not pair up
// between the markers stay after the field, so the groups around it still match. An escaped
// backslash is text: no marker starts inside it.
TEST_F(Rtf, MergeFieldNamesAreTheirTextWithoutFormatting) {
    auto field = [](const std::string& name) {
        return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 \\'ab" + name +
               "\\'bb}}}";
    };
    struct Case {
        std::string text, converted;
    } cases[] = {
        {"{\\b \\'abNa}me\\'bb!", "{\\b " + field("Name") + "}!"},
        {"\\'ab{\\b Na}me\\'bb!", field("Name") + "!"},
        {"\\'abNa{\\i me\\'bb x}", field("Name") + "{\\i  x}"},
        {"\\'ab\\b Name\\'bb x", field("Name") + "\\b  x"},
        {"\\'abStra\\'dfe\\'bb", field("Stra\\'dfe")},
        {"C:\\\\'abName\\'bb", "C:\\\\'abName\\'bb"},
        {"\\\\\\'abName\\'bb", "\\\\" + field("Name")},
        {"\\'ab{\\b}\\'bb", "\\'ab{\\b}\\'bb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RTF_TextCvtToWordMrgCodes(c.text + kNul, 0), kNextRecordField + c.converted + kNul)
            << c.text;
    }
    // Half a field made bold in the editor, through the whole document.
    LabelLayout l = Choose(Layout(8.5f, 11, 0.5f, 0.5f, 4, 2, 4, 2, 1, 1));
    std::string doc = RTF_MakeLabel(l, "", EditorText("Dear {\\b \\'abNa}me\\'bb\\par"), "", "0", true);
    EXPECT_TRUE(BracesMatch(doc));
    EXPECT_NE(doc.find("{ MERGEFIELD Name }"), std::string::npos);
}

TEST_F(Rtf, NextRecordRemoval) {
    std::string s = "a" + kNextRecordField + "b" + kNextRecordField;
    RTF_TextDelNextRecord(s);
    EXPECT_EQ(s, "ab" + kNextRecordField);
    std::string none = "plain";
    op::QueueMsgBoxAnswer(1, "<Next Record> not found. (RTF_TextDelNextRecord)");
    RTF_TextDelNextRecord(none);
    EXPECT_EQ(none, "plain");
}

TEST_F(Rtf, WordMergeChoosesTheTextOfEachLabel) {
    // 3 across with duplicated labels: row 1 First, First, To; row 2 To, First, To.
    LabelLayout l = Choose(Layout(8.5f, 11, 0.25f, 0.5f, 2.5f, 1, 2.75f, 1, 3, 2));
    gDuplicateLabels = true;
    std::string doc = RTF_MakeLabel(l, "", EditorText("\\'abName\\'bb\\par"), "", "0", true);
    auto rows = std::vector<std::string>();
    for (std::size_t at = doc.find("\\trowd"); at != std::string::npos;) {
        std::size_t end = doc.find("\\trowd", at + 1);
        rows.push_back(doc.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    ASSERT_EQ(rows.size(), 3u);
    auto pattern = [&](const std::string& row) {
        std::string p;
        for (std::size_t at = row.find("MERGEFIELD Name"); at != std::string::npos;
             at = row.find("MERGEFIELD Name", at + 1)) {
            std::size_t cellStart = row.rfind("{\\cell }", at);
            cellStart = cellStart == std::string::npos ? 0 : cellStart;
            p += row.substr(cellStart, at - cellStart).find("NEXT") != std::string::npos ? 'T' : 'F';
        }
        return p;
    };
    EXPECT_EQ(pattern(rows[0]), "FFT");
    EXPECT_EQ(pattern(rows[2]), "TFT");

    // Return-address labels: the sheet's first address row starts without NEXT.
    gDuplicateLabels = false;
    gRALabel = true;
    l = Choose(Layout(8.5f, 11, 0.25f, 0.5f, 4, 2, 4.25f, 2, 2, 2));
    doc = RTF_MakeLabel(l, EditorText("Me\\par"), EditorText("\\'abName\\'bb\\par"), "", "0", true);
    EXPECT_EQ(Count(doc, "MERGEFIELD Name"), 4);
    EXPECT_EQ(Count(doc, "{ NEXT }"), 3);
}

// The own merge: sheets go to the merge's output file, one record a label.
class RtfOwnMerge : public Rtf {
protected:
    std::vector<std::string> Build(const LabelLayout& l, int records, std::string& returned) {
        std::string csv = "Name,Town\r\n";
        for (int i = 1; i <= records; ++i) csv += "N" + std::to_string(i) + ",T" + std::to_string(i) + "\r\n";
        testsupport::WriteMachineFile("C:\\data\\list.csv", csv);
        EXPECT_NE(RTF_MrgOpen("C:\\data\\list.csv"), 0);
        returned = RTF_MakeLabel(Choose(l), "", EditorText("\\'abName\\'bb\\par"), "", "0", true);
        std::string out = testsupport::ReadMachineFile(RTF_MrgOutputPath());
        RTF_MrgClose();
        // The sheets between the header and the document end.
        std::vector<std::string> sheets;
        std::string body = out.substr(out.find("\\sectdefaultcl ") + 15);
        body = body.substr(0, body.rfind(RTF_DocEnd()));
        for (std::size_t at; (at = body.find(kMrgSectionBreak)) != std::string::npos;) {
            sheets.push_back(body.substr(0, at));
            body.erase(0, at + kMrgSectionBreak.size());
        }
        sheets.push_back(body);
        return sheets;
    }
};

TEST_F(RtfOwnMerge, FiveRecordsOnTwoByTwoSheets) {
    std::string returned;
    auto sheets = Build(Layout(8.5f, 11, 0.5f, 0.5f, 3.5f, 2, 4, 2.25f, 2, 2), 5, returned);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(
        Count(sheets[0], "N1") + Count(sheets[0], "N2") + Count(sheets[0], "N3") + Count(sheets[0], "N4"), 4);
    EXPECT_EQ(Count(sheets[1], "N5"), 1);
    EXPECT_EQ(Count(sheets[1], "\\trowd"), 3);  // the whole sheet, its last three labels empty
    EXPECT_EQ(Count(sheets[1], "N"), 1);
    // A sheet after a section break also breaks the page before its first paragraph.
    EXPECT_EQ(Count(sheets[0], "\\pagebb"), 0);
    EXPECT_EQ(Count(sheets[1], "\\pagebb"), 1);
    EXPECT_LT(sheets[1].find("\\intbl\\pagebb"), sheets[1].find("{\\cell }"));
    // The builder returns only the header and the end.
    EXPECT_EQ(returned.substr(returned.size() - RTF_DocEnd().size()), RTF_DocEnd());
    EXPECT_EQ(Count(returned, "\\trowd"), 0);
}

TEST_F(RtfOwnMerge, DuplicatedLabelsTakeTheRecordTwice) {
    gDuplicateLabels = true;
    std::string returned;
    auto sheets = Build(Layout(8.5f, 11, 0.5f, 0.5f, 3.5f, 2, 4, 2.25f, 2, 2), 3, returned);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(Count(sheets[0], "N1"), 2);
    EXPECT_EQ(Count(sheets[0], "N2"), 2);
    EXPECT_EQ(Count(sheets[1], "N3"), 2);
}

TEST_F(Rtf, DebugModePutsTheMergeTextOnTheClipboard) {
    gDebug = true;
    op::QueueMsgBoxAnswer(1, "sRTF$ is in Clipboard (Text). End of RTF_TextCvtToWordMrgCodes");
    std::string out = RTF_TextCvtToWordMrgCodes("x", 0);
    EXPECT_EQ(sys::ClipboardGetText(), out);
}

}  // namespace
