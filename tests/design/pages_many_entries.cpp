// The tab titles and many-entries page: the editors' columns for several entry counts, the
// turned tab label in portrait, KeltoWz5.DAT and "Mult VertCtr Index" in and out of tab mode,
// select-all with the toolbar and the delete keys, the focus passing the format on, Tab order,
// and Next with no text.
#include <gtest/gtest.h>

#include "design/DesignPages.h"
#include "design/frm12.h"
#include "design/modActBar.h"
#include "design/modTer_KW.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/wz_Kelto.h"
#include "pages/PageProtocol.h"
#include "platform/editor/ter.h"
#include "platform/system/locale.h"
#include "tests/design/many_pages_support.h"

using namespace kelto;
using manytest::Sheet;

namespace {

class ManyEntriesTest : public manytest::ManyPagesTest {
protected:
    // A product of count entries of 2 x 0.5 inches.
    static LabelLayout Entries(int count) {
        // Everything but the entry size and count comes from Sheet(2, 10); the height and the
        // vertical pitch are both 0.5, so the entries touch.
        LabelLayout l = Sheet(2, 10);
        l.LabelHeight = 0.5f, l.VertPitch = 0.5f;
        l.TextCount = static_cast<std::int16_t>(count);
        return l;
    }
    // A tab-divider product: 5 tabs down (portrait) of 0.5 x 1.75 inches.
    static LabelLayout Tabs() {
        LabelLayout l = Sheet(1, 5);
        // Each inset differs (0.05, 0.1, 0.15, 0.2), so the portrait test's arithmetic can tell
        // which inset ends up on which side once the tab is turned.
        l.LabelWidth = 0.5f, l.LabelHeight = 1.75f, l.HorzPitch = 0.5f, l.VertPitch = 2;
        l.InnerLeft = 0.05f, l.InnerRight = 0.1f, l.InnerTop = 0.15f, l.InnerBottom = 0.2f;
        l.LabelKind = 6;
        l.TextCount = 5;
        return l;
    }
    std::vector<std::string> StoredTexts() {
        std::vector<std::string> texts;
        std::string all = ReadDataFile("KeltoWz5.DAT");
        while (!all.empty()) texts.push_back(TextOf(CutToken(all, std::string(1, '\0'))));
        return texts;
    }
};

TEST_F(ManyEntriesTest, TheEditorsStandInColumnsByTheirCount) {
    struct Case {
        int count;
        // For example, 7 entries are expected as columns of 3, 3 and 1, while 8 fill two full
        // columns of 4.
        std::vector<int> columns;  // editors per column
    } cases[] = {
        {4, {4}}, {7, {3, 3, 1}}, {8, {4, 4}}, {11, {3, 3, 3, 2}}, {12, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        frm12& page = ShowManyEntries(Entries(c.count));
        EXPECT_EQ(gEditorCount, c.count);
        ASSERT_EQ(page.TER.Count(), c.count);
        // The column pitch is the shape width plus the label width plus 160, cut to a whole number
        // by the int cast; each column is shifted right by column × step, each row down by one
        // shape height.
        const float step = static_cast<float>(static_cast<int>(page.shp[0].Width + page.lbl[0].Width + 160));
        int i = 0;
        for (std::size_t column = 0; column < c.columns.size(); ++column) {
            for (int row = 0; row < c.columns[column]; ++row, ++i) {
                SCOPED_TRACE(i);
                for (forms::Control* ctl :
                     {static_cast<forms::Control*>(&page.shp[i]), static_cast<forms::Control*>(&page.TER[i]),
                      static_cast<forms::Control*>(&page.lbl[i])}) {
                    // Index 0 of the same control array is the anchor each control's position is
                    // measured from.
                    const forms::Control& first = *page.FindControl(ctl->Name(), 0);
                    EXPECT_FLOAT_EQ(ctl->Left, first.Left + static_cast<float>(column) * step);
                    EXPECT_FLOAT_EQ(ctl->Top, first.Top + static_cast<float>(row) * page.shp[0].Height);
                    EXPECT_TRUE(ctl->OwnVisible());
                }
                // Captions come from consecutive resource strings starting at 1552, one per editor
                // index; the first is also checked as literal text below.
                EXPECT_EQ(page.lbl[i].Caption(), GetResString(1552 + i));
                // Every editor a window of its own, with the kit's flags and a label cell.
                EXPECT_NE(page.TER[i].hWnd(), 0u);
                EXPECT_EQ(page.TER[i].Kit().flags3 & 0xA0, 0xA0);
            }
        }
        EXPECT_EQ(page.lbl[0].Caption(), "Tab 1:");
        Leave(page);
    }
}

TEST_F(ManyEntriesTest, ATabProductInPortraitTurnsItsLabels) {
    gTabMode = true;
    gLandscape = false;
    frm12& page = ShowManyEntries(Tabs());
    EXPECT_EQ(gEditorCount, 5);
    // In portrait tab mode the shape is turned: its width takes the tab's 1.75 inch height and its
    // height the 0.5 inch width, at 1440 per inch.
    EXPECT_FLOAT_EQ(page.shp[0].Width, 1.75f * 1440);
    EXPECT_FLOAT_EQ(page.shp[0].Height, 0.5f * 1440);
    EXPECT_EQ(page.shp[0].FillStyle, forms::vbFSSolid);
    EXPECT_EQ(page.shp[0].FillColor, forms::RGB(255, 255, 255));
    // The editor covers the turned printable area and one pixel more each side.
    // Width (1.75 - 0.15 - 0.2) x 1440 / 15 + 2 = 136.4 pixels; left (3840 + 216) / 15 - 1 = 269.4.
    ASSERT_FLOAT_EQ(page.shp[0].Left, 3840);
    // The pixel values are cut to whole pixels before scaling back by 15: 136.4 gives 136 × 15 =
    // 2040, and 269.4 gives 269 × 15 = 4035.
    EXPECT_FLOAT_EQ(page.TER[0].Width, 136 * 15);
    EXPECT_FLOAT_EQ(page.TER[0].Left, 269 * 15);
    // The turned editors step down by the tab's 0.5 inch width rather than the layout's vertical
    // pitch of 2: 4 × 0.5 × 1440 = 2880.
    EXPECT_FLOAT_EQ(page.TER[4].Top, page.TER[0].Top + 4 * 0.5f * 1440);
    Leave(page);

    // Landscape: one editor per tab across, the label as it is.
    gLandscape = true;
    LabelLayout across = Tabs();
    // In landscape the editor count follows Across (3), not the layout's TextCount of 5.
    across.Across = 3;
    frm12& turned = ShowManyEntries(across);
    EXPECT_EQ(gEditorCount, 3);
    EXPECT_FLOAT_EQ(turned.shp[0].Width, 0.5f * 1440);
}

TEST_F(ManyEntriesTest, AScrollBarShowsOnlyWhereTheEntriesGoBeyondTheRoom) {
    struct Case {
        const char* name;
        LabelLayout layout;
        // The expected scroll bars for each case, with tabs deciding tab mode; across is the
        // horizontal bar and down the vertical one.
        bool tabs, across, down;
    } cases[] = {
        {"four entries fit", Entries(4), false, false, false},
        {"five tabs are taller than the room", Tabs(), true, false, true},
        {"twelve entries in three columns", Entries(12), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gTabMode = c.tabs;
        gLandscape = false;
        frm12& page = ShowManyEntries(c.layout);
        EXPECT_EQ(page.hscrEntries.OwnVisible(), c.across);
        EXPECT_EQ(page.vscrEntries.OwnVisible(), c.down);
        // The room with its bars stays inside the room the page gives it.
        EXPECT_LE(page.picEntries.Left + page.picEntries.Width + (c.down ? page.vscrEntries.Width : 0), 8535);
        Leave(page);
    }
}

TEST_F(ManyEntriesTest, ShapesFollowTheProductsOutline) {
    // Shape values 0, 1 and 2 map in order to these three kinds, checked on both editors.
    const int kinds[] = {forms::vbShapeRectangle, forms::vbShapeRoundedRectangle, forms::vbShapeCircle};
    for (int shape = 0; shape < 3; ++shape) {
        LabelLayout l = Entries(2);
        l.Shape = static_cast<std::int16_t>(shape);
        frm12& page = ShowManyEntries(l);
        EXPECT_EQ(page.shp[0].Kind, kinds[shape]);
        EXPECT_EQ(page.shp[1].Kind, kinds[shape]);
        Leave(page);
    }
}

TEST_F(ManyEntriesTest, TextsAreStoredUpToTheLastOneOutsideTabModeAndAllInIt) {
    struct Case {
        bool tabMode;
        std::vector<std::string> stored;
        std::string digits;
    } cases[] = {
        {false, {"First", "", "Third"}, "101"},
        {true, {"First", "", "Third", "", ""}, "10100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabMode);
        gTabMode = c.tabMode;
        LabelLayout l = c.tabMode ? Tabs() : Entries(5);
        ShowManyEntries(l);
        // Each editor that gets the focus takes the centring of the one left.
        Do("type frm12.TER(0) \"First\"\nchoose frm12.ActiveBar1 \"VertCenterAlign\"\n"
           "type frm12.TER(1) \"x{BS}\"\nchoose frm12.ActiveBar1 \"VertTopAlign\"\n"
           "type frm12.TER(2) \"Third\"\nchoose frm12.ActiveBar1 \"VertCenterAlign\"\nclick frm12.cmdNext");
        EXPECT_EQ(StoredTexts(), c.stored);
        EXPECT_EQ(ReadProgramSetting("Mult VertCtr Index"), c.digits);
        EXPECT_EQ(gMultVertCtrIndex, c.digits);
        // Shown again: the texts and their centring come back.
        frm12& page = ShowManyEntries(l);
        EXPECT_EQ(CellText(page.TER[0]), "First");
        EXPECT_EQ(CellText(page.TER[2]), "Third");
        TextFormat f;
        ReadTextFormat(page.TER[1], f);
        EXPECT_EQ(f.VertCenter, 0);
        ReadTextFormat(page.TER[2], f);
        EXPECT_EQ(f.VertCenter, -1);
        Leave(page);
        // Both the stored texts and the digit setting are cleared, so the tab-mode case does not
        // start with the first case's data.
        ClearSavedLabelData();
        WriteProgramSetting("Mult VertCtr Index", "");
    }
}

TEST_F(ManyEntriesTest, TheStoredDigitsArePaddedByTheTextCountEvenInTabMode) {
    // "10" covers only two of the four entries; the missing two take the layout's VertCenter of 1,
    // giving "1011". "1010101" is longer than the five tabs and is cut to "10101".
    WriteProgramSetting("Mult VertCtr Index", "10");
    LabelLayout l = Entries(4);
    l.VertCenter = 1;
    Leave(ShowManyEntries(l));
    EXPECT_EQ(gMultVertCtrIndex, "1011");
    WriteProgramSetting("Mult VertCtr Index", "1010101");
    gTabMode = true;
    Leave(ShowManyEntries(Tabs()));
    EXPECT_EQ(gMultVertCtrIndex, "10101");
}

TEST_F(ManyEntriesTest, SelectAllWithBoldMakesEveryTextBoldUntilAClickEndsIt) {
    frm12& page = ShowManyEntries(Entries(4));
    Do("type frm12.TER(0) \"a\"\ntype frm12.TER(1) \"b\"\ntype frm12.TER(3) \"d\"\nclick frm12.cmdSelectAll\n"
       "choose frm12.ActiveBar1 \"Bold\"");
    EXPECT_TRUE(page.SelectAllMode);
    for (int i : {0, 1, 3}) {
        const ter::Model& doc = page.TER[i].Kit().doc;
        // Only editors with text are checked, since At(0) needs a first character; the empty
        // editor 2 is then clicked to end select-all.
        EXPECT_EQ(doc.Font(doc.At(0).font).style & ter::kStyleBold, ter::kStyleBold) << i;
    }
    Do("click frm12.TER(2) 20 20");
    EXPECT_FALSE(page.SelectAllMode);
}

TEST_F(ManyEntriesTest, SelectAllWithDeleteEmptiesEveryEditorWhereverTheFocusIs) {
    // One key path deletes where the button leaves the focus, the other tabs twice and uses
    // Backspace; both must empty all four editors.
    for (const char* keys : {"{Del}", "{Tab}{Tab}{BS}"}) {
        SCOPED_TRACE(keys);
        frm12& page = ShowManyEntries(Entries(4));
        Do("type frm12.TER(0) \"a\"\ntype frm12.TER(1) \"b\"\ntype frm12.TER(3) \"d\"\nclick "
           "frm12.cmdSelectAll\n"
           "type \"" +
           std::string(keys) + "\"");
        for (int i = 0; i < 4; ++i) EXPECT_EQ(CellText(page.TER[i]), "") << i;
        Leave(page);
    }
}

// The format keys act on every editor, the focused one too, wherever the focus is; Ctrl+Z undoes
// in each editor once.
TEST_F(ManyEntriesTest, SelectAllWithTheFormatKeysFormatsEveryEditorWhereverTheFocusIs) {
    struct Case {
        const char* keys;
        bool bold;
    };
    // The third case adds Ctrl+Z after Ctrl+B, which must take the bold off in every editor; the
    // text check confirms the undo removed only the format.
    for (const Case& c : {Case{"^b", true}, Case{"{Tab}{Tab}^b", true}, Case{"{Tab}{Tab}^b^z", false}}) {
        SCOPED_TRACE(c.keys);
        frm12& page = ShowManyEntries(Entries(4));
        Do("type frm12.TER(0) \"a\"\ntype frm12.TER(1) \"b\"\ntype frm12.TER(3) \"d\"\nclick "
           "frm12.cmdSelectAll\ntype \"" +
           std::string(c.keys) + "\"");
        for (int i : {0, 1, 3}) {
            const ter::Model& doc = page.TER[i].Kit().doc;
            EXPECT_EQ((doc.Font(doc.At(0).font).style & ter::kStyleBold) != 0, c.bold) << i;
        }
        EXPECT_EQ(CellText(page.TER[0]) + CellText(page.TER[1]) + CellText(page.TER[3]), "abd");
        Leave(page);
    }
}

TEST_F(ManyEntriesTest, TheFocusCarriesTheFormatAndTabWalksTheEditors) {
    frm12& page = ShowManyEntries(Entries(3));
    // Tab in editor 0 moves the focus on; editor 1 must then hold the vertical centring chosen in
    // editor 0.
    Do("type frm12.TER(0) \"a\"\nchoose frm12.ActiveBar1 \"VertCenterAlign\"\ntype frm12.TER(0) \"{Tab}\"");
    EXPECT_TRUE(page.TER[1].HasFocus());
    TextFormat f;
    ReadTextFormat(page.TER[1], f);
    EXPECT_EQ(f.VertCenter, -1);
    // Two more Tabs pass editor 2 and reach the select-all button, and Shift+Tab from editor 0
    // goes back to the toolbar's FontSize tool.
    Do("type \"{Tab}{Tab}\"");
    EXPECT_TRUE(page.cmdSelectAll.HasFocus());
    Do("click frm12.TER(0) 20 20\ntype \"+{Tab}\"");
    EXPECT_EQ(page.ActiveBar1.ActiveTool(), page.ActiveBar1.FindTool("FontSize"));
    EXPECT_EQ(CellText(page.TER[0]), "a");  // no Tab character typed on the way
}

// The page has no zoom: its Zoom box is disabled and shows the editors' real size.
TEST_F(ManyEntriesTest, TheDisabledZoomBoxShowsTheEditorsRealSize) {
    frm12& page = ShowManyEntries(Entries(3));
    const bar::Tool& zoom = page.ActiveBar1.ToolOf("Standard", "Zoom");
    EXPECT_FALSE(zoom.Enabled);
    EXPECT_EQ(zoom.Text, "100%");
    EXPECT_EQ(page.TER[0].Kit().zoom, 100);
}

TEST_F(ManyEntriesTest, EveryEditorGetsTheKeyboardsCharacterSet) {
    // The keyboard language is set before the page is shown, so each editor already takes its
    // character set when it is made.
    sys::SetKeyboardLanguage(1049);
    frm12& page = ShowManyEntries(Entries(3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(page.TER[i].Kit().charset, 204) << i;
}

TEST_F(ManyEntriesTest, NextWithNoTextIsRefused) {
    // An old stored text and digit string are set up first, so the refused Next can be seen to
    // empty both while the page stays loaded.
    WriteDataFile("KeltoWz5.DAT", std::string("{\\rtf1 old}") + '\0');
    WriteProgramSetting("Mult VertCtr Index", "1");
    frm12& page = ShowManyEntries(Entries(3));
    Do("click frm12.cmdSelectAll\ntype \"{Del}\"\nclick frm12.cmdNext\nexpect message \"at least one "
       "entry\"\n"
       "expect page frm12");
    EXPECT_TRUE(page.Loaded());
    EXPECT_EQ(ReadDataFile("KeltoWz5.DAT"), "");
    EXPECT_EQ(ReadProgramSetting("Mult VertCtr Index"), "");
}

}  // namespace
