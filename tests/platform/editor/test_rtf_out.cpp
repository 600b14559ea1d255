#include <gtest/gtest.h>

#include "platform/editor/editor.h"

using namespace ter;

namespace {

const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0 ;}\r\n"
    "\\pard\\plain";

// An editor holding text typed in formats: each piece is (format, text).
struct Piece {
    CharFormat format;
    std::string text;
};
Editor Typed(const std::vector<Piece>& pieces) {
    Editor e;
    for (const Piece& p : pieces) {
        e.ChangeFormat([&](CharFormat& f) { f = p.format; });
        e.InsertText(p.text);
    }
    return e;
}

CharFormat Fmt(const std::string& face, int points, int style = 0, Rgb color = 0) {
    CharFormat f;
    f.face = face;
    f.points = points;
    f.style = style;
    f.color = color;
    return f;
}

}  // namespace

TEST(RtfOut, TheFormTheBuilderCutsApart) {
    Editor e = Typed({{Fmt("Arial", 10, kStyleBold), "Dear \xABName\xBB\r"},
                      {Fmt("Times New Roman", 12, 0, 0x0000FF), "Street\r"}});
    e.Select(0, 6);
    e.SetParaFlags(kParaCentre, true);
    EXPECT_EQ(e.RtfOf(0, e.doc.Size() - 1),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
              "Roman;}}{\\colortbl\\red0\\green0\\blue0 ;\\red255\\green0\\blue0 ;}\r\n"
              "\\pard\\plain\\qc\\f0\\fs20\\b Dear \\'abName\\'bb\\par\r\n"
              "\\ql\\plain\\f1\\fs24\\cf1 Street\\par}");
}

TEST(RtfOut, RunsAndParagraphs) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::string body;  // after the head
    } cases[] = {
        {"runs restated from plain, never turned off",
         {{Fmt("Arial", 10, kStyleBold | kStyleItalic | kStyleUnderline), "A"}, {Fmt("Arial", 10), "b"}},
         "\\ql\\f0\\fs20\\b\\i\\ul A\\plain\\f0\\fs20 b\\par}"},
        {"escaped characters", {{Fmt("Arial", 10), "C:\\{x}\xE9"}}, "\\ql\\f0\\fs20 C:\\\\\\{x\\}\\'e9\\par}"},
        {"an empty paragraph states its format", {{Fmt("Arial", 14), "\r"}}, "\\ql\\f0\\fs28\\par}"},
        {"a text starting with a digit keeps its blank", {{Fmt("Arial", 9), "12"}}, "\\ql\\f0\\fs18 12\\par}"},
    };
    for (const auto& c : cases) {
        Editor e = Typed(c.pieces);
        const int end = c.pieces.back().text.back() == '\r' ? e.doc.Size() - 1 : e.doc.Size() - 1;
        EXPECT_EQ(e.RtfOf(0, end), kHead + c.body) << c.what;
    }
}

TEST(RtfOut, SelectionInACellHasNoTableMarkup) {
    Editor e;
    ASSERT_TRUE(e.CreateTable(1, 1));
    e.InsertText("One\rTwo\r");
    int first = 0, end = 0;
    ASSERT_TRUE(e.doc.CellRange(e.Caret(), first, end));
    const std::string rtf = e.RtfOf(first, end);
    EXPECT_EQ(rtf, kHead + "\\ql\\f0\\fs20 One\\par\r\n\\ql\\plain\\f0\\fs20 Two\\par}");
    // The whole content writes the table.
    const std::string whole = e.WholeRtf();
    EXPECT_NE(whole.find("\\trowd\\cellx"), std::string::npos);
    EXPECT_NE(whole.find("\\intbl"), std::string::npos);
    EXPECT_NE(whole.find("\\cell"), std::string::npos);
    EXPECT_NE(whole.find("\\row"), std::string::npos);
}
