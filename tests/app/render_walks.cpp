// The documents of the walks to Finish, rendered by LibreOffice: on the one page of each, every
// label of the sheet holds each line of the label text once, starting at the label's left text
// edge (pdftotext -bbox), and the return address where the product has one; the sheet is shifted
// by the printer feed where the walk chose it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/PageState.h"
#include "engine/Products.h"
#include "tests/app/walk_support.h"
#include "tests/design/rendered_words.h"
#include "tests/support/temp_dir.h"

using namespace kelto;

namespace {

constexpr double kTolerance = 0.03;  // inches

class RenderWalks : public walktest::WalkTest, public testing::WithParamInterface<walktest::WalkCase> {};

TEST_P(RenderWalks, EveryLabelHoldsItsTextInsideIt) {
    if (!rendertest::HaveRenderTools()) GTEST_SKIP() << "LibreOffice and pdftotext are needed";
    Walk(GetParam().script);
    const std::vector<std::string> kept = KeptDocuments();
    ASSERT_EQ(kept.size(), 1u);
    std::vector<rendertest::RenderedWord> words;
    ASSERT_TRUE(rendertest::RenderWords(testsupport::ReadHostFile(kept[0]), words));

    const LabelLayout& l = gLayout;
    const double dx = gLandscape ? 0 : gFeedOffset;
    if (GetParam().product == std::string("KP-3400")) {
        EXPECT_GT(dx, 1.0) << "the card is fed in the middle";
    }
    std::vector<std::string> lineStarts = walktest::kLineStarts;
    if (gRALabel) lineStarts.push_back("Ann");
    for (const std::string& text : lineStarts) {
        SCOPED_TRACE(text);
        std::vector<int> inLabel(static_cast<std::size_t>(l.Across * l.Down), 0);
        int found = 0;
        for (const rendertest::RenderedWord& w : words) {
            if (w.text != text) continue;
            ++found;
            EXPECT_EQ(w.page, 1);
            const int c = static_cast<int>((w.xMin - dx - l.LeftMargin) / l.HorzPitch);
            const int r = static_cast<int>((w.yMin - l.TopMargin) / l.VertPitch);
            const double left = dx + l.LeftMargin + c * l.HorzPitch, top = l.TopMargin + r * l.VertPitch;
            const bool inside = c >= 0 && c < l.Across && r >= 0 && r < l.Down &&
                                std::abs(w.xMin - (left + l.InnerLeft)) <= kTolerance &&
                                w.xMax <= left + l.LabelWidth + kTolerance && w.yMin >= top - kTolerance &&
                                w.yMax <= top + l.LabelHeight + kTolerance;
            EXPECT_TRUE(inside) << text << " at " << w.xMin << ", " << w.yMin << " to " << w.xMax << ", "
                                << w.yMax << " starts no line of a label";
            if (inside) ++inLabel[static_cast<std::size_t>(r * l.Across + c)];
        }
        EXPECT_EQ(found, l.Across * l.Down);
        for (std::size_t k = 0; k < inLabel.size(); ++k) EXPECT_EQ(inLabel[k], 1) << "label " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(ToFinish, RenderWalks, testing::ValuesIn(walktest::WalksToFinish()),
                         [](const auto& info) { return walktest::CaseName(info.param); });

}  // namespace
