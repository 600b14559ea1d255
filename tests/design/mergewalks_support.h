// The fixture of the address-merging walks (walks/merge_*.txt): whole runs of the program on an
// installed machine with the word processor, from the welcome page to Finish, over the
// addresses of this file's table, given as a CSV file and as a wizard address list in
// C:\My Documents. Afterwards: the label document the run kept, and each label's text and
// POSTNET bar code read out of it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tests/app/walk_support.h"

namespace mergewalks {

inline const std::string kCsvFile = "C:\\My Documents\\postal.csv";
inline const std::string kListFile = "C:\\My Documents\\postal.rtf";

// One address of the walks' data.
struct Address {
    std::string first, last, street, city, state, zip;
};
const std::vector<Address>& Addresses();
// The address whose last name is given (a test failure when there is none).
const Address& ByLastName(const std::string& last);

// One label of a merged document: its lines of text, and its BARCODE field (when it has one):
// the address the field's instruction holds and the digits its bars decode to.
struct MergedLabel {
    std::vector<std::string> lines;
    bool barcode = false;
    std::string barcodeAddress;  // the instruction's quoted text, its line breaks as CR LF
    std::string bars;            // the decoded digits, check digit last; a problem in words
};
// The labels of the document's label table, in order; empty labels are left out.
std::vector<MergedLabel> MergedLabels(const std::string& rtf);

class MergeWalkTest : public walktest::WalkTest {
protected:
    void SetUp() override;

    // Replays walks/<name> from the program's start. At a line "# -- the test looks" the
    // replay pauses and atPause runs, with the page the script stands on.
    void WalkFile(const std::string& name, const std::function<void()>& atPause = {});
    // The one label document the run kept (RTF), beside the address list it may have made;
    // empty, with a test failure, when there is not exactly one.
    std::string Document();
};

}  // namespace mergewalks
