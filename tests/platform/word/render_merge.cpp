// Merged documents as LibreOffice shows them: the bars of postal BARCODE fields (each record's
// page holds one row of as many bars as its ZIP and check digit need) and label sheets a page each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/system/clipboard.h"
#include "tests/platform/word/word_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace wordtest;
using testsupport::TempDir;

// The most dark runs any one pixel row of a grey PGM (P5) holds: the bars a bar code row shows.
int MostBarsInARow(const std::string& pgm) {
    std::istringstream in(pgm);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    if (magic != "P5" || pgm.size() < start + static_cast<std::size_t>(width) * height) return -1;
    int most = 0;
    for (int y = 0; y < height; ++y) {
        int runs = 0;
        bool dark = false;
        for (int x = 0; x < width; ++x) {
            const bool d =
                static_cast<unsigned char>(pgm[start + static_cast<std::size_t>(y) * width + x]) < 128;
            if (d && !dark) ++runs;
            dark = d;
        }
        most = std::max(most, runs);
    }
    return most;
}

class MergeRender : public WordTest {
protected:
    // Merges the main document body over the data file (written at C:\Data\data.txt) and
    // has LibreOffice make merged.pdf of the result in dir; then runs then in dir.
    void MergeAndRender(const std::string& data, const std::string& mainBody, const TempDir& dir,
                        const std::string& then) {
        auto app = Start();
        app->Documents().Add();
        testsupport::WriteMachineFile("C:\\Data\\data.txt", data);
        sys::ClipboardClear();
        sys::ClipboardSetText(RtfDoc(mainBody), sys::CF_RTF);
        app->Selection().Paste();
        word::OpenDataSourceArgs args;
        args.Name = "C:\\Data\\data.txt";
        app->ActiveDocument().MailMerge().OpenDataSource(args);
        app->ActiveDocument().MailMerge().Execute();
        testsupport::WriteHostFile(dir.file("merged.rtf"), app->ActiveDocument().Content());
        const std::string convert =
            "cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" + dir.path() +
            "/profile --headless --convert-to pdf merged.rtf >/dev/null 2>&1 && " + then;
        ASSERT_EQ(std::system(convert.c_str()), 0);
    }
};

TEST_F(MergeRender, EveryRecordsPageShowsItsBars) {
    if (std::system("command -v soffice >/dev/null && command -v pdftoppm >/dev/null") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) and poppler-utils (pdftoppm) are needed";
    }
    TempDir dir;
    MergeAndRender("Zip\r\n12345\r\n02134-1234\r\nnone\r\n",
                   "\\sectd {\\field{\\*\\fldinst { BARCODE \"}{\\field{\\*\\fldinst { MERGEFIELD "
                   "Zip }}{\\fldrslt Zip}}\\par \"\\\\u  }}\\par ",
                   dir, "pdftoppm -r 300 -gray merged.pdf page >/dev/null 2>&1");
    if (HasFatalFailure()) return;
    // Frame bars and five a digit: 5 digits and the check digit make 32, 9 digits make 52.
    const int bars[] = {32, 52, 0};
    for (int page = 1; page <= 3; ++page) {
        const std::string pgm = testsupport::ReadHostFile(dir.file("page-" + std::to_string(page) + ".pgm"));
        ASSERT_FALSE(pgm.empty()) << "page " << page;
        EXPECT_EQ(MostBarsInARow(pgm), bars[page - 1]) << "page " << page;
    }
}

// A label sheet merged over more records than it has labels: each sheet on a page of its own,
// although every sheet after a section break begins with its table.
TEST_F(MergeRender, EverySheetOfALabelMergeIsAPageOfItsOwn) {
    if (std::system("command -v soffice >/dev/null && command -v pdftotext >/dev/null") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) and poppler-utils (pdftotext) are needed";
    }
    const std::string name = "{\\field{\\*\\fldinst { MERGEFIELD Name }}{\\fldrslt Name}}";
    const std::string next = "{\\field{\\*\\fldinst { NEXT }}{\\fldrslt }}";
    TempDir dir;
    MergeAndRender("Name\r\nAnnika\r\nBertil\r\nCecilia\r\n",
                   "\\sectd \\trowd \\trrh-1440\\cellx3000\\cellx6000\\pard\\intbl " + name + "\\cell " +
                       next + name + "\\cell \\row \\pard \\par ",
                   dir, "pdftotext -f 1 -l 1 merged.pdf one.txt && pdftotext -f 2 -l 2 merged.pdf two.txt");
    if (HasFatalFailure()) return;
    const std::string one = testsupport::ReadHostFile(dir.file("one.txt"));
    const std::string two = testsupport::ReadHostFile(dir.file("two.txt"));
    EXPECT_NE(one.find("Annika"), std::string::npos) << one;
    EXPECT_NE(one.find("Bertil"), std::string::npos) << one;
    EXPECT_EQ(one.find("Cecilia"), std::string::npos) << one;
    EXPECT_NE(two.find("Cecilia"), std::string::npos) << two;
}

}  // namespace
