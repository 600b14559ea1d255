// Merge fields act as wholes in the label editors: typed and clicked as a person does.
#include <gtest/gtest.h>

#include "engine/builder/RTF.h"
#include "platform/system/locale.h"
#include "tests/design/design_test_support.h"

using namespace kelto;
using testsupport::DesignTest;

namespace {

// The label editor holding text, the caret at pos.
void Holding(ter::TerControl& ed, const std::string& text, int pos) {
    ter::InsertTerText(ed.hWnd(), text, true);
    ter::SetTerCursorPos(ed.hWnd(), pos, -1, true);
}

}  // namespace

TEST_F(DesignTest, ArrowsStepOverAField) {
    auto& f = Form();
    struct Case {
        const char* keys;
        int from;
        const char* shown;
    } cases[] = {
        {"{Right}", 2, "A \xABName\xBB| B#=/"},  // just before the opening marker
        {"{Right}", 3, "A \xABName\xBB| B#=/"},
        {"{Left}", 8, "A |\xABName\xBB B#=/"},  // just after the closing marker
        {"{Left}", 5, "A |\xABName\xBB B#=/"},
        {"{Right}", 8, "A \xABName\xBB |B#=/"},  // outside a field the kit moves one
    };
    for (const auto& c : cases) {
        ter::SetTerCursorPos(W(), 0, 0, true);
        Ed().SetData("");
        MakeLabelCell(Ed());
        Holding(Ed(), "A \xABName\xBB B", c.from);
        f.TER[1].SetFocus();
        forms::UserType(c.keys);
        EXPECT_EQ(Shown(), c.shown) << c.keys << " from " << c.from;
    }
}

TEST_F(DesignTest, UpAndDownLandAtTheNearerEndOfAField) {
    auto& f = Form();
    // Line 1 holds a field; the caret comes down from line 0 at a column inside it.
    struct Case {
        int column;
        const char* shown;
    } cases[] = {
        {1, "abcdefghij/|\xABNam\xBB xy#=/"},  // one step back, four forward: before
        {4, "abcdefghij/\xABNam\xBB| xy#=/"},  // four back, one forward: after
        {3, "abcdefghij/\xABNam\xBB| xy#=/"},  // a tie goes after
    };
    for (const auto& c : cases) {
        Ed().SetData("");
        MakeLabelCell(Ed());
        Holding(Ed(), "abcdefghij\r\xABNam\xBB xy", c.column);
        f.TER[1].SetFocus();
        forms::UserType("{Down}");
        EXPECT_EQ(Shown(), c.shown) << c.column;
    }
}

TEST_F(DesignTest, BackspaceAndDeleteTakeAFieldWhole) {
    auto& f = Form();
    struct Case {
        const char* keys;
        int from;
        const char* shown;
    } cases[] = {
        {"{BS}", 9, "To |, B#=/"},             // just after the closing marker
        {"{Del}", 3, "To |, B#=/"},            // just before the opening marker
        {"{BS}", 2, "T| \xABName\xBB, B#=/"},  // elsewhere the kit deletes one character
    };
    for (const auto& c : cases) {
        Ed().SetData("");
        MakeLabelCell(Ed());
        Holding(Ed(), "To \xABName\xBB, B", c.from);
        f.TER[1].SetFocus();
        forms::UserType(c.keys);
        EXPECT_EQ(Shown(), c.shown) << c.keys << " from " << c.from;
    }
}

// A closing marker without an opening one is no field: Backspace after it deletes only it
// (it used to select from position -1 and delete the text before it).
TEST_F(DesignTest, BackspaceAfterAStrayClosingMarkerDeletesOnlyIt) {
    auto& f = Form();
    Holding(Ed(), "Dear\xBB", 5);
    f.TER[1].SetFocus();
    forms::UserType("{BS}");
    EXPECT_EQ(Shown(), "Dear|#=/");
    // And before a stray opening marker Delete takes just it.
    Ed().SetData("");
    MakeLabelCell(Ed());
    Holding(Ed(), "x\xAB tail", 1);
    forms::UserType("{Del}");
    EXPECT_EQ(Shown(), "x| tail#=/");
}

TEST_F(DesignTest, TheFieldAloneOnItsLineTakesItsLineEndOnTheFieldLayoutPage) {
    auto& f = Form();
    f.TER.KeyDown = [&](int i, int& key, int shift) {
        EditorKeyDown(f.TER[i], key, shift, false, true, nullptr, false);
    };
    Holding(Ed(), "A\r\xABName\xBB\rB", 8);
    f.TER[1].SetFocus();
    forms::UserType("{BS}");
    EXPECT_EQ(Shown(), "A/|B#=/");
}

TEST_F(DesignTest, AClickInsideAFieldSelectsItAndShiftClickExtendsToItsFarEnd) {
    auto& f = Form();
    Holding(Ed(), "ab \xABName\xBB cd", 0);
    auto at = [this](int column) { return AtColumn(column); };
    forms::UserClick(f.TER[1], at(5), 40);
    EXPECT_EQ(Shown(), "ab [\xABName\xBB]| cd#=/");
    forms::UserClick(f.TER[1], at(1), 40);
    EXPECT_EQ(Shown(), "a|b \xABName\xBB cd#=/");
    // The person holds Shift down (its key-down anchors at the caret), then clicks.
    forms::PressKey(forms::KeyStroke{forms::vbKeyShift, forms::vbShiftMask, 0});
    f.TER[1].UserClick(forms::vbLeftButton, forms::vbShiftMask, at(6), 40);
    EXPECT_EQ(Shown(), "a[b \xABName\xBB]| cd#=/");
}

// A placement made by a button after a Shift+click does not extend from the old anchor.
TEST_F(DesignTest, ProgramPlacementsIgnoreAStaleShift) {
    auto& f = Form();
    Holding(Ed(), "ab \xABName\xBB cd", 0);
    f.TER[1].UserClick(forms::vbLeftButton, forms::vbShiftMask, 130, 40);
    ASSERT_TRUE(gShiftHeld);
    FieldSpan span;
    span.Line = 0;
    span.Column = 7;  // nearer the closing marker
    ASSERT_TRUE(CaretInField(Ed(), span));
    FindFieldEnd(Ed(), span);
    PlaceCaretAtField(Ed(), span, false);
    EXPECT_EQ(Shown(), "ab \xABName\xBB| cd#=/");
}

TEST_F(DesignTest, MarkersFollowTheCodePage) {
    struct Case {
        int codePage;
        const char* open;
        const char* close;
    } cases[] = {{1252, "\xAB", "\xBB"}, {932, "<", ">"}, {999, "<", ">"}, {1000, "\xAB", "\xBB"}};
    for (const auto& c : cases) {
        sys::SetACP(c.codePage);
        ChooseFieldDelimiters();
        EXPECT_EQ(gFieldOpen, c.open) << c.codePage;
        EXPECT_EQ(gFieldClose, c.close) << c.codePage;
    }
}

TEST_F(DesignTest, CtrlShortcutsAndTheGuardTheyLeave) {
    auto& f = Form();
    Holding(Ed(), "word", 4);
    f.TER[1].SetFocus();
    forms::UserType("+{Home}");
    forms::UserType("^b");
    TextFormat format;
    ReadTextFormat(Ed(), format);
    EXPECT_EQ(format.Bold, -1);
    // A key that is not in text 1699 applies nothing; the kit's caret commands stay cancelled.
    forms::UserType("^q");
    EXPECT_TRUE(gCommandGuard);
    ter::SetTerCursorPos(W(), 0, 2, true);
    f.TER[1].UserClick(forms::vbLeftButton, 0, 30, 40);  // the page's own routine still places it
    EXPECT_EQ(Shown(), "|word#=/");
    forms::UserType("{Right}");  // a plain key: the page's routine moves, the kit's own is cancelled
    EXPECT_EQ(Shown(), "w|ord#=/");
}

// Ctrl+select-all selects the cell's text, or, in an editor without a table, everything.
TEST_F(DesignTest, SelectAllWithAndWithoutATable) {
    auto& f = Form();
    Holding(Ed(), "one\rtwo", 0);
    f.TER[1].SetFocus();
    forms::UserType("^a");
    EXPECT_EQ(Shown(), "[one/two]|#=/");
    Ed().SetData("");
    ter::InsertTerText(W(), "plain", true);
    forms::UserType("^a");
    EXPECT_EQ(Shown(), "[plain]|/");
}

TEST_F(DesignTest, TheEditMenuFollowsTheKitsCommands) {
    auto& f = Form();
    ter::InsertTerText(W(), "one two", true);
    UpdateEditMenu(f, 1);
    EXPECT_FALSE(f.mnuEditItem(2).Enabled());  // nothing selected: no cut
    EXPECT_TRUE(f.mnuEditItem(0).Enabled());   // the typing can be undone
    EXPECT_TRUE(f.mnuEditItem(7).Enabled());
    RunEditMenuCommand(Ed(), 7, true);
    EXPECT_EQ(Shown(), "[one two]|#=/");
    UpdateEditMenu(f, 1);
    EXPECT_TRUE(f.mnuEditItem(2).Enabled());
    RunEditMenuCommand(Ed(), 3, true);  // copy
    RunEditMenuCommand(Ed(), 5, true);  // delete
    EXPECT_EQ(Shown(), "|#=/");
    RunEditMenuCommand(Ed(), 4, true);  // paste
    EXPECT_EQ(Shown(), "one two|#=/");
    RunEditMenuCommand(Ed(), 0, true);  // undo
    EXPECT_EQ(Shown(), "|#=/");
    RunEditMenuCommand(Ed(), 6, true);  // no item: nothing
    EXPECT_EQ(Shown(), "|#=/");
    // Without cell selection, item 7 is the kit's select-all.
    RunEditMenuCommand(Ed(), 7, false);
    EXPECT_EQ(Shown(), "[#=]|/");
}

// Shift goes down before the keys typed with it: its key-down anchors the selection, and the
// selection then grows over a field as a whole.
TEST_F(DesignTest, ShiftArrowsSelectOverAFieldFromTheAnchor) {
    auto& f = Form();
    Holding(Ed(),
            "ab\xAB"
            "Name\xBB"
            "cd",
            1);
    f.TER[1].SetFocus();
    forms::UserType("+{Right 2}");
    EXPECT_EQ(Shown(),
              "a[b\xAB"
              "Name\xBB]|cd#=/");
    EXPECT_FALSE(gAnchorActive);  // the Shift key came up again
    forms::UserType("{Left}");
    EXPECT_EQ(Shown(),
              "a|b\xAB"
              "Name\xBB"
              "cd#=/");
    // An opening marker without its closing one is no field: Shift there selects nothing.
    Ed().SetData("");
    MakeLabelCell(Ed());
    Holding(Ed(),
            "x\xAB"
            "ab",
            2);
    forms::UserType("N");
    EXPECT_EQ(Shown(),
              "x\xAB"
              "N|ab#=/");
}

// A drag: the selection starts where the pointer first moves with the button down and grows
// over a field as a whole.
TEST_F(DesignTest, ADragSelectsOverAFieldAsAWhole) {
    auto& f = Form();
    Holding(Ed(),
            "ab \xAB"
            "Name\xBB cd",
            0);
    auto at = [this](int column) { return AtColumn(column); };
    forms::UserPress(f.TER[1], at(1), 40);
    EXPECT_EQ(Shown(),
              "a|b \xAB"
              "Name\xBB cd#=/");
    f.TER[1].RaiseMouseMove(forms::vbLeftButton, 0, at(1), 40);
    f.TER[1].RaiseMouseMove(forms::vbLeftButton, 0, at(5), 40);
    EXPECT_EQ(Shown(),
              "a[b \xAB"
              "Name\xBB]| cd#=/");
    f.TER[1].RaiseMouseMove(forms::vbLeftButton, 0, at(12), 40);
    EXPECT_EQ(Shown(),
              "a[b \xAB"
              "Name\xBB cd]|#=/");
    forms::UserRelease(f.TER[1], at(12), 40);
}
