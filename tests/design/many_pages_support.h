// The fixture of the many-labels and many-entries page tests: the pages' machine and program
// start (tests/pages), the design pages installed beside the pages, the fonts of the toolbar,
// and the page shown on a product of the test's own.
#pragma once
#include <string>

#include "design/frm10.h"
#include "design/frm12.h"
#include "engine/Products.h"
#include "tests/pages/pages_test_support.h"

namespace manytest {

class ManyPagesTest : public pagestest::PagesTest {
protected:
    void SetUp() override;
    // What the machine holds before the program starts: a product file of one product.
    virtual void BeforeStart();

    // The product chosen as the current layout and the page of that creation method shown.
    kelto::frm10& ShowManyLabels(const kelto::LabelLayout& product);
    kelto::frm12& ShowManyEntries(const kelto::LabelLayout& product);
    // The word processor stand-in started and connected, with that user address.
    void StartWord(const std::string& userAddress);
    // The page left as its Next and Back leave it (no question asked).
    static void Leave(forms::Form& page);
    // Script lines run against the program (no start); the failure, if any, is the test's.
    void Do(const std::string& script);
    // The plain text of an editor's label cell.
    static std::string CellText(ter::TerControl& editor);
    // The plain text of a label's stored RTF (through an editor of the kit).
    static std::string TextOf(const std::string& rtf);
};

// The walks of walks/ on the installed product data file, the word processor stand-in
// running and building the document.
class WalkTest : public ManyPagesTest {
protected:
    void BeforeStart() override;
    // The walk from the welcome page on, the word processor's user address set; the label
    // document it leaves (RTF).
    std::string WalkFile(const std::string& name, const std::string& userAddress = "");
    // The program started again on the same machine, the texts of the last run forgotten.
    void NextRun();
};

// A sheet of across x down labels of 2 x 1 inches, pitch equal to the label.
kelto::LabelLayout Sheet(int across, int down);

}  // namespace manytest
