// The label editor's text through the document builder into a document that a real word
// processor (LibreOffice) renders: every label shows the typed lines inside its text area, the
// centred line about the area's middle and the right-aligned line at its right edge.
#include <gtest/gtest.h>

#include "engine/Products.h"
#include "engine/builder/RTF.h"
#include "tests/design/design_test_support.h"
#include "tests/design/rendered_words.h"

using namespace kelto;
using testsupport::DesignTest;

using rendertest::RenderedWord;

TEST_F(DesignTest, TheLabelEditorsTextRendersInEveryLabel) {
    // The test needs both external programs, so it is skipped rather than failed when either one
    // is missing.
    if (!rendertest::HaveRenderTools()) GTEST_SKIP() << "LibreOffice (soffice) and pdftotext are needed";
    ComputeCenterOffset();
    auto& f = Form();
    f.TER[1].SetFocus();
    // Right alignment and red are applied with the caret on "Beta". Up, Home and Shift+End then
    // select the whole "Alpha" line before Bold and CenterAlign, so only Alpha is centred and
    // bold.
    forms::UserType("Alpha{Enter}Beta");
    auto& b = f.ActiveBar1;
    b.UserClickTool("RightAlign");
    b.UserClickTool("ltRed");
    forms::UserType("{Up}{Home}+{End}");
    b.UserClickTool("Bold");
    b.UserClickTool("CenterAlign");
    const std::string rtf = GetLabelRtf(Ed());

    std::string texts;
    // Each label gets the same RTF followed by one NUL separator. For a layout 3 across and 10
    // down, that makes 30 copies.
    for (int i = 0; i < gLayout.Across * gLayout.Down; ++i) texts += rtf + std::string(1, '\0');
    gWizPath = 2;
    const std::string doc = RTF_MakeLabel(gLayout, "", texts, "", "0", false);

    std::vector<RenderedWord> words;
    ASSERT_TRUE(rendertest::RenderWords(doc, words));

    const LabelLayout& l = gLayout;
    constexpr double t = 0.05;
    int alphas = 0, betas = 0;
    for (const RenderedWord& w : words) {
        // The label column and row come from the word's top-left corner. For example, with
        // LeftMargin 0.25 and HorzPitch 2.75, a word at xMin 3.1 gives c = int(2.85 / 2.75) = 1.
        const int c = static_cast<int>((w.xMin - l.LeftMargin) / l.HorzPitch);
        const int r = static_cast<int>((w.yMin - l.TopMargin) / l.VertPitch);
        // The text area is the label cell less its four inner margins.
        const double left = l.LeftMargin + c * l.HorzPitch + l.InnerLeft;
        const double right = l.LeftMargin + c * l.HorzPitch + l.LabelWidth - l.InnerRight;
        const double top = l.TopMargin + r * l.VertPitch + l.InnerTop;
        const double bottom = l.TopMargin + r * l.VertPitch + l.LabelHeight - l.InnerBottom;
        SCOPED_TRACE(w.text + " at " + std::to_string(w.xMin) + ", " + std::to_string(w.yMin));
        EXPECT_GE(w.xMin, left - t);
        EXPECT_LE(w.xMax, right + t);
        EXPECT_GE(w.yMin, top - t);
        EXPECT_LE(w.yMax, bottom + t);
        if (w.text == "Alpha") {
            ++alphas;
            EXPECT_NEAR((w.xMin + w.xMax) / 2, (left + right) / 2, t);
            // Alpha is the first line, so its top should sit at the area's top. The looser 0.1"
            // tolerance leaves room for the line's leading.
            EXPECT_NEAR(w.yMin, top, 0.1);
        } else if (w.text == "Beta") {
            ++betas;
            EXPECT_NEAR(w.xMax, right, t);
        }
    }
    // The counts must equal the number of labels, so every label shows each line once and no extra
    // copies appear.
    EXPECT_EQ(alphas, l.Across * l.Down);
    EXPECT_EQ(betas, l.Across * l.Down);
}
