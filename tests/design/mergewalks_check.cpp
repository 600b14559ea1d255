// Whole runs through the address-merging pages (walks/merge_*.txt) on an installed machine, on a
// US address-label product that offers the POSTNET bar code: a CSV file through the field layout
// page (also filtered and sorted, at the machine's list separator), a wizard address list through the sample
// label page (Yes with POSTNET; No with a filter and sort; Yes with the keys), a new address list. Each
// document holds the records the query let through, in its order, one a label; with POSTNET each label's bar
// code holds its street and ZIP, and its bars (read with the tests' own table) give the ZIP's digits and its
// check digit.
#include <gtest/gtest.h>

#include <algorithm>

#include "design/DesignPages.h"
#include "design/frm06.h"
#include "engine/Registry.h"
#include "install/installer.h"
#include "platform/editor/ter.h"
#include "platform/operator/operator.h"
#include "platform/system/langlib.h"
#include "platform/system/regstore.h"
#include "tests/barcode/barcode_picture.h"
#include "tests/design/mergewalks_support.h"
#include "tests/support/postnet_bars.h"
#include "tests/support/test_machine.h"

using namespace kelto;
using namespace mergewalks;

namespace {

class MergeWalks : public MergeWalkTest {
protected:
    // The labels hold the addresses of these last names, in this order, and each label's
    // bar code (when wanted) its street and ZIP.
    void ExpectLabels(const std::string& doc, const std::vector<std::string>& lastNames, bool postnet) {
        const std::vector<MergedLabel> labels = MergedLabels(doc);
        ASSERT_EQ(labels.size(), lastNames.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Address& a = ByLastName(lastNames[i]);
            const MergedLabel& label = labels[i];
            SCOPED_TRACE(a.last);
            ASSERT_EQ(label.lines.size(), 3u);
            EXPECT_EQ(label.lines[0], a.first + " " + a.last);
            EXPECT_EQ(label.lines[1].substr(0, a.street.size()), a.street);
            EXPECT_EQ(label.lines[2], a.city + ", " + a.state + "  " + a.zip);
            EXPECT_EQ(label.barcode, postnet);
            if (!postnet) continue;
            EXPECT_EQ(label.barcodeAddress, a.street + "\r\n" + a.zip + "\r\n");
            std::string digits;
            for (char c : a.zip)
                if (c != '-') digits += c;
            EXPECT_EQ(label.bars, digits + testsupport::PostnetCheckDigit(digits));
        }
    }
};

TEST_F(MergeWalks, ACsvFileThroughTheFieldLayoutPageWithPostnet) {
    testsupport::ReadBarCode sample;
    WalkFile("merge_csv.txt", [&sample] {
        // The one-label page shows the library's sample bar code above the label's lines.
        const ter::Model& text = OneLabelPage().TER[1].Kit().doc;
        for (const ter::Char& c : text.Chars()) {
            const ter::Picture* picture =
                c.c == ter::kPictureChar ? text.PictureOf(text.Font(c.font).picture) : nullptr;
            if (picture) sample = testsupport::ReadBarCodePicture(picture->data);
        }
    });
    EXPECT_EQ(sample.problem, "");
    ASSERT_EQ(sample.digits.size(), 12u);
    EXPECT_EQ(sample.digits.back(), '0');  // the sample's digits add up to a multiple of ten
    EXPECT_EQ(testsupport::PostnetCheckDigit(sample.digits.substr(0, 11)), '0');

    EXPECT_EQ(ReadProgramSetting("Merge Fields"),
              "\xAB"
              "Name\xBB\r\n\xAB"
              "Street\xBB\r\n\xAB"
              "City\xBB, \xAB"
              "State\xBB  \xAB"
              "ZIP\xBB");
    EXPECT_EQ(ReadProgramSetting("Postnet Fields"), std::string("Street\0ZIP", 10));
    ExpectLabels(Document(), {"Lee", "Day", "Fox", "Ray", "Kim"}, true);
}

TEST_F(MergeWalks, AnAddressListsOwnLayoutAcceptedWithPostnet) {
    WalkFile("merge_list_yes.txt");
    EXPECT_EQ(ReadProgramSetting("Postnet Fields"), std::string("Street_Address\0Zip", 18));
    ExpectLabels(Document(), {"Lee", "Day", "Fox", "Ray", "Kim"}, true);
}

TEST_F(MergeWalks, AnAddressListsLayoutChangedWithAFilterAndSort) {
    WalkFile("merge_list_no.txt");
    ExpectLabels(Document(), {"Fox", "Lee", "Ray"}, false);
}

// A merge that no address passes keeps the finish page; a second try with another filter makes
// the labels.
TEST_F(MergeWalks, AFilterThatNoAddressPassesKeepsTheFinishPage) {
    WalkFile("merge_no_match.txt");
    ExpectLabels(Document(), {"Fox", "Lee", "Ray"}, false);
}

// The Personal Address Book with a filter and sort: the word processor's merge of the book
// follows them as a file's does.
TEST_F(MergeWalks, AnAddressBooksSheetFollowsTheFilterAndOrder) {
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Options", "PAB-PATH",
                    kCsvFile);
    WalkFile("merge_book_filter.txt");
    ExpectLabels(Document(), {"Ray", "Lee"}, false);
}

// A person at the keyboard: Enter on the sample label page goes on, and what is typed on the
// one-label page reaches the label's editor, so every label ends with the typed line.
TEST_F(MergeWalks, EnterGoesOnFromTheSampleAndTypingReachesTheLabel) {
    WalkFile("merge_list_keys.txt");
    const std::vector<MergedLabel> labels = MergedLabels(Document());
    ASSERT_EQ(labels.size(), 5u);
    for (const MergedLabel& label : labels) {
        ASSERT_EQ(label.lines.size(), 4u);
        EXPECT_EQ(label.lines[3], "USA");
    }
}

TEST_F(MergeWalks, ANewAddressListWithPostnet) {
    WalkFile("merge_new_list.txt");
    ExpectLabels(Document(), {"Lee", "Day", "Fox"}, true);
}

// A comma file on a machine whose list separator is ",", and a semicolon file on one whose is
// ";" (a German one): the word processor's Filter and Sort offers the file's fields as the
// wizard reads them, and the sheet the wizard merges itself follows the filter and order chosen
// last.
class FilterAndSortWalk : public MergeWalks, public testing::WithParamInterface<const char*> {};

TEST_P(FilterAndSortWalk, TheSheetFollowsTheFilterAndOrderChosenLast) {
    const char separator = GetParam()[0];
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Control Panel\\International", "sList", GetParam());
    std::string csv = testsupport::ReadMachineFile(kCsvFile);
    std::replace(csv.begin(), csv.end(), ',', separator);
    testsupport::WriteMachineFile(kCsvFile, csv);
    WalkFile("merge_csv_filter.txt");
    std::vector<std::string> offered;
    for (const op::Shown& q : op::History()) {
        if (q.kind == "WordQueryOptions") offered.push_back(q.fields.at("DataFields"));
    }
    EXPECT_EQ(offered, std::vector<std::string>(2, "Name\tStreet\tCity\tState\tZIP"));
    ExpectLabels(Document(), {"Ray", "Lee"}, false);
}

// The filter and order belong to the source they were chosen for: Back to the data-file page and
// Next with the same file keeps them; another source chosen there drops them.
TEST_F(MergeWalks, AFilterStaysWithItsSourceOverBack) {
    WalkFile("merge_csv_filter_back.txt");
    ExpectLabels(Document(), {"Ray", "Lee"}, false);
}

TEST_F(MergeWalks, AnotherSourceChosenDropsTheFilter) {
    WalkFile("merge_filter_other_file.txt");
    ExpectLabels(Document(), {"Lee", "Day", "Fox", "Ray", "Kim"}, false);
}

INSTANTIATE_TEST_SUITE_P(ListSeparators, FilterAndSortWalk, testing::Values(",", ";"),
                         [](const auto& info) { return info.param[0] == ',' ? "Comma" : "Semicolon"; });

// Without the box's text in the language library the box is hidden on both pages, a stored
// "Use Postnet" is put back to "0" and no bar code is made; nothing tells of the missing text.
TEST_F(MergeWalks, ALanguageLibraryWithoutThePostnetText) {
    const std::string library = std::string(inst::kProgramFolder) + "KtW32ENG.DLL";
    std::optional<sys::ResourceSet> texts = sys::DecodeResourceLibrary(testsupport::ReadMachineFile(library));
    ASSERT_TRUE(texts.has_value());
    ASSERT_EQ(texts->texts.erase(1406), 1u);
    testsupport::WriteMachineFile(library, *sys::EncodeResourceLibrary(*texts));
    WriteProgramSetting("Use Postnet", "1");
    WriteProgramSetting("Postnet Fields", std::string("Street_Address\1Zip", 18).c_str());
    ASSERT_EQ(ReadProgramSetting("Use Postnet"), "1");

    WalkFile("merge_no_postnet_text.txt");
    EXPECT_EQ(ReadProgramSetting("Use Postnet"), "0");
    ExpectLabels(Document(), {"Lee", "Day", "Fox", "Ray", "Kim"}, false);
}

}  // namespace
