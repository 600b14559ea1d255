// The field pages' text work: dropping the fields a source lacks from a stored layout, the
// default layout of a list's template, the sample filled from the first record, and the
// preselection of the POSTNET fields.
#include <gtest/gtest.h>

#include "design/frm05.h"
#include "design/frm09.h"
#include "design/frm15.h"
#include "engine/Fields.h"
#include "engine/PageState.h"
#include "platform/forms/forms.h"
#include "tests/support/reset_all.h"

using namespace kelto;

namespace {

// The list box and combo box that the helpers fill; the functions under test read their field
// names from these controls.
class ListForm : public forms::Form {
public:
    ListForm() : Form("frmLists") {}
    forms::ListBox List1{this, "List1"};
    forms::ComboBox cbo{this, "cbo"};
};

class FieldTexts : public ::testing::Test {
protected:
    // Every state is reset first, then the markers are set to "<" and ">" so the layouts below
    // read plainly. TearDown resets again so the markers do not reach other tests.
    void SetUp() override {
        ResetAllState();
        gFieldOpen = "<";
        gFieldClose = ">";
    }
    void TearDown() override { ResetAllState(); }
    // The same List1 is cleared and refilled for each case, so a case sees only its own names.
    forms::ListBox& List(const std::vector<std::string>& names) {
        form_.List1.Clear();
        for (const std::string& n : names) form_.List1.AddItem(n);
        return form_.List1;
    }
    forms::ComboBox& Combo(const std::vector<std::string>& names) {
        form_.cbo.Clear();
        for (const std::string& n : names) form_.cbo.AddItem(n);
        return form_.cbo;
    }
    ListForm form_;
};

// A field goes only when no name matches it whole, letter case aside: of <nam> <name> <Names>,
// only <name> stays for Name. In "a <b <Zip>", the later marker opens the field, so "<b " stays as
// text.
TEST_F(FieldTexts, DropFieldsNotFoundKeepsTextAndTheFieldsTheSourceHas) {
    struct Case {
        const char* what;
        const char* stored;
        std::vector<std::string> fields;
        const char* kept;
    } cases[] = {
        {"missing field goes, its line break stays", "<Name>\r\n<Zip>", {"NAME", "City"}, "<Name>\r\n"},
        {"names match whole, letter case aside", "<nam> <name> <Names>", {"Name"}, " <name> "},
        {"the rest of the line stays", "To <Title> <Name>, hi", {"Name"}, "To  <Name>, hi"},
        {"an unclosed marker is text", "Dear <Name", {"City"}, "Dear <Name"},
        {"text after the last field, unclosed", "<Bad> and <Name> <Zip", {"Name"}, " and <Name> <Zip"},
        {"an earlier opening marker is text", "a <b <Zip>", {"Name"}, "a <b "},
        {"a closing marker alone is text", "x> <Name>", {"Name"}, "x> <Name>"},
        {"an empty field goes", "<>Name", {"Name"}, "Name"},
        {"no fields in the source: the fields go, the text stays",
         "To: <Name>\r\nSir <City>",
         {},
         "To: \r\nSir "},
        {"no fields in the source, no fields stored", "plain text", {}, "plain text"},
        {"empty layout", "", {"Name"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string layout = c.stored;
        DropFieldsNotFound(layout, List(c.fields));
        EXPECT_EQ(layout, c.kept);
    }
}

// Each digit of the template becomes the field at that index of the list (0 Name, 1 City, 2 Zip);
// a digit beyond the last adds nothing, and any other character is copied.
TEST_F(FieldTexts, TheDefaultLayoutTakesEachTemplateDigitsField) {
    struct Case {
        const char* what;
        const char* tmpl;
        const char* layout;
    } cases[] = {
        {"lines and spaces kept", "0\r\n1 2", "<Name>\r\n<City> <Zip>"},
        {"a digit beyond the last field adds nothing", "0 5, 9\r\n2", "<Name> , \r\n<Zip>"},
        {"a template without digits", "Dear friend", "Dear friend"},
        {"an empty template", "", ""},
        {"a digit twice", "00", "<Name><Name>"},
    };
    const forms::ListBox& names = List({"Name", "City", "Zip"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MergeFieldsFromTemplate(c.tmpl, names), c.layout);
    }
    // An empty list drops both digits and keeps the space between them.
    EXPECT_EQ(MergeFieldsFromTemplate("0 1", List({})), " ");
}

TEST_F(FieldTexts, TheSampleIsTheLayoutFilledFromTheFirstRecord) {
    // The first record; Street is empty, so its line shows how empty lines are treated.
    gFields = {{"Name", "Ann & Bo"}, {"Street", ""}, {"City", "Oslo"}};
    gFieldCount = 3;
    struct Case {
        const char* what;
        const char* layout;
        const char* filled;
        const char* caption;
    } cases[] = {
        {"each field its value", "<Name>\r\n<Street>\r\n<City>", "Ann & Bo\r\n\r\nOslo", "Ann && Bo\r\nOslo"},
        {"names match exactly as written", "<name> <City>", "<name> Oslo", "<name> Oslo"},
        {"a field the source lacks stays", "<Zip>\r\n<City>", "<Zip>\r\nOslo", "<Zip>\r\nOslo"},
        {"an empty first line goes", "<Street>\r\n<City>", "\r\nOslo", "Oslo"},
        {"three line breaks become two", "<City>\r\n\r\n\r\n<Name>", "Oslo\r\n\r\n\r\nAnn & Bo",
         "Oslo\r\n\r\nAnn && Bo"},
        {"no fields", "Hello", "Hello", "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filling matches names exactly as written and leaves unknown fields in place. The caption
        // then drops an empty first line, turns three breaks into two and doubles the ampersand.
        const std::string filled = GetFieldDataFromName(c.layout);
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(SampleCaption(filled), c.caption);
    }
}

// The result is the index chosen, or -1. A stored name is matched as the beginning of an entry, so
// "Addr" takes Address1 at 0. Without a match, the usual names are tried in turn, letter case
// aside: "Zip" takes ZIP_Code.
TEST_F(FieldTexts, PostnetFieldsArePreselectedByPrefixThenByTheUsualNames) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        const char *storedStreet, *storedZip;
        int street;  // with the usual names Address2, Street_Address
        int zip;     // with Zip, Postal_Code
    } cases[] = {
        {"stored names", {"Name", "Road", "PLZ"}, "Road", "PLZ", 1, 2},
        {"a stored name as the beginning of an earlier entry",
         {"Address1", "Addr", "Zip"},
         "Addr",
         "Zip",
         0,
         2},
        {"nothing stored: the usual names", {"Name", "Address2", "ZIP_Code"}, "", "", 1, 2},
        {"letter case aside", {"ADDRESS2", "zip"}, "", "", 0, 1},
        {"stored names gone: the second usual name",
         {"Street_Address", "Postal_Code", "Name"},
         "Road",
         "PLZ",
         0,
         1},
        {"none found", {"Name", "City"}, "", "", -1, -1},
        {"an empty list", {}, "Road", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The combo box is refilled for each case, and both preselections are made on the same
        // entries.
        const forms::ComboBox& list = Combo(c.entries);
        EXPECT_EQ(PreselectField(list, c.storedStreet, "Address2", "Street_Address"), c.street);
        EXPECT_EQ(PreselectField(list, c.storedZip, "Zip", "Postal_Code"), c.zip);
    }
}

}  // namespace
