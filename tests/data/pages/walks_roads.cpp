// The roads through the address-data pages replayed from walks/ on an installed machine with
// the word processor: each source reaches the field-layout page with its fields, the refusals
// keep their page with their message, and the roads carried on to Finish leave a label
// document that holds every record.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Fields.h"
#include "engine/PageState.h"
#include "platform/word/control.h"
#include "tests/data/pages/walks_support.h"
#include "tests/support/test_machine.h"

using namespace kelto;
using namespace datawalks;

namespace {

using DataWalks = DataWalkTest;

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (int i = 0; i < gFieldCount && i < static_cast<int>(gFields.size()); ++i)
        names.push_back(gFields[i].Name);
    return names;
}

// Every record's values stand in the document, in the records' order.
void ExpectRecordsInOrder(const std::string& doc, const Rows& rows) {
    std::size_t at = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (const std::string& value : rows[r]) {
            const std::size_t found = doc.find(value, at);
            EXPECT_NE(found, std::string::npos) << value;
            if (found != std::string::npos) at = found;
        }
    }
}

TEST_F(DataWalks, ACommaFileToFinish) {
    Walk("comma_file.txt");
    EXPECT_EQ(gDataSource, kData + "people.csv");
    ExpectRecordsInOrder(MergedDocument(), kCommaRows);
}

TEST_F(DataWalks, ATabFileToTheFieldLayout) {
    Walk("tab_file.txt");
    EXPECT_EQ(FieldNames(), kTabRows[0]);
    EXPECT_EQ(gFields[0].Value, "Dagny");
}

TEST_F(DataWalks, ARecentListViewedEditedSearchedAndAddedToToFinish) {
    Walk("recent_list.txt");
    EXPECT_EQ(ListRecords(kData + "list.rtf"), kEditedRecentRows);
    ExpectRecordsInOrder(MergedDocument(), kEditedRecentRows);
}

TEST_F(DataWalks, ANewListOfThreeRecordsToFinish) {
    Walk("new_list.txt");
    const std::string list = word::DocumentsFolder() + "\\Friends.doc";
    EXPECT_EQ(gNewListFile, list);
    const Rows records = ListRecords(list);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0][1], "First Name");
    for (std::size_t r = 1; r < kNewListRows.size(); ++r) {
        ASSERT_EQ(records[r].size(), 12u);
        EXPECT_EQ(records[r][1], kNewListRows[r][0]);
        EXPECT_EQ(records[r][2], kNewListRows[r][1]);
        EXPECT_EQ(records[r][7], kNewListRows[r][2]);
    }
    ExpectRecordsInOrder(MergedDocument("Friends.doc"), kNewListRows);
}

// The address book's contacts, exported with a byte-order mark and blanks in the names.
TEST_F(DataWalks, TheAddressBookToFinish) {
    testsupport::WriteMachineFile(
        word::AddressBookPath(),
        "\xEF\xBB\xBF"
        "First Name,Last Name,Business City\r\nVera,Lind,Arvika\r\nWilma,Ek,Hjo\r\n");
    Walk("address_book.txt");
    EXPECT_EQ(gDataSource, "Personal Address Book");
    ExpectRecordsInOrder(MergedDocument("Contacts.csv"), {{}, {"Vera", "Arvika"}, {"Wilma", "Hjo"}});
}

// A Word document viewed and kept as one takes the edits through the word processor.
TEST_F(DataWalks, AWordDocumentViewedKeepsItsKindAndTakesTheNewRecord) {
    Walk("word_document_viewed.txt");
    Rows rows = kTableRows;
    rows.push_back({"Maria", "Nora"});
    EXPECT_EQ(ListRecords(kData + "table.doc"), rows);
    ExpectRecordsInOrder(MergedDocument(), rows);
}

TEST_F(DataWalks, RefusalsKeepTheirPage) {
    Walk("refusals.txt");
    EXPECT_FALSE(std::filesystem::exists(testsupport::MachineHostPath(word::DocumentsFolder() + "\\.doc")));
}

TEST_F(DataWalks, SpreadsheetsAndDBaseFilesAreReadByNeither) { Walk("spreadsheet_dbase.txt"); }

TEST_F(DataWalks, BackOnEachPage) {
    Walk("back.txt");
    // The list left with Back and viewed again is the same list; the new one holds its record.
    EXPECT_EQ(ListRecords(kData + "list.rtf"), kRecentRows);
    const Rows club = ListRecords(kData + "Club.doc");
    ASSERT_EQ(club.size(), 2u);
    EXPECT_EQ(club[1][1], "Tove");
}

// Cancel asks on each page; Yes ends the run, the record editor saving the list first.
struct CancelCase {
    const char* walk;
    Rows saved;  // list.rtf afterwards
};

class CancelWalks : public DataWalkTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWalks, YesEndsTheRun) {
    Walk(GetParam().walk);
    EXPECT_EQ(ListRecords(kData + "list.rtf"), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CancelWalks,
    testing::Values(
        CancelCase{"cancel_data_source.txt", kRecentRows}, CancelCase{"cancel_new_list.txt", kRecentRows},
        CancelCase{
            "cancel_editor.txt",
            {kRecentRows[0], {"Fredrik", "Ronne"}, kRecentRows[2], kRecentRows[3], {"Ulla", "Boras"}}}),
    [](const auto& info) {
        const std::string name = info.param.walk;
        return name.substr(0, name.find('.'));
    });

// An Access table and a Word document's table reach the field-layout page with their names, and
// the word processor merges their rows.
struct SourceCase {
    const char* walk;
    const Rows* rows;
};

class SourceWalks : public DataWalkTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(SourceWalks, TheSourceGivesItsFieldsAndRowsToFinish) {
    Walk(GetParam().walk);
    EXPECT_EQ(FieldNames(), GetParam().rows->front());
    ExpectRecordsInOrder(MergedDocument(), *GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceWalks,
                         testing::Values(SourceCase{"access_table.txt", &kAccessRows},
                                         SourceCase{"word_document.txt", &kTableRows}),
                         [](const auto& info) {
                             const std::string name = info.param.walk;
                             return name.substr(0, name.find('_'));
                         });

}  // namespace
