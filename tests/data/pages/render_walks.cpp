// The label documents of the address-data roads carried on to Finish, rendered by LibreOffice:
// every record's values stand once in the document, all in one label of the sheet, each record
// in a label of its own, and no word of the document leaves its label; the lines of a Word
// document's cells stay lines of the label.
#include <gtest/gtest.h>

#include <set>

#include "engine/PageState.h"
#include "engine/Products.h"
#include "tests/data/pages/walks_support.h"
#include "tests/design/rendered_words.h"

using namespace kelto;
using namespace datawalks;

namespace {

constexpr double kTolerance = 0.03;  // inches

struct RenderCase {
    const char* walk;
    const Rows* rows;      // the records merged, field names first
    const char* listName;  // the new list the walk makes in the documents folder, if any
};

class RenderDataWalks : public DataWalkTest, public testing::WithParamInterface<RenderCase> {};
using RenderWordLines = DataWalkTest;

// The label of the sheet (row by row from 0) that holds the word whole; -1 for none.
int LabelHolding(const rendertest::RenderedWord& w) {
    const LabelLayout& l = gLayout;
    const double dx = gLandscape ? 0 : gFeedOffset;
    const int c = static_cast<int>((w.xMin - dx - l.LeftMargin + kTolerance) / l.HorzPitch);
    const int r = static_cast<int>((w.yMin - l.TopMargin + kTolerance) / l.VertPitch);
    if (c < 0 || c >= l.Across || r < 0 || r >= l.Down) return -1;
    const double left = dx + l.LeftMargin + c * l.HorzPitch, top = l.TopMargin + r * l.VertPitch;
    const bool inside = w.xMin >= left - kTolerance && w.xMax <= left + l.LabelWidth + kTolerance &&
                        w.yMin >= top - kTolerance && w.yMax <= top + l.LabelHeight + kTolerance;
    return inside ? r * l.Across + c : -1;
}

TEST_P(RenderDataWalks, EveryRecordIsInsideALabelOfItsOwn) {
    if (!rendertest::HaveRenderTools()) GTEST_SKIP() << "LibreOffice and pdftotext are needed";
    Walk(GetParam().walk);
    std::vector<rendertest::RenderedWord> words;
    ASSERT_TRUE(rendertest::RenderWords(MergedDocument(GetParam().listName), words));
    for (const rendertest::RenderedWord& w : words) {
        EXPECT_EQ(w.page, 1) << w.text;
        EXPECT_GE(LabelHolding(w), 0) << w.text << " at " << w.xMin << ", " << w.yMin << " to " << w.xMax
                                      << ", " << w.yMax << " is in no label";
    }
    const Rows& rows = *GetParam().rows;
    std::set<int> labels;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::set<int> recordLabels;
        for (const std::string& value : rows[r]) {
            int found = 0;
            for (const rendertest::RenderedWord& w : words) {
                // A value may have the layout's punctuation after it ("Oslo,").
                if (w.text.compare(0, value.size(), value) != 0 || w.text.size() > value.size() + 1) continue;
                ++found;
                recordLabels.insert(LabelHolding(w));
            }
            EXPECT_EQ(found, 1) << value;
        }
        EXPECT_EQ(recordLabels.size(), 1u) << "record " << r << " is split over labels";
        if (!recordLabels.empty()) labels.insert(*recordLabels.begin());
    }
    EXPECT_EQ(labels.size(), rows.size() - 1) << "two records share a label";
}

// A Word document whose cells hold two lines each: every record's label shows its name and its
// two address lines each on a line of its own, one under the other, from the label's left text
// edge.
TEST_F(RenderWordLines, LinesInsideWordCellsAreLinesOfTheLabel) {
    if (!rendertest::HaveRenderTools()) GTEST_SKIP() << "LibreOffice and pdftotext are needed";
    Walk("word_lines.txt");
    std::vector<rendertest::RenderedWord> words;
    ASSERT_TRUE(rendertest::RenderWords(MergedDocument(), words));
    const LabelLayout& l = gLayout;
    const double dx = gLandscape ? 0 : gFeedOffset;
    // The first word of each line of the two records.
    const std::vector<std::vector<std::string>> lineStarts = {{"Ann", "6649", "New"},
                                                              {"Bob", "12", "Akron,"}};
    std::set<int> labels;
    for (const auto& starts : lineStarts) {
        SCOPED_TRACE(starts[0]);
        int label = -2;
        double lastTop = -1;
        for (const std::string& start : starts) {
            const rendertest::RenderedWord* found = nullptr;
            for (const rendertest::RenderedWord& w : words) {
                if (w.text != start) continue;
                EXPECT_EQ(found, nullptr) << start << " stands twice";
                found = &w;
            }
            ASSERT_NE(found, nullptr) << start << " starts no word";
            const int at = LabelHolding(*found);
            ASSERT_GE(at, 0) << start << " is in no label";
            if (label == -2) label = at;
            EXPECT_EQ(at, label) << start << " is in another label";
            const double left = dx + l.LeftMargin + (at % l.Across) * l.HorzPitch + l.InnerLeft;
            EXPECT_NEAR(found->xMin, left, kTolerance) << start << " starts no line";
            EXPECT_GT(found->yMin, lastTop + 0.05) << start << " is not on a line below";
            lastTop = found->yMin;
        }
        labels.insert(label);
    }
    EXPECT_EQ(labels.size(), 2u) << "the records share a label";
}

INSTANTIATE_TEST_SUITE_P(ToFinish, RenderDataWalks,
                         testing::Values(RenderCase{"comma_file.txt", &kCommaRows, ""},
                                         RenderCase{"recent_list.txt", &kEditedRecentRows, ""},
                                         RenderCase{"new_list.txt", &kNewListRows, "Friends.doc"},
                                         RenderCase{"access_table.txt", &kAccessRows, ""},
                                         RenderCase{"word_document.txt", &kTableRows, ""}),
                         [](const auto& info) {
                             const std::string name = info.param.walk;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
