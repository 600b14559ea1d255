// Page services: font roles from the settings, centring, fitting buttons, the side picture,
// list tab stops, field lists, the wizard buttons' and edit menu's captions, and the recent
// files list box.
#include <gtest/gtest.h>

#include "engine/Fields.h"
#include "engine/FontsFromRegistry.h"
#include "engine/MRU_Routines.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/forms.h"
#include "platform/system/app.h"
#include "platform/system/langlib.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;

namespace {

// A page with the common frame's controls.
class TestPage : public forms::Form {
public:
    // CenterForm and SetPageImage compute with the page size 8775 by 5595 below, and the fitting
    // test with cmdHelp's place.
    TestPage() : Form("frmPage") {
        Width = 8775;
        Height = 5595;
        cmdHelp.Move(4080, 5160, 1095, 375);
        cmdNext.Move(6360, 5160, 1095, 375);
        // Items 1 and 6 are separators, which SetEditMenuCaptions must leave as "-" while the six
        // others take texts in order.
        for (int i = 0; i < 8; ++i) mnuEditItem(i).SetCaption(i == 1 || i == 6 ? "-" : "item");
        // Counting clicks shows that MRUFillList selects its first item and raises Click exactly
        // once.
        List1.Click = [this] { ++listClicks; };
    }
    forms::CommandButton cmdHelp{this, "cmdHelp"};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::Label lbl{this, "lbl"};
    forms::Image img{this, "img"};
    forms::ListBox List1{this, "List1"};
    forms::Menu mnuEdit{this, "mnuEdit"};
    // Eight menu items under mnuEdit, read back by index in the edit-menu test.
    forms::ControlArray<forms::Menu> mnuEditItem{this, "mnuEditItem", 8, &mnuEdit};
    int listClicks = 0;
};

class PageServices : public testsupport::EngineTest {
protected:
    // Each role is a key under Fonts: the face is its default value, and Size and Style are
    // strings beside it, as a damaged registry could hold them.
    static void SetRole(const std::string& role, const std::string& face, const std::string& size,
                        const std::string& style) {
        const std::string key = SettingsKey + "Fonts\\" + role;
        RegSetString(HKEY_CURRENT_USER, key, "", face);
        RegSetString(HKEY_CURRENT_USER, key, "Size", size);
        RegSetString(HKEY_CURRENT_USER, key, "Style", style);
    }
};

TEST_F(PageServices, FontRolesFromTheSettings) {
    SetRole("Title", "Arial", "14", "Bold Italic");
    SetRole("Note", "Tahoma", "8", "bold");
    SetRole("Text", "Verdana", "", "");
    TestPage page;
    const forms::Font designed = page.lbl.Font;
    // A role without a stored face leaves the font alone, also when served from the cache.
    SetFontFromRegistry(page.lbl, "Head");
    // The second call for the same role is served from the cache.
    SetFontFromRegistry(page.lbl, "Head");
    EXPECT_EQ(page.lbl.Font, designed);

    SetFontFromRegistry(page.lbl, "Title");
    EXPECT_EQ(page.lbl.Font.Name(), "Arial");
    EXPECT_FLOAT_EQ(page.lbl.Font.Size(), 14.25f);  // 19 pixels
    EXPECT_TRUE(page.lbl.Font.Bold());
    EXPECT_TRUE(page.lbl.Font.Italic());
    SetFontFromRegistry(page, "Note");  // "bold" in lower case counts for nothing
    EXPECT_EQ(page.Font.Name(), "Tahoma");
    EXPECT_FALSE(page.Font.Bold());
    SetFontFromRegistry(page.cmdNext, "Text");  // no size: the toolkit's default size
    EXPECT_FLOAT_EQ(page.cmdNext.Font.Size(), 8.25f);

    // A name with no stored face here comes back as given; a stored role gives its face.
    EXPECT_EQ(GetFontNameFromRegistry("Arial"), "Arial");
    EXPECT_EQ(GetFontNameFromRegistry("Note"), "Tahoma");
    // The size reads back as the stored number, not the 14.25 the font shows, and a role with no
    // size reads 0.
    EXPECT_FLOAT_EQ(GetFontSizeFromRegistry("Title"), 14);
    EXPECT_FLOAT_EQ(GetFontSizeFromRegistry("Head"), 0);
}

TEST_F(PageServices, AnAbsurdStoredSizeIsNoError) {
    // A damaged "Size" may not stop a page from loading: beyond a Single it reads as 0 (the
    // toolkit's default size), a huge Single is held at the toolkit's largest size.
    struct Case {
        const char* size;
        float read;
        float shown;
    };
    // "1e300" is beyond a float and reads 0, so the default 8.25 is shown. "1e30" reads as itself
    // but is shown at 3072. "-5" reads -5 and falls back to 8.25.
    const Case cases[] = {{"1e300", 0, 8.25f}, {"1e30", 1e30f, 3072}, {"-5", -5, 8.25f}};
    for (const Case& c : cases) {
        // Clears the one-role cache so each case reads its own freshly stored Size.
        ResetFontsFromRegistryState();
        SetRole("Head", "Arial", c.size, "");
        forms::Font font;
        EXPECT_NO_THROW(SetFontFromRegistry(font, "Head")) << c.size;
        EXPECT_EQ(font.Name(), "Arial") << c.size;
        EXPECT_FLOAT_EQ(font.Size(), c.shown) << c.size;
        EXPECT_FLOAT_EQ(GetFontSizeFromRegistry("Head"), c.read) << c.size;
    }
}

// Only the last role read is cached, so a changed face shows only after another role has been read
// between.
TEST_F(PageServices, TheFontCacheHoldsTheLastRoleOnly) {
    SetRole("Title", "Arial", "12", "");
    SetRole("Note", "Tahoma", "8", "");
    forms::Font font;
    SetFontFromRegistry(font, "Title");
    SetRole("Title", "Verdana", "12", "");
    SetFontFromRegistry(font, "Title");  // the same role again: the cached face
    EXPECT_EQ(font.Name(), "Arial");
    SetFontFromRegistry(font, "Note");
    SetFontFromRegistry(font, "Title");  // another role between: read again
    EXPECT_EQ(font.Name(), "Verdana");
}

TEST_F(PageServices, CentringAndFittingAButtonToItsCaption) {
    TestPage page;
    CenterForm(page);
    // The form's size is taken from the screen's and halved: left is (screen width − 8775) / 2.
    EXPECT_FLOAT_EQ(page.Left, (forms::Screen.Width() - 8775) / 2);
    EXPECT_FLOAT_EQ(page.Top, (forms::Screen.Height() - 5595) / 2);
    // A caption measuring 900 twips in the page's font (ten digits of 6 pixels).
    page.cmdHelp.Move(600, 0, 1200, 375);
    // Ten digits of 6 pixels at 15 to a pixel measure 900, and 360 is added for the borders.
    page.cmdHelp.SetCaption("0123456789");
    FitButtonToCaption(page.cmdHelp, page);
    // Width 900 + 360 = 1260, and the left moves by (1200 − 1260) / 2 to 570, keeping the centre
    // at 1200.
    EXPECT_FLOAT_EQ(page.cmdHelp.Width, 1260);
    EXPECT_FLOAT_EQ(page.cmdHelp.Left, 570);
    // The form's font measures, not the button's.
    page.Font.SetBold(true);
    // The button's own size 20 is ignored.
    page.cmdHelp.Font.SetSize(20);
    FitButtonToCaption(page.cmdHelp, page);
    // Bold digits measure 7 pixels: 10 × 7 × 15 + 360 = 1410, still centred on 1200.
    EXPECT_FLOAT_EQ(page.cmdHelp.Width, 10 * 7 * 15 + 360);
    EXPECT_FLOAT_EQ(page.cmdHelp.Left + page.cmdHelp.Width / 2, 1200);
}

TEST_F(PageServices, ThePagesSidePictureListTabsAndFieldLists) {
    TestPage page, start;
    forms::Image imgBackground(&start, "imgBackground");
    imgBackground.SetPicture(forms::MakePicture("side", 2400, 4200));
    // The picture comes from the start page's imgBackground. img is set 300 above the page's
    // bottom edge (5595 − 4200 − 300 = 1095) and placed last in the z-order list.
    SetPageImage(imgBackground, page);
    EXPECT_EQ(page.img.Picture().source, "side");
    EXPECT_FLOAT_EQ(page.img.Top, 5595 - 4200 - 300);
    EXPECT_EQ(page.ZOrderOf(nullptr).back(), &page.img);

    // Each stop is the given value times four: 11 gives 44, and 80 and 85 give 320 and 340.
    SetListTab(page.List1, 11);
    EXPECT_EQ(page.List1.TabStops(), (std::vector<std::int32_t>{44}));
    SetListTabs(page.List1, 80, 85);
    EXPECT_EQ(page.List1.TabStops(), (std::vector<std::int32_t>{320, 340}));

    page.List1.AddItem("old");
    // Filling first empties the list, so with no fields loaded "old" is removed and nothing is
    // added.
    FillFieldNameList(page.List1);
    EXPECT_EQ(page.List1.ListCount(), 0);
    // gFields pairs each field name with its value, and gFieldCount says how many pairs count.
    gFields = {{"Name", "Ann"}, {"Zip", "12345"}};
    gFieldCount = 2;
    FillFieldNameList(page.List1);
    EXPECT_EQ(page.List1.List(1), "Zip");
    forms::ComboBox cbo(&page, "cbo");
    // The value list takes the second member of each pair in order.
    FillFieldValueList(cbo);
    EXPECT_EQ(cbo.ListCount(), 2);
    EXPECT_EQ(cbo.List(0), "Ann");
}

TEST_F(PageServices, WizardButtonAndEditMenuCaptions) {
    testsupport::LoadLanguageTexts({{1001, "&Help"},
                                    {1002, "< &Back"},
                                    {1003, "&Next >"},
                                    {1004, "Cancel"},
                                    {1691, "&Undo"},
                                    {1692, "Cu&t"},
                                    {1693, "&Copy"},
                                    {1694, "&Paste"},
                                    {1695, "&Delete"},
                                    {1696, "Select &All"}});
    SetRole("Label", "Arial", "9", "Bold");
    TestPage page;  // it has no cmdBack: that caption is skipped
    SetWizardButtonCaptions(page);
    EXPECT_EQ(page.cmdHelp.Caption(), "&Help");
    EXPECT_EQ(page.cmdNext.Caption(), "&Next >");
    EXPECT_EQ(page.cmdCancel.Caption(), "Cancel");
    // The Label role reaches the buttons and the page's own font (hence Bold), while lbl keeps its
    // designed face.
    EXPECT_EQ(page.cmdCancel.Font.Name(), "Arial");
    EXPECT_TRUE(page.Font.Bold());
    EXPECT_EQ(page.lbl.Font.Name(), "MS Sans Serif");
    // Texts 1691 to 1696 fill the six non-separator items in order, around the separators at 1 and
    // 6.
    SetEditMenuCaptions(page);
    std::vector<std::string> captions;
    for (int i = 0; i < 8; ++i) captions.push_back(page.mnuEditItem(i).Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-",
                                                  "Select &All"}));
}

TEST_F(PageServices, TheRecentFilesListHidesGoneFilesAndKeepsTheirSlots) {
    // Only list.doc exists on the machine; gone.csv is never written.
    testsupport::WriteMachineFile("C:\\Data\\list.doc", "{\\rtf1}");
    MRUAdd("C:\\Data\\gone.csv");
    MRUAdd("C:\\Data\\list.doc");
    MRUAdd("Company Contacts\tolk");
    // Three adds take a, b and c, newest first.
    ASSERT_EQ(MRUOrder(), "cba");
    TestPage page;
    MRUFillList(page.List1);
    ASSERT_EQ(page.List1.ListCount(), 2);
    // Each item is name, slot letter, folder and description, separated by tabs; a source with no
    // backslash has an empty folder.
    EXPECT_EQ(page.List1.List(0), "Company Contacts\tc\t\tolk");
    EXPECT_EQ(page.List1.List(1), "list.doc\tb\tC:\\Data\\\t");
    // The first item is selected, which raises Click once.
    EXPECT_EQ(page.List1.ListIndex(), 0);
    EXPECT_EQ(page.listClicks, 1);
    // The missing file is left out of the list, but its slot and its place in the order stay.
    EXPECT_EQ(MRUSlotValue("a"), "C:\\Data\\gone.csv");  // kept
    EXPECT_EQ(MRUOrder(), "cba");

    // Appends an item built from the letter, path and description, with the path split into file
    // name and folder.
    MRUAddListItem("b", "C:\\My\\List.doc", "", page.List1);
    EXPECT_EQ(page.List1.List(2), "List.doc\tb\tC:\\My\\\t");
    // An empty path adds nothing.
    MRUAddListItem("d", "", "x", page.List1);
    EXPECT_EQ(page.List1.ListCount(), 3);

    // An empty order clears the list and leaves nothing selected (-1).
    RegSetString(HKEY_CURRENT_USER, SettingsKey + "Program\\MRU Data Files", "MRUList", "");
    MRUFillList(page.List1);
    EXPECT_EQ(page.List1.ListCount(), 0);
    EXPECT_EQ(page.List1.ListIndex(), -1);
}

}  // namespace
