// Address lists opened, created, loaded, saved and copied.
#include <gtest/gtest.h>

#include "data/RTF_Data.h"
#include "data/pages/AddressBook.h"
#include "engine/Fields.h"
#include "engine/Products.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"
#include "tests/data/pages/datapages_test_support.h"
#include "tests/platform/storage/storage_test_support.h"

namespace {

using namespace kelto;
using datapagestest::kDocFolder;
using datapagestest::kProgramFolder;
using datapagestest::ListText;
using Rows = std::vector<std::vector<std::string>>;

class AddressBook : public datapagestest::DataPagesTest {};

TEST_F(AddressBook, ANewListIsACleanedCopyOfTheBlankTemplate) {
    gLayout.DataFormat = 1;  // the blank list "SLN"
    const std::string blank = kProgramFolder + "\\SLNENG.doc";
    const std::string installed = Read(blank);
    const std::string path = kDocFolder + "new.doc";
    ASSERT_TRUE(AB_OpenDataFile(path, page));
    EXPECT_TRUE(rtfIsTable(path));
    EXPECT_EQ(gWorkingFile, path);
    EXPECT_TRUE(gIsRtfList);
    EXPECT_FALSE(gConvertDoc);
    // The program folder's template is left as installed.
    EXPECT_EQ(Read(blank), installed);
    // An existing list of that name is used as it is.
    const std::string list = ListText({{"Name"}, {"Smith"}});
    Put(path, list);
    ASSERT_TRUE(AB_OpenDataFile(path, page));
    EXPECT_EQ(Read(path), list);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AddressBook, FilesThatAreNoListAreRefusedOrLeftAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        bool opened;
        bool isList;
    };
    const Case cases[] = {
        {"list.rtf", ListText({{"Name"}, {"Smith"}}), true, true},
        {"LIST.RTF", ListText({{"Name"}}), true, true},
        {"letter.rtf", "{\\rtf1 Dear Ann\\par }", false, false},
        {"plain.rtf", "Name,Town\r\n", false, false},
        {"other.csv", "Name\r\nSmith\r\n", true, false},
    };
    for (const Case& c : cases) {
        ResetAddressBookState();
        op::ClearHistory();
        const std::string path = Put(kDocFolder + c.name, c.bytes);
        if (!c.opened) op::QueueMsgBoxAnswer(1, path);
        EXPECT_EQ(AB_OpenDataFile(path, page), c.opened) << c.name;
        EXPECT_EQ(gIsRtfList, c.isList) << c.name;
        EXPECT_EQ(Read(path), c.bytes) << c.name;
        if (!c.opened) {
            EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot use " + path + " as an address list."}));
        }
    }
}

TEST_F(AddressBook, LoadGivesTheFieldsOnceAndSaysWhetherThereIsARecord) {
    const std::string path =
        Put(kDocFolder + "people.rtf", ListText({{"First Name", "Town"}, {"Ann", "Oslo"}, {"Bob", "Rome"}}));
    ASSERT_TRUE(AB_LoadDataFile(path, false, page));
    ASSERT_EQ(gFieldCount, 2);
    EXPECT_EQ(gFields[0].Name, "First_Name");
    EXPECT_EQ(gFields[0].Value, "Ann");
    EXPECT_EQ(gFields[1].Name, "Town");
    EXPECT_EQ(gFieldsFile, path);
    // The same list again reads nothing: the file may even be gone.
    rt::Kill(path);
    EXPECT_TRUE(AB_LoadDataFile(path, false, page));

    const std::string empty = Put(kDocFolder + "empty.rtf", ListText({{"Name", "Town"}}));
    EXPECT_FALSE(AB_LoadDataFile(empty, false, page));
    EXPECT_EQ(gFieldCount, 2);
    EXPECT_EQ(gFields[1].Value, "");
}

// A working file without a table row fills no store, so nothing reads from a closed one.
TEST_F(AddressBook, AFileWithoutARowFillsNoStore) {
    gWorkingFile = Put(kDocFolder + "norow.rtf", "{\\rtf1\\ansi \\trowd \\cellx100 nothing}");
    op::QueueMsgBoxAnswer(1);
    EXPECT_FALSE(AB_FillRecordStore(page));
    EXPECT_EQ(gStoreHandle, 0);
    EXPECT_EQ(gListHandle, 0);
}

TEST_F(AddressBook, BrokenDocumentVariablesAreRepairedOnce) {
    const std::string vars = "{\\*\\docvar {Format\\'5c1}{A\\'5cB}}";
    const std::string path = Put(kDocFolder + "vars.rtf", ListText({{"Name"}, {"Smith"}}, vars));
    AB_LoadDataFile(path, true, page);  // document variables only
    const std::string repaired = Read(path);
    EXPECT_NE(repaired.find("{\\*\\docvar {Format\\1}{A\\B}}"), std::string::npos) << repaired;
    ASSERT_EQ(gDocVarCount, 1);
    gFieldsFile.clear();
    ASSERT_TRUE(AB_LoadDataFile(path, false, page));
    EXPECT_EQ(Read(path), repaired);
    ASSERT_EQ(gFieldCount, 1);
    EXPECT_EQ(gFields[0].Value, "Smith");
}

// A Word document is read for its names, which take "_" for each blank like every other
// reader's, and waits for its conversion; one the program cannot read is left to Word.
TEST_F(AddressBook, AWordDocumentIsReadForItsNamesAndMarkedForConversion) {
    const std::string doc =
        Put(kDocFolder + "people.doc", testsupport::WriteWordDocument(testsupport::TableParas(
                                           {{u"First Name", u"Post Code"}, {u"Ann", u"0150"}})));
    ASSERT_TRUE(AB_OpenDataFile(doc, page));
    EXPECT_TRUE(gConvertDoc);
    EXPECT_FALSE(gIsRtfList);
    EXPECT_EQ(gWorkingFile, "");
    ASSERT_EQ(gFieldCount, 2);
    EXPECT_EQ(gFields[0].Name, "First_Name");
    EXPECT_EQ(gFields[1].Name, "Post_Code");
    EXPECT_EQ(gFieldsFile, doc);

    testsupport::WordOptions word95;
    word95.nFib = 104;
    const std::string old = Put(kDocFolder + "old.doc",
                                testsupport::WriteWordDocument(testsupport::TableParas({{u"Name"}}), word95));
    EXPECT_TRUE(AB_OpenDataFile(old, page));
    EXPECT_EQ(gFieldsFile, "");
    const std::string letter = Put(kDocFolder + "letter.doc",
                                   testsupport::WriteWordDocument({testsupport::WordPara{u"Dear Ann\r"}}));
    op::QueueMsgBoxAnswer(1, "Cannot use " + letter);
    EXPECT_FALSE(AB_OpenDataFile(letter, page));
}

TEST_F(AddressBook, TheFieldFormatFollowsTheDataFormat) {
    struct Case {
        int vars;
        int dataFormat;
        const char* expected;
    };
    const Case cases[] = {
        {4, 5, "one"}, {4, 13, "two"}, {4, 25, "three"}, {4, 31, "four"},
        {4, 47, ""},   {2, 31, "one"}, {0, 5, ""},       {0, 25, ""},
    };
    const char* values[] = {"one", "two", "three", "four"};
    for (const Case& c : cases) {
        gDocVars.clear();
        for (int i = 0; i < c.vars; ++i) gDocVars.push_back({"V" + std::to_string(i), values[i]});
        gDocVarCount = c.vars;
        gLayout.DataFormat = static_cast<std::int16_t>(c.dataFormat);
        EXPECT_EQ(AB_GetFieldFormat(), c.expected) << c.vars << " / " << c.dataFormat;
    }
    EXPECT_FALSE(AB_HasFieldFormat());
    gDocVars.push_back({"FieldFormat$", ""});
    gDocVarCount = static_cast<int>(gDocVars.size());
    EXPECT_TRUE(AB_HasFieldFormat());
}

class FileCopy : public datapagestest::DataPagesTest {
protected:
    void SetUp() override {
        DataPagesTest::SetUp();
        source = Put(kDocFolder + "new.rtf", "new");
        target = Put(kDocFolder + "old.rtf", "old");
    }
    std::string source, target;
};

TEST_F(FileCopy, AReadOnlyTargetIsReplacedAndStaysReadOnly) {
    rt::SetAttr(target, rt::vbReadOnly);
    ASSERT_TRUE(AB_FileCopy(source, target));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(rt::GetAttr(target) & rt::vbReadOnly, rt::vbReadOnly);
}

// The retry runs on a clock that only moves forward: a copy that keeps failing from just
// before midnight gives up after 5 seconds with one report and leaves the target alone.
TEST_F(FileCopy, AFailingCopyGivesUpAfterFiveSecondsAcrossMidnight) {
    rt::SetAttr(target, rt::vbReadOnly);
    sys::UseFakeClock(sys::kFakeClockStart + 15 * 3600.0 - 2, 0.5);  // 23:59:58
    int attempts = 0;
    SetAddressBookCopier([&](const std::string&, const std::string&) {
        ++attempts;
        rt::Raise(70);
    });
    const double start = sys::MonotonicSeconds();
    op::QueueMsgBoxAnswer(1, "AB_FileCopy\r\nFrom: " + source + "\r\nTo: " + target);
    EXPECT_FALSE(AB_FileCopy(source, target));
    EXPECT_NEAR(sys::MonotonicSeconds() - start, 5.5, 0.01);
    EXPECT_EQ(attempts, 11);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(rt::GetAttr(target) & rt::vbReadOnly, rt::vbReadOnly);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(FileCopy, ACopyThatSucceedsOnARetryIsASuccess) {
    sys::UseFakeClock(sys::kFakeClockStart, 0.5);
    int attempts = 0;
    SetAddressBookCopier([&](const std::string& from, const std::string& to) {
        if (++attempts < 3) rt::Raise(70);
        rt::FileCopy(from, to);
    });
    EXPECT_TRUE(AB_FileCopy(source, target));
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(Read(target), "new");
    EXPECT_TRUE(Messages().empty());
}

class Save : public datapagestest::DataPagesTest {
protected:
    void Open(const Rows& rows) {
        path = Put(kDocFolder + "list.rtf", ListText(rows));
        ASSERT_TRUE(AB_OpenDataFile(path, page));
        ASSERT_TRUE(AB_FillRecordStore(page));
        while (!gListRest.empty() || gListHandle != 0) rtfReadRows(gListHandle, gListRest, gStoreHandle);
    }
    std::string path;
};

TEST_F(Save, AnUnchangedListWritesNothing) {
    Open({{"Name"}, {"Smith"}});
    const std::string before = Read(path);
    EXPECT_TRUE(AB_SaveDataFile(page));
    EXPECT_EQ(Read(path), before);
}

TEST_F(Save, AChangedListIsWrittenBack) {
    Open({{"Name"}, {"Smith"}, {"Jones"}});
    ASSERT_TRUE(dbRecPut(gStoreHandle, 2, {"Brown"}));
    ASSERT_TRUE(dbRecAdd(gStoreHandle, 3, {"Green"}));
    EXPECT_TRUE(AB_SaveDataFile(page));
    EXPECT_FALSE(page.picStatus.Visible());
    ASSERT_TRUE(AB_OpenDataFile(path, page));
    ASSERT_TRUE(AB_FillRecordStore(page));
    while (!gListRest.empty() || gListHandle != 0) rtfReadRows(gListHandle, gListRest, gStoreHandle);
    EXPECT_EQ(StoreRecords(), (Rows{{"Name"}, {"Smith"}, {"Brown"}, {"Green"}}));
}

// A save that cannot replace the file says so and keeps the store: the edits are not lost.
TEST_F(Save, AFailedSaveKeepsTheStore) {
    Open({{"Name"}, {"Smith"}});
    const std::string before = Read(path);
    ASSERT_TRUE(dbRecPut(gStoreHandle, 1, {"Brown"}));
    sys::UseFakeClock(sys::kFakeClockStart, 1.0);
    SetAddressBookCopier([](const std::string&, const std::string&) { rt::Raise(70); });
    op::QueueMsgBoxAnswer(1, "AB_FileCopy");
    EXPECT_FALSE(AB_SaveDataFile(page));
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(StoreRecords(), (Rows{{"Name"}, {"Brown"}}));
    EXPECT_TRUE(dbChanged());
}

}  // namespace
