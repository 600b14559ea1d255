// The record editor: its commands against the states of the shown record, the list saved when
// the page is left, the find dialog, and a save that fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/RTF_Data.h"
#include "data/pages/AddressBook.h"
#include "data/pages/DataPages.h"
#include "data/pages/frm16.h"
#include "engine/Fields.h"
#include "engine/FontsFromRegistry.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/wz_Kelto.h"
#include "install/installer.h"
#include "pages/WizardPages.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/session.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "platform/word/word.h"
#include "tests/data/pages/datapages_test_support.h"
#include "tests/pages/pages_test_support.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

using namespace kelto;

namespace {

using Rows = std::vector<std::vector<std::string>>;
const std::string kDocs = "C:\\My Documents\\";
const std::string kList = kDocs + "people.rtf";
const Rows kPeople = {{"Name", "Town"}, {"Ann", "Oslo"}, {"Bob", "Rome"}, {"Cy", "Pisa"}};

class RecordEditorTest : public pagestest::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        InstallAddressDataPages();
        WriteProducts({pagestest::Product("KP-1030", "Address labels")});
    }
    // A fresh run on the machine, the list as given, on to the editor through View.
    void ToEditor(const Rows& rows) {
        ResetAddressDataPagesState();
        ResetPagesState();
        forms::ResetFormsState();
        ResetStartupState();
        ResetRtfDataState();
        ResetFieldsState();
        InstallWizardPages();
        InstallAddressDataPages();
        testsupport::WriteMachineFile(kList, datapagestest::ListText(rows));
        Walk(
            "click frm01.cmdNext\nclick frm02.cmdNext\nclick frm03.opt(0)\nclick frm03.cmdNext\n"
            "click frm04.cmdOpen\nfile \"" +
            kList + "\"\nclick frm04.cmdView\nexpect page frm16\n");
    }
    // The editor on a list of 12 fields (F1..F12, one record v1..v12), nine rows in view.
    frm16& TwelveFieldsInTheEditor() {
        std::vector<std::string> names, values;
        for (int i = 1; i <= 12; ++i) {
            names.push_back("F" + std::to_string(i));
            values.push_back("v" + std::to_string(i));
        }
        ToEditor({names, values});
        return RecordEditorPage();
    }
    // The records of the list file as it is now.
    static Rows Saved() { return datapagestest::ListFileRecords(kList); }
};

TEST_F(RecordEditorTest, CommandsAgainstRecordStates) {
    struct Case {
        const char* what;
        std::string steps;  // script lines on the editor, before Back
        Rows saved;
    };
    const Case cases[] = {
        {"new on a changed record stores it and shows the slot after the last",
         "type frm16.txtFld(0) \"2\"\nclick frm16.cmd(0)\nexpect text frm16.txtRec \"4\"\n"
         "type frm16.txtFld(0) \"Dee\"\nclick frm16.cmd(0)\nexpect text frm16.txtRec \"5\"\n",
         {{"Name", "Town"}, {"Ann2", "Oslo"}, {"Bob", "Rome"}, {"Cy", "Pisa"}, {"Dee", ""}}},
        {"update acts on the record shown, not on a number typed without Enter",
         "type frm16.txtFld(1) \"x\"\ntype frm16.txtRec \"{Backspace}0\"\nclick frm16.cmd(2)\n",
         {{"Name", "Town"}, {"Ann", "Oslox"}, {"Bob", "Rome"}, {"Cy", "Pisa"}}},
        {"delete acts on the record shown",
         "type frm16.txtRec \"{Backspace}0\"\nclick frm16.cmd(3)\nanswer Yes\nexpect text frm16.txtFld(0) "
         "\"Bob\"\n",
         {{"Name", "Town"}, {"Bob", "Rome"}, {"Cy", "Pisa"}}},
        {"delete of the last record shows the one before",
         "click frm16.cmdRec(3)\nclick frm16.cmd(3)\nanswer Yes\nexpect text frm16.txtRec \"2\"\n",
         {{"Name", "Town"}, {"Ann", "Oslo"}, {"Bob", "Rome"}}},
        {"delete answered No keeps the record", "click frm16.cmd(3)\nanswer No\n", kPeople},
        {"duplicate of an unchanged record adds a copy at the end",
         "click frm16.cmdRec(2)\nclick frm16.cmd(1)\nexpect text frm16.txtRec \"4\"\n",
         {{"Name", "Town"}, {"Ann", "Oslo"}, {"Bob", "Rome"}, {"Cy", "Pisa"}, {"Bob", "Rome"}}},
        {"duplicate of a changed record stores both",
         "type frm16.txtFld(0) \"e\"\ntype frm16.txtRec \"{Backspace}0\"\nclick frm16.cmd(1)\n",
         {{"Name", "Town"}, {"Anne", "Oslo"}, {"Bob", "Rome"}, {"Cy", "Pisa"}, {"Anne", "Oslo"}}},
        {"undo brings the stored values back",
         "type frm16.txtFld(0) \"zz\"\nclick frm16.cmd(4)\nanswer Yes\nexpect text frm16.txtFld(0) \"Ann\"\n",
         kPeople},
        {"navigation stores a changed record; next on the last beeps and stays",
         "type frm16.txtFld(0) \"!\"\nclick frm16.cmdRec(3)\nclick frm16.cmdRec(2)\nexpect text frm16.txtRec "
         "\"3\"\n",
         {{"Name", "Town"}, {"Ann!", "Oslo"}, {"Bob", "Rome"}, {"Cy", "Pisa"}}},
        {"a typed number is clamped to the records",
         "type frm16.txtRec \"{Backspace}99999{Enter}\"\nexpect text frm16.txtFld(0) \"Cy\"\n"
         "type frm16.txtRec \"{Backspace}0{Enter}\"\nexpect text frm16.txtFld(0) \"Ann\"\n",
         kPeople},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToEditor(kPeople);
        Walk(c.steps + "click frm16.cmdBack\nexpect page frm04\n", false);
        EXPECT_EQ(Saved(), c.saved);
    }
}

// A new list opens on an empty slot 1; three records typed are saved on Next; deleting the only
// record leaves slot 1 and Next refuses.
TEST_F(RecordEditorTest, ANewListTakesRecordsAndRefusesToGoOnEmpty) {
    ToEditor({{"Name", "Town"}});
    Walk(
        "expect text frm16.txtRec \"1\"\nexpect disabled frm16.cmd(0)\n"
        "type frm16.txtFld(0) \"Ann\"\nclick frm16.cmd(0)\ntype frm16.txtFld(0) \"Bob\"\nclick frm16.cmd(0)\n"
        "type frm16.txtFld(0) \"Cy\"\nclick frm16.cmdNext\nexpect page frm05\n",
        false);
    EXPECT_EQ(Saved(), (Rows{{"Name", "Town"}, {"Ann", ""}, {"Bob", ""}, {"Cy", ""}}));
    ASSERT_EQ(gFieldCount, 2);
    EXPECT_EQ(gFields[0].Value, "Ann");

    ToEditor({{"Name"}, {"Ann"}});
    Walk(
        "click frm16.cmd(3)\nanswer Yes\nexpect text frm16.txtRec \"1\"\nexpect text frm16.txtFld(0) \"\"\n"
        "click frm16.cmdNext\nexpect message \"holds no addresses\"\nexpect page frm16\n",
        false);
}

TEST_F(RecordEditorTest, FindGoesFromHitToHitThenStartsAgain) {
    ToEditor(kPeople);
    Walk(
        "click frm16.cmd(5)\ntype frmFind.txtFind \"o\"\nclick frmFind.cmdFind\n"
        "expect text frm16.txtFld(0) \"Ann\"\nclick frmFind.cmdFind\nexpect text frm16.txtFld(0) \"Bob\"\n"
        "click frmFind.cmdFind\nexpect message \"\"\nchoose frmFind.cboField \"Town\"\n"
        "type frmFind.txtFind \"{Backspace}PISA\"\nclick frmFind.cmdFind\nexpect text frm16.txtFld(0) "
        "\"Cy\"\n"
        "click frmFind.cmdClose\nexpect page frm16\n",
        false);
}

// With 12 fields nine rows are in view: the scroll bar shows and goes 3 rows down; focusing a
// field below the view scrolls it into the last row, one above the view into the first.
TEST_F(RecordEditorTest, TwelveFieldsScrollToTheFocusedRow) {
    frm16& editor = TwelveFieldsInTheEditor();
    EXPECT_TRUE(editor.VScroll1.Visible());
    EXPECT_EQ(editor.VScroll1.Max(), 3);
    EXPECT_EQ(editor.VScroll1.Value(), 0);
    Walk("type frm16.txtFld(9) \"\"\nexpect focus frm16.txtFld(9)\n", false);
    EXPECT_EQ(editor.VScroll1.Value(), 1);
    EXPECT_EQ(editor.picFlds.Top, -360.0f);
    Walk("type frm16.txtFld(11) \"\"\n", false);
    EXPECT_EQ(editor.VScroll1.Value(), 3);
    Walk("type frm16.txtFld(2) \"\"\n", false);
    EXPECT_EQ(editor.VScroll1.Value(), 2);
}

// Tab and Shift+Tab go from field to field in their order, the frame scrolling along.
TEST_F(RecordEditorTest, TabGoesThroughTheFieldsInOrder) {
    frm16& editor = TwelveFieldsInTheEditor();
    Walk(
        "type frm16.txtFld(0) \"{Tab}\"\nexpect focus frm16.txtFld(1)\n"
        "type \"{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}\"\nexpect focus frm16.txtFld(9)\n",
        false);
    EXPECT_EQ(editor.VScroll1.Value(), 1);
    Walk("type \"{Tab}{Tab}\"\nexpect focus frm16.txtFld(11)\n", false);
    EXPECT_EQ(editor.VScroll1.Value(), 3);
    Walk(
        "type \"+{Tab}+{Tab}+{Tab}+{Tab}+{Tab}+{Tab}+{Tab}+{Tab}+{Tab}+{Tab}+{Tab}\"\n"
        "expect focus frm16.txtFld(0)\n",
        false);
    EXPECT_EQ(editor.VScroll1.Value(), 0);
}

// A list that holds no table row is no list for the editor: it does not open, and View stays.
TEST_F(RecordEditorTest, AWorkingFileWithoutARowKeepsTheCallingPage) {
    ToEditor(kPeople);
    Walk("click frm16.cmdBack\nexpect page frm04\n", false);
    testsupport::WriteMachineFile(kList, "{\\rtf1\\ansi \\trowd \\cellx100 nothing}");
    ResetFieldsState();
    Walk("click frm04.cmdView\nexpect message \"not an address list\"\nexpect page frm04\n", false);
}

// A save that fails keeps the editor and its store, whichever button was pressed; the edits
// are saved once the file can be written again.
TEST_F(RecordEditorTest, AFailedSaveKeepsTheEditor) {
    ToEditor(kPeople);
    const std::string before = testsupport::ReadMachineFile(kList);
    sys::UseFakeClock(sys::kFakeClockStart, 1.0);
    SetAddressBookCopier([](const std::string&, const std::string&) { rt::Raise(70); });
    Walk(
        "type frm16.txtFld(0) \"2\"\nclick frm16.cmdNext\nexpect message \"AB_FileCopy\"\nexpect page frm16\n"
        "click frm16.cmdBack\nexpect message \"AB_FileCopy\"\nexpect page frm16\n"
        "click frm16.cmdCancel\nanswer Yes\nexpect message \"AB_FileCopy\"\nexpect page frm16\n",
        false);
    EXPECT_EQ(testsupport::ReadMachineFile(kList), before);
    SetAddressBookCopier(nullptr);
    Walk("click frm16.cmdBack\nexpect page frm04\n", false);
    EXPECT_EQ(Saved()[1][0], "Ann2");
}

// Closing the window and answering Yes ends the run with the list saved.
TEST_F(RecordEditorTest, TheCloseBoxSavesBeforeTheRunEnds) {
    ToEditor(kPeople);
    Walk("type frm16.txtFld(0) \"2\"\nclose frm16\nanswer Yes\nexpect ended\n", false);
    EXPECT_EQ(Saved()[1][0], "Ann2");
}

}  // namespace

namespace {

// The editor on a machine laid out by the installer, with the word processor to convert.
class RecordEditorWithWord : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!testsupport::InstalledDataBuilt()) GTEST_SKIP() << "the installed data is not built";
        ASSERT_NO_FATAL_FAILURE(testsupport::InstallMachineWithWord(prefix(), 0.1));
        sys::RegSetText(sys::HKEY_CURRENT_USER, SettingsKey + "Target", "", "Word2000");
        sys::RegSetDword(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Security", "Level",
                         1);
        InstallWordDispatch();
        InstallWizardPages();
        InstallAddressDataPages();
        op::SetUnexpectedHandler([](const op::Shown& shown) {
            op::Answer a;
            a.result = shown.buttons == forms::vbYesNo ? forms::vbYes : 1;
            return a;
        });
    }
};

// A Word document opened in the editor is converted by Word; Yes makes the data file an
// address list and leaves its read-only attribute as it was.
TEST_F(RecordEditorWithWord, AWordDocumentIsConvertedOnYes) {
    const std::string doc = "C:\\Data\\people.doc";
    testsupport::WriteMachineFile(doc, testsupport::WriteWordDocument(
                                           testsupport::TableParas({{u"Name", u"Town"}, {u"Ann", u"Oslo"}})));
    rt::SetAttr(doc, rt::vbReadOnly);
    const forms::SessionResult result = forms::RunSessionScript(
        "click frm01.cmdNext\nchoose frm02.List1 \"KP-1030\"\nclick frm02.cmdNext\nclick frm03.opt(0)\n"
        "click frm03.cmdNext\nclick frm04.cmdOpen\nfile \"" +
            doc +
            "\"\nclick frm04.cmdView\nanswer Yes \"keep the list\"\n"
            "expect page frm16\nexpect text frm16.txtFld(0) \"Ann\"\n",
        [] { StartForm().Show(); });
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    EXPECT_TRUE(rtfIsTable(doc));
    EXPECT_EQ(rt::GetAttr(doc) & rt::vbReadOnly, rt::vbReadOnly);
}

}  // namespace

namespace {

// No keeps the Word document: the edits go back into it through Word on leaving, and the
// temporary conversion is gone.
TEST_F(RecordEditorWithWord, NoKeepsTheWordDocumentAndWritesTheEditsBack) {
    const std::string doc = "C:\\Data\\people.doc";
    testsupport::WriteMachineFile(doc, testsupport::WriteWordDocument(
                                           testsupport::TableParas({{u"Name", u"Town"}, {u"Ann", u"Oslo"}})));
    const std::string before = testsupport::ReadMachineFile(doc);
    const forms::SessionResult result = forms::RunSessionScript(
        "click frm01.cmdNext\nchoose frm02.List1 \"KP-1030\"\nclick frm02.cmdNext\nclick frm03.opt(0)\n"
        "click frm03.cmdNext\nclick frm04.cmdOpen\nfile \"" +
            doc +
            "\"\nclick frm04.cmdView\n"
            "answer No \"keep the list\"\nexpect page frm16\ntype frm16.txtFld(0) \"2\"\nclick "
            "frm16.cmdBack\n"
            "expect page frm04\n",
        [] { StartForm().Show(); });
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    EXPECT_NE(testsupport::ReadMachineFile(doc), before);
    const std::string after = testsupport::ReadMachineFile(doc);
    EXPECT_TRUE(after.find("Ann2") != std::string::npos || after.find(std::string("A\0n\0n\0"
                                                                                  "2\0",
                                                                                  8)) != std::string::npos)
        << after;
    EXPECT_FALSE(FileExists(gWorkingFile, false));
}

}  // namespace

namespace {

// The run ended from elsewhere (the word processor's window watch) saves the open list first.
TEST_F(RecordEditorTest, TheRunEndedFromElsewhereSavesTheList) {
    ToEditor(kPeople);
    Walk("type frm16.txtFld(0) \"2\"\n", false);
    EXPECT_THROW(ShutDownWizard(), rt::ProcessEnded);
    EXPECT_EQ(Saved()[1][0], "Ann2");
}

}  // namespace
