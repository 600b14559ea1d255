// The documents of the address-merging walks rendered by LibreOffice: every word of a label
// lies inside that label at its sheet place, and no word of the document stands outside the
// labels that hold it.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Products.h"
#include "tests/design/mergewalks_support.h"
#include "tests/design/rendered_words.h"

using namespace mergewalks;
using rendertest::CellRect;
using rendertest::Inside;
using rendertest::RenderedWord;

namespace {

// Each line is split at whitespace, so "12 Oak St" gives "12", "Oak" and "St"; both checks below
// match rendered words one piece at a time, which is why a label's words need not keep their line
// together.
std::vector<std::string> Words(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string w; in >> w;) words.push_back(w);
    }
    return words;
}

// The parameter is a walk file name; SetUp skips before the base SetUp runs when the render tools
// are missing, so no machine is prepared for a test that cannot render.
class MergeWalksRender : public MergeWalkTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (!rendertest::HaveRenderTools()) GTEST_SKIP() << "LibreOffice (soffice) and pdftotext are needed";
        MergeWalkTest::SetUp();
    }
};

TEST_P(MergeWalksRender, EveryLabelsTextLiesInsideItsLabel) {
    WalkFile(GetParam());
    const std::string doc = Document();
    const std::vector<MergedLabel> labels = MergedLabels(doc);
    // An empty label list would pass both loops below without checking anything, so it fails here
    // first.
    ASSERT_FALSE(labels.empty());
    std::vector<RenderedWord> rendered;
    ASSERT_TRUE(rendertest::RenderWords(doc, rendered));
    // The records fill the first labels of the sheet, one each.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (const std::string& word : Words(labels[i].lines)) {
            SCOPED_TRACE("label " + std::to_string(i + 1) + ": " + word);
            // A word counts as found only on page 1 and inside the sheet cell of its label; the
            // label index i starts at 0, so it is turned into cell number i + 1.
            const bool found = std::any_of(rendered.begin(), rendered.end(), [&](const RenderedWord& w) {
                return w.page == 1 && w.text == word &&
                       Inside(w, CellRect(kelto::gLayout, static_cast<int>(i) + 1));
            });
            EXPECT_TRUE(found);
        }
    }
    // The reverse check: every rendered word must belong to some label and lie in that label's
    // cell, so a word on a later page, or a label's word drawn in a neighbour's cell, fails with
    // its text and position.
    for (const RenderedWord& w : rendered) {
        bool placed = false;
        for (std::size_t i = 0; i < labels.size() && !placed; ++i) {
            const std::vector<std::string> words = Words(labels[i].lines);
            placed = w.page == 1 && std::find(words.begin(), words.end(), w.text) != words.end() &&
                     Inside(w, CellRect(kelto::gLayout, static_cast<int>(i) + 1));
        }
        EXPECT_TRUE(placed) << "\"" << w.text << "\" on page " << w.page << " at (" << w.xMin << ", "
                            << w.yMin << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, MergeWalksRender,
                         testing::Values("merge_csv.txt", "merge_list_yes.txt", "merge_list_no.txt",
                                         "merge_new_list.txt"),
                         [](const auto& info) {
                             // The test name is the file name up to its first dot, so
                             // "merge_csv.txt" becomes "merge_csv".
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
