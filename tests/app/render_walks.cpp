// The documents of the walks to Finish, rendered by LibreOffice: on the one page of each, every
// label of the sheet holds each line of the label text once, starting at the label's left text
// edge (pdftotext -bbox), and the return address where the product has one; the sheet is shifted
// by the printer feed where the walk chose it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "engine/PageState.h"
#include "engine/Products.h"
#include "tests/app/walk_support.h"

using namespace kelto;

namespace {

constexpr double kTolerance = 0.03;  // inches

bool HaveTool(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Word {
    int page;
    std::string text;
    double left, top, right, bottom;  // inches from the page's top left corner
};

// The words of the rendered document with their boxes.
std::vector<Word> RenderWords(const std::string& rtfHostPath, const std::string& outFolder) {
    // A profile of its own, so that conversions running at the same time do not meet.
    const std::string convert = "cd '" + outFolder + "' && soffice -env:UserInstallation=file://" +
                                outFolder + "/office-profile --headless --convert-to pdf --outdir '" +
                                outFolder + "' '" + rtfHostPath + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(convert.c_str()), 0);
    const std::string pdf = outFolder + "/" + std::filesystem::path(rtfHostPath).stem().string() + ".pdf";
    const std::string bbox = outFolder + "/words.html";
    EXPECT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + bbox + "'").c_str()), 0);
    const std::regex wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::istringstream in(testsupport::ReadHostFile(bbox));
    std::vector<Word> words;
    int page = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, wordRe))
            words.push_back({page, m[5], std::stod(m[1]) / 72, std::stod(m[2]) / 72, std::stod(m[3]) / 72,
                             std::stod(m[4]) / 72});
    }
    return words;
}

class RenderWalks : public walktest::WalkTest, public testing::WithParamInterface<walktest::WalkCase> {};

TEST_P(RenderWalks, EveryLabelHoldsItsTextInsideIt) {
    if (!HaveTool("soffice") || !HaveTool("pdftotext"))
        GTEST_SKIP() << "LibreOffice and pdftotext are needed";
    Walk(GetParam().script);
    const std::vector<std::string> kept = KeptDocuments();
    ASSERT_EQ(kept.size(), 1u);
    const std::vector<Word> words = RenderWords(kept[0], prefix());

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
        for (const Word& w : words) {
            if (w.text != text) continue;
            ++found;
            EXPECT_EQ(w.page, 1);
            const int c = static_cast<int>((w.left - dx - l.LeftMargin) / l.HorzPitch);
            const int r = static_cast<int>((w.top - l.TopMargin) / l.VertPitch);
            const double left = dx + l.LeftMargin + c * l.HorzPitch, top = l.TopMargin + r * l.VertPitch;
            const bool inside = c >= 0 && c < l.Across && r >= 0 && r < l.Down &&
                                std::abs(w.left - (left + l.InnerLeft)) <= kTolerance &&
                                w.right <= left + l.LabelWidth + kTolerance && w.top >= top - kTolerance &&
                                w.bottom <= top + l.LabelHeight + kTolerance;
            EXPECT_TRUE(inside) << text << " at " << w.left << ", " << w.top << " to " << w.right << ", "
                                << w.bottom << " starts no line of a label";
            if (inside) ++inLabel[static_cast<std::size_t>(r * l.Across + c)];
        }
        EXPECT_EQ(found, l.Across * l.Down);
        for (std::size_t k = 0; k < inLabel.size(); ++k) EXPECT_EQ(inLabel[k], 1) << "label " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(ToFinish, RenderWalks, testing::ValuesIn(walktest::WalksToFinish()),
                         [](const auto& info) { return walktest::CaseName(info.param); });

}  // namespace
