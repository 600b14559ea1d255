#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/forms/forms.h"
#include "platform/system/clipboard.h"
#include "platform/system/windows.h"
#include "tests/platform/editor/editor_test_support.h"

using namespace ter;
using testsupport::EditorTest;

namespace {

// A label cell: a one-cell table with the kit's keep-in-cell flag, as the label pages make it.
void MakeCell(HWND w, int width = 2880, int height = 1440) {
    ASSERT_TRUE(TerCreateTable(w, 1, 1, false));
    ASSERT_TRUE(TerPosTable(w, 0, 0, 0, kCellStart, true));
    TerSetFlags3(w, true, 0xA0);
    TerSetTableColWidth(w, width, true);
    TerRowHeight(w, -height, true, false);
}

std::string Take(int handle, int size) { return HandleToStr(handle, size); }

}  // namespace

TEST_F(EditorTest, TheEditorIsAControlWithAWindow) {
    auto& f = Form();
    ASSERT_NE(W(0), 0u);
    EXPECT_NE(W(0), W(1));
    EXPECT_EQ(sys::GetClassName(W(0)), "TER32");
    EXPECT_EQ(TerFromWindow(W(1)), &f.TER[1]);
    forms::UserType(f.TER[1], "Hi");
    EXPECT_TRUE(f.TER[1].HasFocus());
    forms::UserType("{Tab}");  // the editor takes Tab itself
    EXPECT_TRUE(f.TER[1].HasFocus());
    EXPECT_EQ(Shown(1), "Hi\t|/");
    // Session scripts reach it as any control.
    auto result = forms::RunSessionScript(
        "click frmEdit.TER(0) 20 20\ntype \"ab{Left}{BS}\"\n"
        "expect text frmEdit.TER(0) \"b\"\nexpect text frmEdit.TER(1) \"Hi\t\"\n",
        nullptr);
    EXPECT_TRUE(result.ok) << result.Describe();
    f.Unload();
    EXPECT_EQ(TerFromWindow(W(1)), nullptr);
    // A new load starts empty.
    f.Show();
    EXPECT_EQ(Shown(1), "|/");
}

TEST_F(EditorTest, EventsComeWithTheIndexBeforeTheKitActsAndAfterTheCaretMoves) {
    auto& f = Form();
    f.TER[0].Kit().InsertText("abc");
    forms::UserClick(f.TER[0], 15, 15);  // before "a"
    f.log.clear();
    forms::UserType("{Right}");
    EXPECT_EQ(f.log, (std::vector<std::string>{"KeyDown(0,39)", "Notice(0,1,605)", "CaretMoved(0)",
                                               "Selection(0:0,1-0,1)"}));
    // A handler that ignores the command keeps the caret where it is.
    f.TER.CommandNotice = [&](int i, int kind, int value) {
        if (kind == kNoticeCommand && value == kCmdRight) TerIgnoreCommand(W(i));
    };
    forms::UserType("{Right}");
    EXPECT_EQ(Shown(0), "a|bc/");
    forms::UserType("{Left}");
    EXPECT_EQ(Shown(0), "|abc/");
    // Shift extends from the anchor.
    f.TER.CommandNotice = nullptr;
    Kit(0).SetCaret(3);
    forms::UserType("+{Left}+{Left}");
    EXPECT_EQ(Shown(0), "a[|bc]/");
}

TEST_F(EditorTest, ClickPlacesTheCaretByTheLayoutMetric) {
    auto& f = Form();
    HWND w = W(0);
    InsertTerText(w, "abcd\rxy", true);
    // 10 pt: a and b 111 twips wide (the toolkit's 556 thousandths of 200), c, x and y 100, each
    // line 240 twips high. The middle of b, at 166 twips, lies in the pixel at 165 to 180.
    struct Case {
        float x, y;
        int line, column;
    } cases[] = {{0, 0, 0, 0},     {179, 10, 0, 1},  {180, 10, 0, 2},
                 {5000, 10, 0, 4}, {120, 250, 1, 1}, {10, 1900, 1, 0}};
    for (const auto& c : cases) {
        forms::UserClick(f.TER[0], c.x, c.y);
        int line = -1, column = -1;
        GetTerCursorPos(w, line, column);
        EXPECT_EQ(line, c.line) << c.x << " " << c.y;
        EXPECT_EQ(column, c.column) << c.x << " " << c.y;
    }
    // Shift+click selects from the caret.
    SetTerCursorPos(w, 0, 1, true);
    f.TER[0].UserClick(forms::vbLeftButton, forms::vbShiftMask, 300, 10);
    EXPECT_EQ(Shown(0), "a[bc]|d/xy/");
    // The caret's pixels at zoom 200: "xy" 's y is one line down.
    TerSetZoom(w, 200);
    SetTerCursorPos(w, 1, 1, true);
    int x = 0, y = 0;
    ASSERT_TRUE(GetCaretPos(x, y));
    EXPECT_EQ(x, 13);  // 200 twips
    EXPECT_EQ(y, 32);  // 480 twips
}

// Rich text found by fuzzing: a picture declared millions of twips wide. Its line, some 22.8
// million twips long, is far too long for twips times the zoom in an int; the caret's pixels,
// and the place under a point, are worked out in a wider type and kept to what an int holds.
TEST_F(EditorTest, TheCaretOnALineMillionsOfTwipsLong) {
    const std::string host = testsupport::FixturePath("fuzz/editor-caret-long-line.rtf");
    if (host.empty()) GTEST_SKIP() << "fixture fuzz/editor-caret-long-line.rtf is absent";
    HWND w = W(0);
    InsertTerText(w, "Dear Name", true);
    ASSERT_TRUE(InsertRtfBuf(w, testsupport::ReadHostFile(host), -1, -1, -1, true));
    int line = 0, column = 0;
    GetTerCursorPos(w, line, column);
    long long twips = Kit().Layout()[static_cast<std::size_t>(line)].x;
    for (int pos = Kit().Caret() - column; pos < Kit().Caret(); ++pos) twips += Kit().AdvanceAt(pos);
    ASSERT_GT(twips, 20'000'000);
    int lineY = 0;
    for (int zoom : {1000, 100}) {
        SCOPED_TRACE(zoom);
        TerSetZoom(w, zoom);
        int x = 0, y = 0;
        ASSERT_TRUE(GetCaretPos(x, y));
        EXPECT_EQ(x, std::llround(static_cast<double>(twips) * zoom / 100 / 15));
        EXPECT_GE(y, 0);
        lineY = y;
    }
    // A point far beyond the line's end, or above and left of the text, lands at its ends.
    EXPECT_EQ(Kit().PositionAt(std::numeric_limits<int>::max(), lineY), Kit().doc.LineEnd(line));
    EXPECT_EQ(Kit().PositionAt(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()), 0);
}

TEST_F(EditorTest, ACellKeepsTheCaretAndCentresItsLinesVertically) {
    Form();
    HWND w = W(0);
    MakeCell(w, 2880, 1440);
    InsertTerText(w, "one\rtwo", true);
    EXPECT_EQ(Shown(0), "one/two|#=/");
    TerCommand(w, kCmdRight);
    EXPECT_EQ(Shown(0), "one/two|#=/");  // kept in the cell
    TerCommand(w, kCmdTextStart);
    EXPECT_EQ(Shown(0), "|one/two#=/");
    // Two lines of 240 in a row of exactly 1440: centred, they move down by 480.
    auto boxes = Kit(0).Layout();
    EXPECT_EQ(boxes[0].y, 0);
    SelectTerText(w, 0, 0, 0, 1, true);
    TerCellVertAlign(w, kSelectedCells, kCellVertCentre, true);
    boxes = Kit(0).Layout();
    EXPECT_EQ(boxes[0].y, 480);
    EXPECT_EQ(boxes[1].y, 720);
    EXPECT_EQ(boxes[3].y, 1440);  // the paragraph after the table
    int cell = 0, width = 0, flags = 0;
    ASSERT_TRUE(TerGetLineInfo(w, 1, cell));
    ASSERT_TRUE(TerGetCellInfo(w, cell, width, flags));
    EXPECT_EQ(width, 2880);
    EXPECT_EQ(flags, kCellVertCentre);
    // The cell's text, as the label pages read it, and the cell end is never deleted.
    Form().TER[0].SetDataFormat(kFormatText);
    int size = 0;
    const int handle = GetTerBuffer(w, size);
    EXPECT_EQ(Take(handle, size), "one\r\ntwo\x15\r\n");
    TerPosTable(w, -1, 0, 0, kCellEnd, false);
    EXPECT_FALSE(TerCommand(w, kCmdDelete));
    EXPECT_EQ(OpenBlocks(), 0);
}

// A window three lines high keeps the caret's line in view: typing, Enter, Backspace and the
// arrow keys scroll it a line at a time, down past its last line and back up, and a click lands
// on the line shown at the point. Only the view moves: the text and its layout stay as typed.
TEST_F(EditorTest, TheWindowScrollsToKeepTheCaretsLineInView) {
    auto& f = Form();
    const HWND w = W(0);
    f.TER[0].Move(300, 300, 6000, 750);  // 48 pixels inside the border: three lines of 10 pt
    MakeCell(w, 2880, 720);
    struct Step {
        const char* keys;
        int caretLine, firstShown;
    } steps[] = {
        {"one{Enter}two{Enter}three", 2, 0},
        {"{Enter}four", 3, 1},
        {"{Enter}five", 4, 2},
        {"{Enter}six", 5, 3},
        {"{BS}{BS}{BS}{BS}", 4, 2},  // the text shorter: no empty room below it
        {"{Up}", 3, 2},
        {"{Up}{Up}", 1, 1},
        {"{Up}", 0, 0},
        {"{Down}{Down}{Down}", 3, 1},
        {"^{Home}", 0, 0},
    };
    f.TER[0].SetFocus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        forms::UserType(step.keys);
        int line = -1, column = -1;
        GetTerCursorPos(w, line, column);
        EXPECT_EQ(line, step.caretLine);
        EXPECT_EQ(Kit().FirstShownLine(), step.firstShown);
        int x = 0, y = -1;
        ASSERT_TRUE(GetCaretPos(x, y));
        EXPECT_EQ(y, (step.caretLine - step.firstShown) * 16);
    }
    EXPECT_EQ(Kit().PlainText(), "one\r\ntwo\r\nthree\r\nfour\r\nfive\x15\r\n");
    EXPECT_EQ(Kit().Layout()[4].y, 960);  // below the row's 720 twips, as typed

    // Scrolled to the end, a click at the top of the window lands on the first line shown.
    forms::UserType("^{End}");
    ASSERT_EQ(Kit().FirstShownLine(), 2);
    forms::UserClick(f.TER[0], 20, 20);
    int line = -1, column = -1;
    GetTerCursorPos(w, line, column);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(Kit().FirstShownLine(), 2);
}

// Keys deliver bytes of the keyboard's code page: what is typed under a character set is
// written in a font of that set, so the RTF names the letters typed; text typed before keeps
// the ANSI set, and the set survives the way back into an editor.
TEST_F(EditorTest, TypedTextTakesTheKeyboardsCharacterSet) {
    auto& f = Form();
    const HWND w = W(0);
    forms::UserType(f.TER[0], "A ");
    ASSERT_TRUE(TerSetCharSet(w, 161));
    forms::UserType(f.TER[0], "\xE1\xE2\xE3");
    ASSERT_TRUE(TerSetCharSet(w, 204));
    forms::UserType(f.TER[0], "\xC6");
    const std::string fonts =
        "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fswiss\\fcharset161 Arial;}{\\f2\\fswiss\\fcharset204 "
        "Arial;}}";
    const std::string text = "\\f0\\fs20 A \\plain\\f1\\fs20\\'e1\\'e2\\'e3\\plain\\f2\\fs20\\'c6}";
    int size = 0;
    const int handle = GetTerBuffer(w, size);
    const std::string rtf = Take(handle, size);
    EXPECT_NE(rtf.find(fonts), std::string::npos) << rtf;
    EXPECT_NE(rtf.find(text), std::string::npos) << rtf;
    ASSERT_TRUE(InsertRtfBuf(W(1), rtf, -1, -1, -1, true));
    const int handle1 = GetTerBuffer(W(1), size);
    const std::string again = Take(handle1, size);
    EXPECT_NE(again.find(fonts), std::string::npos) << again;
    EXPECT_NE(again.find(text), std::string::npos) << again;
}

TEST_F(EditorTest, PlainTextOfTheContent) {
    struct Case {
        const char* typed;
        std::string text;
    } cases[] = {{"", ""}, {"\r", "\r\n"}, {"abc", "abc\r\n"}, {"abc\r", "abc\r\n"}, {"a\rb", "a\r\nb\r\n"}};
    auto& f = Form();
    f.TER[0].SetDataFormat(kFormatText);
    for (const auto& c : cases) {
        f.TER[0].SetData("");
        InsertTerText(W(0), c.typed, true);
        EXPECT_EQ(f.TER[0].Data(), c.text) << c.typed;
    }
    // A picture is one placeholder byte.
    f.TER[0].SetData("");
    EXPECT_NE(TerPastePicture(W(0), 14, "EMF", 300, 200, true), 0);
    EXPECT_EQ(f.TER[0].Data(), std::string(1, kPictureChar) + "\r\n");
}

TEST_F(EditorTest, PendingFormatSurvivesOnAnEmptyParagraphOnly) {
    Form();
    HWND w = W(0);
    InsertTerText(w, "ab\r", true);
    // On the empty paragraph: bold stays when the caret leaves and comes back.
    SetTerCharStyle(w, kStyleBold, true, true);
    SetTerCursorPos(w, 0, 0, true);
    SetTerCursorPos(w, 1, 0, true);
    InsertTerText(w, "c", true);
    std::string face;
    int points = 0, style = 0;
    GetFontInfo(w, TerGetEffectiveFont(w), face, points, style);
    EXPECT_EQ(style & kStyleBold, kStyleBold);
    // Inside text: the pending format goes with a caret move.
    SetTerCursorPos(w, 0, 1, true);
    SetTerPointSize(w, 20, true);
    GetFontInfo(w, TerGetEffectiveFont(w), face, points, style);
    EXPECT_EQ(points, 20);
    SetTerCursorPos(w, 0, 2, true);
    SetTerCursorPos(w, 0, 1, true);
    GetFontInfo(w, TerGetEffectiveFont(w), face, points, style);
    EXPECT_EQ(points, 10);
}

// A size is points, or twips when negative; a size the kit cannot take changes nothing, so no
// character ever stands in 0 points or below.
TEST_F(EditorTest, FontSizesArePointsOrNegativeTwipsAndOthersAreRefused) {
    Form();
    HWND w = W(0);
    auto points = [this](int pos) { return Kit().doc.Font(Kit().doc.At(pos).font).points; };
    struct Case {
        int size, points;  // points 0: refused
    } cases[] = {
        {10, 10},       {-200, 10}, {-210, 10}, {-230, 12}, {-30, 2},    {1638, 1638},
        {-32760, 1638}, {0, 0},     {-9, 0},    {1639, 0},  {-32780, 0}, {std::numeric_limits<int>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(PointsOfSize(c.size), c.points);
        SetTerDefaultFont(w, "Arial", 7, 0, 0, true);
        InsertTerText(w, "ab", true);
        EXPECT_EQ(SetTerDefaultFont(w, "Arial", c.size, 0, 0, true), c.points != 0);
        EXPECT_EQ(Kit().defaultFont.points, c.points != 0 ? c.points : 7);
        // The size of a selection.
        SetTerPointSize(w, 9, true);  // nothing selected: only what is typed next
        SelectTerText(w, 0, 0, 0, 1, true);
        SetTerPointSize(w, 5, true);
        EXPECT_EQ(SetTerPointSize(w, c.size, true), c.points != 0);
        EXPECT_EQ(points(0), c.points != 0 ? c.points : 5);
        TerCommand(w, kCmdSelectAll);
        TerCommand(w, kCmdDelete);
    }
}

TEST_F(EditorTest, ProtectionLockAndUndo) {
    Form();
    HWND w = W(0);
    InsertTerText(w, "bar\rtext", true);
    SelectTerText(w, 0, 0, 1, 0, true);
    TerCommand(w, kCmdProtect);
    TerCommand(w, kCmdProtectionLock);  // on
    SelectTerText(w, 0, 1, 0, 2, true);
    EXPECT_FALSE(TerCommand(w, kCmdDelete));
    EXPECT_EQ(TerMenuEnable(w, kCmdCut), 1);
    SetTerCursorPos(w, 0, 1, true);
    EXPECT_FALSE(InsertTerText(w, "x", true));
    EXPECT_EQ(TerPastePicture(w, 14, "EMF", 10, 10, true), 0);
    // Unprotecting is a format change, which the lock allows; then the line can go.
    SelectTerText(w, 0, 0, 1, 0, true);
    SetTerCharStyle(w, kStyleProtected, false, true);
    EXPECT_TRUE(TerCommand(w, kCmdDelete));
    EXPECT_EQ(Shown(0), "|text/");
    // Undo steps back one change at a time; typed characters go as one.
    SetTerCursorPos(w, 0, 4, true);
    Form().TER[0].SetFocus();
    forms::UserType(" more");
    EXPECT_EQ(Shown(0), "text more|/");
    EXPECT_EQ(TerMenuEnable(w, kCmdUndo), 0);
    TerCommand(w, kCmdUndo);
    EXPECT_EQ(Shown(0), "text|/");
    TerCommand(w, kCmdUndo);
    EXPECT_EQ(Shown(0), "[bar/]|text/");
}

TEST_F(EditorTest, TheClipboardIsSharedByTheEditorsAndTheMachine) {
    Form();
    InsertTerText(W(0), "bold", true);
    SelectTerText(W(0), 0, 0, 0, 4, true);
    SetTerCharStyle(W(0), kStyleBold, true, true);
    EXPECT_EQ(TerMenuEnable(W(1), kCmdPaste), 1);  // the machine's clipboard is empty
    TerCommand(W(0), kCmdCopy);
    EXPECT_EQ(TerMenuEnable(W(1), kCmdPaste), 0);
    EXPECT_EQ(sys::ClipboardGetText(sys::CF_TEXT), "bold");
    EXPECT_NE(sys::ClipboardGetText(sys::CF_RTF).find("\\b bold"), std::string::npos);
    TerCommand(W(1), kCmdPaste);
    EXPECT_EQ(Shown(1), "bold|/");
    EXPECT_EQ(Kit(1).doc.Font(Kit(1).doc.At(0).font).style, kStyleBold);
    // Text another program put there is pasted as plain text.
    sys::ClipboardClear();
    sys::ClipboardSetText("Name", sys::CF_TEXT);
    TerCommand(W(1), kCmdPaste);
    EXPECT_EQ(Shown(1), "boldName|/");
    // Cut takes the selection away.
    SelectTerText(W(1), 0, 0, 0, 4, true);
    TerCommand(W(1), kCmdCut);
    EXPECT_EQ(Shown(1), "|Name/");
}

TEST_F(EditorTest, SelectionsAndBlocksHandedOut) {
    Form();
    HWND w = W(0);
    int size = -1;
    EXPECT_EQ(TerGetTextSel(w, size), 0);
    EXPECT_EQ(TerGetRtfSel(w, size), 0);
    InsertTerText(w, "one\rtwo", true);
    SelectTerText(w, 1, -1, 6, -1, true);  // absolute positions
    int handle = TerGetTextSel(w, size);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(Take(handle, size), "ne\r\ntw");
    EXPECT_EQ(Take(handle, size), "");  // freed
    EXPECT_EQ(TerRowColToAbs(w, 1, 2), 6);
    EXPECT_EQ(TerRowColToAbs(0xDEAD, 1, 2), -1);
    TerCommand(w, kCmdParaStart);
    EXPECT_EQ(Shown(0), "one/|two/");
}
