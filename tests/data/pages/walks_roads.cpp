// The roads through the address-data pages replayed from walks/ on an installed machine with
// the word processor: each source reaches the field-layout page with its fields, the refusals
// keep their page with their message, and the roads carried on to Finish leave a label
// document that holds every record.
#include <gtest/gtest.h>

#include "engine/Fields.h"
#include "engine/PageState.h"
#include "tests/data/pages/walks_support.h"
#include "tests/support/test_machine.h"

using namespace kelto;
using namespace datawalks;

namespace {

using DataWalks = DataWalkTest;

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (int i = 0; i < gFieldCount && i < static_cast<int>(gFields.size()); ++i) names.push_back(gFields[i].Name);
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
    const Rows edited = {kRecentRows[0], kRecentRows[1], {"Gudrun", "Lulea"}, kRecentRows[3], {"Ivar", "Gavle"}};
    EXPECT_EQ(ListRecords(kData + "list.rtf"), edited);
    ExpectRecordsInOrder(MergedDocument(), edited);
}

}  // namespace
