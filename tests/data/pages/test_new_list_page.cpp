// The new-list page: the typed name, the checks of ValidateFilename, and the list it makes.
#include <gtest/gtest.h>

#include "data/RTF_Data.h"
#include "data/pages/AddressBook.h"
#include "data/pages/DataPages.h"
#include "data/pages/frm08.h"
#include "engine/MRU_Routines.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/files.h"
#include "tests/data/pages/datapages_test_support.h"
#include "tests/pages/pages_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

using namespace kelto;

namespace {

const std::string kDocs = "C:\\My Documents\\";

class NewListPageTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        InstallAddressDataPages();
        WriteProducts({pagestest::Product("KP-1030", "Address labels")});
        testsupport::WriteMachineFile(kDocs + "old.doc", datapagestest::ListText({{"Name"}, {"Smith"}}));
        testsupport::WriteMachineFile(kDocs + "sub\\keep.txt", "");
        testsupport::WriteMachineFile(kDocs + "empty\\keep.txt", "");
        rt::Kill(kDocs + "empty\\keep.txt");
        for (const char* name : {"SLNENG.doc", "SADUSENG.doc"}) {
            testsupport::WriteMachineFile(
                pagestest::kProgramFolder + "\\" + name,
                testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/data/" + name));
        }
    }
    static std::string ToNewListPage() {
        return "click frm01.cmdNext\nclick frm02.cmdNext\nclick frm03.opt(1)\nclick frm03.cmdNext\n"
               "expect page frm08\n";
    }
};

TEST_F(NewListPageTest, TheTypedNameBecomesAPathInTheDocumentsFolder) {
    gDocFolder = kDocs;
    struct Case {
        const char* typed;
        std::string path;
    };
    const Case cases[] = {
        {"friends", kDocs + "friends.doc"},
        {"Friends.DOC", kDocs + "Friends.DOC"},
        {"list.txt", kDocs + "list.txt.doc"},
        {"sub\\x", kDocs + "sub\\x.doc"},  // not in the current folder
        {"\\top", "C:\\top.doc"},
        {"D:\\lists\\a", "D:\\lists\\a.doc"},
        {"\\\\server\\share\\a.doc", "\\\\server\\share\\a.doc"},
    };
    for (const Case& c : cases) EXPECT_EQ(NewListPath(c.typed), c.path) << c.typed;
}

TEST_F(NewListPageTest, ValidateFilenameRefusesWhatCannotBeTheList) {
    ASSERT_TRUE(Start());
    frm08& page = NewListPage();
    struct Case {
        std::string file;
        int answer;           // to the question about an existing file; 0 none
        const char* message;  // what the refusal says; "" for none
        bool valid;
    };
    const std::string longName(256, 'n');
    const Case cases[] = {
        {kDocs + "new.doc", 0, "", true},
        {kDocs + ".doc", 0, "cannot be used as a file name", false},
        {kDocs + "a?b.doc", 0, "cannot be used as a file name", false},
        {kDocs + "a|b.doc", 0, "cannot be used as a file name", false},
        {kDocs + longName + ".doc", 0, "at most 255 characters", false},
        {kDocs + "old.doc", forms::vbOK, "", true},
        {kDocs + "old.doc", forms::vbCancel, "", false},
        {kDocs + "missing\\new.doc", 0, "This folder does not exist", false},
        {kDocs + "empty\\new.doc", 0, "", true},
        {kDocs + "sub\\new.doc", 0, "", true},
    };
    for (const Case& c : cases) {
        op::ClearHistory();
        if (c.answer != 0) op::QueueMsgBoxAnswer(c.answer, "already exists");
        if (*c.message) op::QueueMsgBoxAnswer(forms::vbOK, c.message);
        EXPECT_EQ(page.ValidateFilename(c.file), c.valid) << c.file;
        EXPECT_EQ(op::PendingAnswers(), 0u) << c.file;
    }
}

TEST_F(NewListPageTest, AShortNameVolumeTakesOnlyShortNameCharacters) {
    ASSERT_TRUE(Start());
    frm08& page = NewListPage();
    struct Case {
        int limit;
        char typed;
        bool passes;
    };
    const Case cases[] = {
        {12, 'a', true},  {12, '_', true},  {12, '~', true},   {12, ' ', false},  {12, '+', false},
        {255, ' ', true}, {255, '+', true}, {255, '?', false}, {255, '"', false}, {255, '/', false},
    };
    for (const Case& c : cases) {
        page.VolumeLimit = c.limit;
        int key = static_cast<unsigned char>(c.typed);
        const int beeps = forms::BeepCount();
        page.txtFile_KeyPress(key);
        EXPECT_EQ(key != 0, c.passes) << c.limit << " '" << c.typed << "'";
        EXPECT_EQ(forms::BeepCount() - beeps, c.passes ? 0 : 1);
    }
}

// A new list is made from the blank template, becomes the data file and the newest recent
// entry, and the editor comes up; an existing list is taken as it is.
TEST_F(NewListPageTest, NextMakesTheListAndOpensTheEditor) {
    WriteProgramSetting("Data File", (kDocs + "old.doc").c_str());
    WriteProgramSetting("Merge Fields", "Name");
    Walk(ToNewListPage() +
         "expect disabled frm08.cmdNext\ntype frm08.txtFile \"friends\"\nclick frm08.cmdNext\n"
         "expect page frm16\n");
    const std::string path = gDocFolder + "friends.doc";
    EXPECT_EQ(gNewListFile, path);
    EXPECT_EQ(gDataFile, path);
    EXPECT_TRUE(rtfIsTable(path));
    EXPECT_EQ(ReadProgramSetting("Data File"), path);
    EXPECT_EQ(ReadProgramSetting("Merge Fields"), "");
    EXPECT_EQ(MRUFind(path), MRUOrder().substr(0, 1));
}

TEST_F(NewListPageTest, BackKeepsTheTypedText) {
    Walk(ToNewListPage() +
         "type frm08.txtFile \"my list\"\nclick frm08.cmdBack\nexpect page frm03\n"
         "click frm03.cmdNext\nexpect text frm08.txtFile \"my list\"\n");
}

}  // namespace
