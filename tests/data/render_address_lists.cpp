// Address lists saved again by a real word processor: LibreOffice opens a list the wizard wrote
// and saves it as RTF in its own layout (each "\cell" ended by the next word, rows at the
// document's level, characters as "\uN" with a code-page fallback). The wizard reads it back
// whole, saves it again so that LibreOffice still opens it, and reads that back whole too.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/RTF_Data.h"
#include "tests/data/data_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

using namespace kelto;
using namespace testsupport;

namespace {

using AddressListsRender = AddressListTest;

// LibreOffice saves the host file `from` as RTF into the folder `to`; false when it fails.
bool ResaveAsRtf(const TempDir& dir, const std::string& from, const std::string& to) {
    const std::string convert = "cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" +
                                dir.path() + "/profile --headless --convert-to rtf --outdir '" + to + "' '" +
                                from + "' >/dev/null 2>&1";
    return std::system(convert.c_str()) == 0;
}

TEST_F(AddressListsRender, AListLibreOfficeSavedAgainReadsBackWhole) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is needed: apt-get install libreoffice-writer-nogui";
    }
    // A list the wizard writes: the installed blank list with records added and saved.
    const std::string list =
        PutFile("people.rtf", ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/data/SADUSENG.doc"));
    ASSERT_TRUE(Load(list));
    const Records records = {
        {"Mr.", "J\xfcrgen", "M\xfcller", "",
         "B\xe4"
         "ckerei {M\xfcller}",
         "Lindenstra\xdf"
         "e 7",
         "", "D\xfcsseldorf", "", "40210", "Germany", "555\\1"},
        {"", "Ann", "Lee", "Chief", "", "Flat 3\r\n9 High Rd", "", "Leeds", "", "LS1", "UK", "\x80 5"},
        {"", "", "", "", "", "", "", "", "", "", "", ""},
        {"Dr.", "Bob", "Day", "", "Acme\tInc", "1 Loop", "Ste 5", "Austin", "TX", "73301", "USA", "555-0100"},
    };
    for (const Fields& r : records) dbRecAdd(store, rtfRows(), r);
    Save(list);
    ASSERT_TRUE(Load(list));
    const Records written = All();
    ASSERT_EQ(written.size(), records.size() + 1);

    TempDir dir;
    WriteHostFile(dir.file("people.rtf"), ReadMachineFile(list));
    ASSERT_TRUE(ResaveAsRtf(dir, dir.file("people.rtf"), dir.file("again")));
    const std::string resaved = ReadHostFile(dir.file("again/people.rtf"));
    ASSERT_FALSE(resaved.empty());
    ASSERT_EQ(resaved.find("\\cell "), std::string::npos) << "LibreOffice's layout has changed";

    const std::string back = PutFile("resaved.rtf", resaved);
    EXPECT_TRUE(rtfIsTable(back));
    ASSERT_TRUE(Load(back));
    EXPECT_EQ(All(), written);

    // Saved by the wizard in LibreOffice's layout, the list still opens in LibreOffice and
    // comes back the same.
    Save(back);
    WriteHostFile(dir.file("wizard.rtf"), ReadMachineFile(back));
    ASSERT_TRUE(ResaveAsRtf(dir, dir.file("wizard.rtf"), dir.file("third")));
    ASSERT_TRUE(Load(PutFile("third.rtf", ReadHostFile(dir.file("third/wizard.rtf")))));
    EXPECT_EQ(All(), written);
}

}  // namespace
