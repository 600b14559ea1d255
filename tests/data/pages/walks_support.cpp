#include "tests/data/pages/walks_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/MRU_Routines.h"
#include "platform/dao/control.h"
#include "tests/data/pages/datapages_test_support.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace datawalks {

namespace {

std::string Delimited(const Rows& rows, char delimiter, const std::string& lineEnd) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? std::string(1, delimiter) : "") + row[i];
        text += lineEnd;
    }
    return text;
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string WordDocument(const Rows& rows, std::uint16_t flags) {
    std::vector<std::vector<std::u16string>> wide;
    for (const auto& row : rows) {
        wide.emplace_back();
        for (const auto& cell : row) wide.back().push_back(Wide(cell));
    }
    testsupport::WordOptions options;
    options.flags = flags;
    return testsupport::WriteWordDocument(testsupport::TableParas(wide), options);
}

// A Jet 3 header page whose password field is not empty: the bytes under the header's
// scrambling are zeros, which unscramble to the key stream.
std::string ProtectedDatabase() {
    std::string bytes(3 * 2048, '\0');
    const std::string signature("\x00\x01\x00\x00Standard Jet DB", 19);
    bytes.replace(0, signature.size(), signature);
    return bytes;
}

}  // namespace

void DataWalkTest::SetUp() {
    WalkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    walksFolder = "tests/data/pages/walks";
    using testsupport::WriteMachineFile;
    WriteMachineFile(kData + "people.csv", Delimited(kCommaRows, ',', "\r\n"));
    WriteMachineFile(kData + "people.txt", Delimited(kTabRows, '\t', "\n"));
    WriteMachineFile(kData + "list.rtf", datapagestest::ListText(kRecentRows));
    WriteMachineFile(kData + "empty.rtf", datapagestest::ListText({{"Name", "Town"}}));
    WriteMachineFile(kData + "sheet.xyz", "Name,Town\r\n");
    WriteMachineFile(kData + "book.xls",
                     std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    WriteMachineFile(kData + "base.dbf", std::string("\x03\x7D\x0C\x0E", 4) + std::string(60, '\0'));
    WriteMachineFile(kData + "table.doc", WordDocument(kTableRows, 0x0200));
    WriteMachineFile(kData + "lines.doc", WordDocument(kLineRows, 0x0200));
    WriteMachineFile(kData + "secret.doc", WordDocument(kTableRows, 0x0200 | 0x0100));
    WriteMachineFile(kData + "locked.mdb", ProtectedDatabase());
    // The shop database stands for a real one in the Access layer; the Open dialog wants a file.
    WriteMachineFile(kData + "shop.mdb", "");
    dao::FakeTable customers{
        "Customers", false, kAccessRows[0], {kAccessRows.begin() + 1, kAccessRows.end()}};
    dao::FakeTable system{"MSysObjects", true, {"Id"}, {}};
    dao::SetFakeDatabase(kData + "shop.mdb", {system, customers});
    kelto::MRUAdd(kData + "list.rtf");
}

void DataWalkTest::TearDown() {
    dao::ResetDaoState();
    WalkTest::TearDown();
}

Rows DataWalkTest::ListRecords(const std::string& path) { return datapagestest::ListFileRecords(path); }

std::string DataWalkTest::MergedDocumentPath(const std::string& listName) {
    std::vector<std::string> merged;
    for (const std::string& path : KeptDocuments()) {
        // A new address list is made in the documents folder too.
        if (!listName.empty() && std::filesystem::path(path).filename() == listName) continue;
        merged.push_back(path);
    }
    EXPECT_EQ(merged.size(), 1u);
    return merged.empty() ? "" : merged[0];
}

std::string DataWalkTest::MergedDocument(const std::string& listName) {
    const std::string path = MergedDocumentPath(listName);
    return path.empty() ? "" : testsupport::ReadHostFile(path);
}

}  // namespace datawalks
