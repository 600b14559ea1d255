// The documents of the walks to Finish rendered by LibreOffice: every typed text lies inside
// its own label at its sheet place (each tab title inside its tab), as many times as the
// labels that hold it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "design/DesignPages.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "tests/design/many_pages_support.h"
#include "tests/design/rendered_words.h"

using namespace kelto;
using rendertest::CellRect;
using rendertest::Inside;
using rendertest::RenderedWord;

namespace {

// The page of sheet cell n: tab titles stand one a page (in landscape the rightmost first),
// everything else on the first page.
int PageOf(int n) {
    if (!gTabMode) return 1;
    return gLandscape ? gLayout.Across + 1 - n : n;
}

class WalksRender : public manytest::WalkTest {
protected:
    // Each word of the document in exactly the cells named for it, once each, on the cell's page.
    void ExpectPlaces(const std::string& doc, const std::map<std::string, std::vector<int>>& cells) {
        std::vector<RenderedWord> words;
        ASSERT_TRUE(rendertest::RenderWords(doc, words));
        for (const auto& [text, wanted] : cells) {
            SCOPED_TRACE(text);
            std::vector<int> found;
            for (const RenderedWord& w : words) {
                if (w.text != text) continue;
                int cell = 0;
                for (int n : wanted)
                    if (Inside(w, CellRect(gLayout, n)) && w.page == PageOf(n)) cell = n;
                EXPECT_NE(cell, 0) << "page " << w.page << " at (" << w.xMin << ", " << w.yMin << ")-("
                                   << w.xMax << ", " << w.yMax << ")";
                found.push_back(cell);
            }
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, wanted);
        }
    }

    void SetUp() override {
        if (!rendertest::HaveRenderTools()) GTEST_SKIP() << "LibreOffice (soffice) and pdftotext are needed";
        WalkTest::SetUp();
    }
};

TEST_F(WalksRender, ManyDifferentLabelsOnFileFolderLabels) {
    const std::string doc = WalkFile("folder_labels.txt");
    ExpectPlaces(doc, {{"Alpha", {1}}, {"Bravo", {2}}, {"Charlie", {5}}, {"Delta", {12}}});
}

TEST_F(WalksRender, ManyDifferentLabelsWithReturnAddresses) {
    const std::string doc = WalkFile("return_address.txt", "Ann Smith");
    ExpectPlaces(doc, {{"Ann", {1, 2}}, {"Smith", {1}}, {"Jones", {2}}, {"Oscar", {1}}, {"Papa", {2}}});
}

TEST_F(WalksRender, ManyDifferentLabelsPrintedTwice) {
    const std::string doc = WalkFile("twice.txt");
    ExpectPlaces(doc, {{"Quebec", {1, 2}}, {"Sierra", {5, 6}}, {"Romeo", {11, 12}}});
}

TEST_F(WalksRender, ManyDifferentLabelsOnMiniSheets) {
    const std::string doc = WalkFile("mini_sheets.txt");
    ExpectPlaces(doc, {{"Tango", {1}}, {"Victor", {5}}, {"Uniform", {8}}});
}

TEST_F(WalksRender, TabTitlesInBothOrientations) {
    for (const char* file : {"tabs_portrait.txt", "tabs_landscape.txt"}) {
        SCOPED_TRACE(file);
        const std::string doc = WalkFile(file);
        ExpectPlaces(doc, {{"Whiskey", {1}}, {"Xray", {2}}, {"Yankee", {3}}, {"Zulu", {4}}, {"Echo", {5}}});
        if (HasFailure()) return;
        NextRun();
    }
}

TEST_F(WalksRender, SetsPerSheetInBothOrders) {
    const std::string doc = WalkFile("sets_spun.txt");  // two sets, whole sets one after another
    ExpectPlaces(doc, {{"Kilo", {1, 4}}, {"Lima", {2, 5}}, {"Mike", {3, 6}}});
    if (HasFailure()) return;
    NextRun();
    const std::string doc2 = WalkFile("sets_typed.txt");  // three sets, each entry repeated
    ExpectPlaces(doc2, {{"Kilo", {1, 2, 3}}, {"Lima", {4, 5, 6}}, {"Mike", {7, 8, 9}}});
}

}  // namespace
