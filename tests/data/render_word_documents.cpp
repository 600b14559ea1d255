// Word 97 documents written by a real word processor: LibreOffice saves RTF tables in the Word
// 97 format (16-bit text, a later writer's longer header), and the reader gives the first
// row's cells as names.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/WordFileFormat.h"
#include "platform/forms/form.h"
#include "tests/data/data_test_support.h"
#include "tests/support/temp_dir.h"

using namespace kelto;
using namespace testsupport;

namespace {

using WordDocumentsRender = WordDocumentTest;

TEST_F(WordDocumentsRender, NamesOfDocumentsLibreOfficeSaves) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is needed: apt-get install libreoffice-writer-nogui";
    }
    struct Case {
        std::string name;
        std::string rtf;
        std::vector<std::string> names;
    } cases[] = {
        {"table",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
         "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl Name\\cell Street\\cell Post Code\\cell\\row\n"
         "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl Ann\\cell Main St\\cell 0150\\cell\\row\n"
         "\\pard After\\par}\n",
         {"Name", "Street", "Post Code"}},
        {"empty cell and accents",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
         "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl Stra\\'dfe\\cell\\cell Ort\\cell\\row\n"
         "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl a\\cell b\\cell c\\cell\\row\n"
         "\\pard\\par}\n",
         {"Stra\xDF"
          "e",
          "", "Ort"}},
    };
    TempDir dir;
    std::string files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        WriteHostFile(dir.file("doc" + std::to_string(i) + ".rtf"), cases[i].rtf);
        files += " '" + dir.file("doc" + std::to_string(i) + ".rtf") + "'";
    }
    std::string convert = "cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" + dir.path() +
                          "/profile --headless --convert-to doc --outdir '" + dir.path() + "'" + files +
                          " >/dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string doc = ReadHostFile(dir.file("doc" + std::to_string(i) + ".doc"));
        ASSERT_FALSE(doc.empty());
        std::vector<std::string> names;
        EXPECT_EQ(ReadNames(PutFile("saved.doc", doc), names), 0);
        EXPECT_EQ(names, cases[i].names);
    }
}

}  // namespace
