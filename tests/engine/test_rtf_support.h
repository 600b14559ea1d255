// Helpers of the product and document-builder tests.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "engine/Products.h"
#include "engine/frmMain.h"
#include "platform/system/app.h"
#include "platform/system/langlib.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/test_machine.h"

namespace rtftest {

// The texts the builder and the product file use, some with characters RTF must escape.
inline std::map<std::uint32_t, std::string> BuilderTexts() {
    return {
        {1010,
         "Label {Text}\\ Gr\xFC\xDF"
         "e"},
        {1340, "How to print {tabs}"},
        {1341, "One title a page."},
        {1342, "Cut \\ slide \xE9."},
        {1611, "Missing: "},
        {1612, " (install again)"},
        {1618, "Bad product file: "},
    };
}

// A language library in the program folder C:\Kelto\, loaded as the program loads it.
inline void LoadTexts(const std::map<std::uint32_t, std::string>& texts = BuilderTexts()) {
    testsupport::LoadLanguageTexts(texts, "C:\\Kelto");
}

// A layout from its main values (inches), everything else as a product of ours would have it.
inline kelto::LabelLayout Layout(float sheetW, float sheetH, float left, float top, float labelW,
                                 float labelH, float pitchH, float pitchV, int across, int down,
                                 float inner = 0.1f) {
    kelto::LabelLayout l;
    l.Code = kelto::FixedText("KP-TEST", kelto::kCodeWidth);
    l.Name = kelto::FixedText("Test labels", kelto::kNameWidth);
    l.SheetWidth = sheetW;
    l.SheetHeight = sheetH;
    l.LeftMargin = left;
    l.TopMargin = top;
    l.LabelWidth = labelW;
    l.LabelHeight = labelH;
    l.HorzPitch = pitchH;
    l.VertPitch = pitchV;
    l.Across = static_cast<std::int16_t>(across);
    l.Down = static_cast<std::int16_t>(down);
    l.InnerLeft = l.InnerRight = l.InnerTop = l.InnerBottom = inner;
    l.FontName = kelto::FixedText("Arial", kelto::kFontNameWidth);
    l.FontSize = 10;
    l.DefaultPath = 2;
    return l;
}

// A label text as the editor writes it (a blank after "\\pard" when the text starts with a
// letter or digit).
inline std::string EditorText(const std::string& paragraphs) {
    bool bare = !paragraphs.empty() && std::isalnum(static_cast<unsigned char>(paragraphs[0]));
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
           "{\\colortbl\\red0\\green0\\blue0 ;\\red255\\green0\\blue0 ;}\r\n\\pard" +
           std::string(bare ? " " : "") + paragraphs + "}";
}

}  // namespace rtftest
