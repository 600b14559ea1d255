// Whole runs of the program through the session scripts of walks/: identical labels on each
// kind of product, from the welcome page to Finish, leave one label document holding the text
// typed on the one-label page.
#include <gtest/gtest.h>

#include "engine/Fields.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "platform/word/control.h"
#include "tests/app/walk_support.h"

using namespace kelto;

namespace {

class Walks : public walktest::WalkTest, public testing::WithParamInterface<walktest::WalkCase> {};

TEST_P(Walks, IdenticalLabelsToFinishLeaveOneDocumentWithTheLabelText) {
    Walk(GetParam().script);
    EXPECT_EQ(TrimFixed(gLayout.Code), GetParam().product);
    const std::vector<std::string> kept = KeptDocuments();
    ASSERT_EQ(kept.size(), 1u);
    const std::string rtf = testsupport::ReadHostFile(kept[0]);
    EXPECT_NE(rtf.find("Kelto Pellaren"), std::string::npos);
    EXPECT_NE(rtf.find("12 Harbour Street"), std::string::npos);
}

// The address book the installer registers lists and reads on an installed machine: the
// contacts file in the documents folder, exported with a byte-order mark.
class AddressBookWalk : public walktest::WalkTest {};

TEST_F(AddressBookWalk, TheAddressBookGivesTheFieldLayoutPageItsFields) {
    testsupport::WriteMachineFile(word::AddressBookPath(),
                                  "\xEF\xBB\xBF"
                                  "First Name,Last Name,Business City\r\n"
                                  "Ann,Lee,Boston\r\nBob,Day,Austin\r\n");
    Walk("address_book.txt");
    EXPECT_EQ(gDataSource, "Personal Address Book");
    EXPECT_EQ(gDataQuery, "pab");
    ASSERT_EQ(gFieldCount, 3);
    EXPECT_EQ(gFields[0].Name, "First_Name");
    EXPECT_EQ(gFields[0].Value, "Ann");
    EXPECT_EQ(gFields[2].Name, "Business_City");
}

INSTANTIATE_TEST_SUITE_P(ToFinish, Walks, testing::ValuesIn(walktest::WalksToFinish()),
                         [](const auto& info) { return walktest::CaseName(info.param); });

}  // namespace
