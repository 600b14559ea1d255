/*
 * Renders an RTF document through LibreOffice to a PDF in a temporary directory, then uses
 * pdftotext -bbox to turn every word into a box in inches. RenderWords drives both external
 * programs and hands the resulting markup to ReadWords, which parses it. CellRect and Inside let
 * tests test each word against the label cell it should land in. Tests call HaveRenderTools first
 * and skip when it is false, because RenderWords reports a missing or failing tool as a test
 * failure.
 */
#include "tests/design/rendered_words.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace rendertest {

namespace {

bool HaveTool(const char* tool) {
    // "command -v" exits with zero only when the shell finds the program; its output is discarded.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

Rect CellRect(const kelto::LabelLayout& l, int n) {
    const int perGrid = l.Across * l.Down;
    // For example, with 3 across and 10 down, perGrid is 30. Cell 5 gives grid 0 and k 4, which is
    // column 1, row 1. Cell 31 gives grid 1 and k 0, the first cell again but half a sheet lower.
    const int grid = (n - 1) / perGrid, k = (n - 1) % perGrid;
    const double left = l.LeftMargin + (k % l.Across) * l.HorzPitch;
    const double top = l.TopMargin + (k / l.Across) * l.VertPitch + grid * l.SheetHeight / 2;
    return {left, top, left + l.LabelWidth, top + l.LabelHeight};
}

bool Inside(const RenderedWord& w, const Rect& r) {
    // This is the same tolerance the label-editor render test uses for its text-area bounds.
    constexpr double kTolerance = 0.05;  // inches
    return w.xMin >= r.left - kTolerance && w.xMax <= r.right + kTolerance && w.yMin >= r.top - kTolerance &&
           w.yMax <= r.bottom + kTolerance;
}

bool HaveRenderTools() { return HaveTool("soffice") && HaveTool("pdftotext"); }

std::vector<RenderedWord> ReadWords(const std::string& bboxHtml) {
    std::vector<RenderedWord> words;
    // The pattern captures four coordinates in points, then the word's text, which may contain no
    // '<'.
    const std::regex wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::istringstream in(bboxHtml);
    std::string line;
    int page = 0;
    while (std::getline(in, line)) {
        // Every line containing "<page " advances the counter, so the first page's words get page
        // 1.
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        // Only the first word match on each line is taken.
        if (std::regex_search(line, m, wordRe))
            words.push_back({page, m[5], std::stod(m[1]) / 72, std::stod(m[2]) / 72, std::stod(m[3]) / 72,
                             std::stod(m[4]) / 72});
    }
    return words;
}

bool RenderWords(const std::string& rtf, std::vector<RenderedWord>& words) {
    testsupport::TempDir dir;
    testsupport::WriteHostFile(dir.file("label.rtf"), rtf);
    // A separate user profile under the temporary directory keeps the conversion independent of
    // any running or configured LibreOffice. The PDF takes the input's base name, label.pdf, in
    // the same directory.
    const std::string convert = "cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" +
                                dir.path() + "/profile --headless --convert-to pdf --outdir '" + dir.path() +
                                "' '" + dir.file("label.rtf") + "' >/dev/null 2>&1";
    // On a failed command, a test failure is added and false is returned, leaving words untouched.
    if (std::system(convert.c_str()) != 0) {
        ADD_FAILURE() << "soffice could not convert the document";
        return false;
    }
    const std::string bbox =
        "pdftotext -bbox '" + dir.file("label.pdf") + "' '" + dir.file("label.html") + "'";
    if (std::system(bbox.c_str()) != 0) {
        ADD_FAILURE() << "pdftotext could not read the PDF";
        return false;
    }
    // The caller's vector is replaced by the parsed words, not appended to.
    words = ReadWords(testsupport::ReadHostFile(dir.file("label.html")));
    return true;
}

}  // namespace rendertest
