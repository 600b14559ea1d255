/*
 * Tests the RTF address list: loading a document's table rows into the record store, saving them
 * back into the document, and the helpers behind both (document variables, escapes, template
 * cleaning and head settings). Load, Save, All and the store come from the AddressListTest
 * fixture. A load reads the head, then the rows, chunk by chunk of kRtfChunkSize bytes. Many tests
 * load, save and load again to check that the written list reads back the same. Message boxes the
 * code shows are answered from a queue, so each expected report is checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/RTF_Data.h"
#include "engine/Registry.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/operator/operator.h"
#include "platform/rtf/token.h"
#include "platform/runtime/files.h"
#include "platform/system/locale.h"
#include "tests/data/data_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

using namespace kelto;
using Fields = std::vector<std::string>;
using Records = std::vector<Fields>;

namespace {

// Reads one of the blank lists kept in the source tree's install/data folder.
std::string Installed(const std::string& name) {
    return testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/install/data/" + name);
}

using AddressList = testsupport::AddressListTest;

TEST_F(AddressList, DecodesCellsAndDropsExtraCells) {
    // Rows with fewer cells than the header are filled with empty strings, cells beyond the third
    // are dropped, and escaped characters are decoded into their bytes.
    ASSERT_TRUE(Load(PutFixture("list_escapes.rtf")));
    EXPECT_EQ(rtfFieldCount(), 3);
    EXPECT_EQ(All(), (Records{{"Name", "Note", "Path"},
                              {"M\xfcller", "Two\r\nLines", "C:\\dir"},
                              {"Short", "", ""},
                              {"A", "B", "C"},
                              {"{x}", "\x80\ty", "ab"}}));
    // Loading ends with the loading flag off.
    EXPECT_FALSE(rtfLoading());
    EXPECT_FALSE(dbChanged());  // what the reader stores is no change
}

TEST_F(AddressList, RoundTripKeepsEveryValue) {
    std::string path = PutFile("list.doc", Installed("SADUSENG.doc"));
    ASSERT_TRUE(Load(path));
    ASSERT_EQ(rtfFieldCount(), 12);
    Records want = All();
    // Values that need care on save: braces, backslashes, line breaks, tabs, high bytes, text that
    // looks like control words, leading and trailing spaces, and character 2, which, unlike
    // character 1, is kept.
    const Fields odd = {"a{b}c",
                        "C:\\row\\cell x",
                        "line1\r\nline2",
                        "tab\there",
                        "M\xfcller \x80\xff",
                        "\\'ab txt",
                        " leading",
                        "trailing ",
                        "}{",
                        "\\",
                        "\\par",
                        "\x02"};
    want.push_back(odd);
    dbRecAdd(store, rtfRows(), odd);
    // Ten thousand more rows make a list of many chunks. Every 97th row gets braces and a trailing
    // backslash in its fourth field.
    for (int i = 0; i < 10000; ++i) {
        Fields f(12);
        for (int j = 0; j < 12; ++j) f[j] = "r" + std::to_string(i) + "c" + std::to_string(j);
        if (i % 97 == 0) f[3] = "{" + f[3] + "}\\";
        want.push_back(f);
        dbRecAdd(store, rtfRows(), f);
    }
    Save(path);
    ASSERT_TRUE(Load(path));
    Records got = All();
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got, want);

    // The head survives the rewrite: the document variables are still there.
    std::vector<FieldPair> vars;
    int count = 0;
    int file = rtfFileOpen(path);
    // Reads the head back and takes its document variables: the blank list has four, with
    // FieldFormat$ first.
    rtfDocVars(rtfDocVarBlock(rtfReadHeadText(file)), vars, count);
    if (file != 0) rt::FileClose(file);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(vars[0].Name, "FieldFormat$");
}

// Other word processors save a table with each "\cell" ended by the next word ("\cell\pard",
// "\cell\row"), the rows at the document's own level and characters as "\uN" with a fallback:
// the list reads whole, and once saved it still balances its braces and reads the same.
TEST_F(AddressList, CellsEndedByTheNextWordAsOtherWordProcessorsSaveThem) {
    const std::string path = PutFixture("list_cells_ended_by_words.rtf");
    // The fixture is recognised as a table before any load.
    EXPECT_TRUE(rtfIsTable(path));
    const Records want = {{"Name", "Street", "City"},
                          {"M\xfcller", "Flat 3\r\n9 High Rd", "K\xf6ln"},
                          {"", "1 Rue {A}", ""},
                          {"Ann\tLee", "", "Dvo?\xe1k"}};
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(All(), want);
    Save(path);
    const std::string saved = testsupport::ReadMachineFile(path);
    // The end of the group opened at offset 0 must be the file's last closing brace, so the braces
    // of the saved list balance.
    EXPECT_EQ(rtf::GroupEnd(saved, 0), saved.find_last_of('}'));
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(All(), want);
}

TEST_F(AddressList, RowPieceAsWritten) {
    // Expected pieces: the backslash doubled, the line break written as \par, the font word after
    // the first \pard, each cell closed by \cell, and the row closed in a group of its own.
    EXPECT_EQ(rtfListRow({"a\\b", "x\r\ny"}, "\\f0"),
              "\\pard \\nowidctlpar\\intbl\\adjustright \\f0{\\cgrid0 a\\\\b\\cell x\\par y\\cell }"
              "\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright {\\cgrid0 \\row }");
    // Built from a C string, the literal ends at its \0, so "z" never reaches the call. Braces are
    // escaped, the tab becomes "\tab ", byte e9 becomes a hex escape and character 1 is dropped.
    EXPECT_EQ(rtfEscapeField("{}\t\xe9\1\0z"), "\\{\\}\\tab \\'e9");
    // With the length given, character 0 and character 1 are both dropped.
    EXPECT_EQ(rtfEscapeField(std::string("a\0b\1c", 5)), "abc");
}

TEST_F(AddressList, LongHeaderIsReadPastTheFirstChunk) {
    // A font table of 40,000 bytes puts the variables and the table beyond the first chunk.
    std::string fonts;
    // Each entry adds a font of its own until the table reaches 40,000 bytes.
    for (int i = 0; fonts.size() < 40000; ++i)
        fonts += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 Font " + std::to_string(i) + ";}";
    std::string list = "{\\rtf1\\ansi\\deflangfe1033{\\fonttbl" + fonts +
                       "}\r\n"
                       "{\\*\\docvar {FieldFormat$}{0 1}}\r\n"
                       "\\trowd \\cellx1000\\cellx2000\\pard \\intbl {Name\\cell Town\\cell }{\\row }\r\n"
                       "\\pard \\intbl {Ann\\cell Bath\\cell }{\\row }\r\n\\pard {\\par }}";
    std::string path = PutFile("long.rtf", list);
    EXPECT_TRUE(rtfIsTable(path));
    int file = rtfFileOpen(path);
    // rtfReadHeadText must read on past the first chunk to reach the variable.
    std::string head = rtfReadHeadText(file);
    if (file != 0) rt::FileClose(file);
    std::vector<FieldPair> vars;
    int count = 0;
    rtfDocVars(rtfDocVarBlock(head), vars, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(vars[0].Value, "0 1");

    ASSERT_TRUE(Load(path));
    EXPECT_EQ(All(), (Records{{"Name", "Town"}, {"Ann", "Bath"}}));
    dbRecAdd(store, rtfRows(), {"Cy", "Dee"});
    Save(path);
    EXPECT_TRUE(Load(path));
    EXPECT_EQ(All(), (Records{{"Name", "Town"}, {"Ann", "Bath"}, {"Cy", "Dee"}}));
    // The save writes the long font table back unchanged.
    EXPECT_NE(testsupport::ReadMachineFile(path).find(fonts), std::string::npos);
}

TEST_F(AddressList, RowEndingExactlyAtTheChunkEndIsNotTheEnd) {
    std::string list =
        "{\\rtf1\\trowd \\cellx1000\\pard \\intbl {Name\\cell }{\\row }\r\n"
        "\\pard \\intbl {A\\cell }{\\row }\r\n";
    std::string open = "\\pard \\intbl {", close = "\\cell }{\\row";
    // Fills one row with x so that the list is exactly kRtfChunkSize long and ends in "\row"
    // without its closing brace; the rest follows in the next chunk.
    list += open + std::string(kRtfChunkSize - list.size() - open.size() - close.size(), 'x') + close;
    ASSERT_EQ(list.size(), kRtfChunkSize);
    list +=
        " }\r\n\\pard \\intbl {C\\cell }{\\row }\r\n\\pard \\intbl {D\\cell }{\\row }\r\n\\pard {\\par }}";
    // A reader that took the chunk's end for the list's end would lose the rows after it; all five
    // are read, with D last.
    ASSERT_TRUE(Load(PutFile("boundary.rtf", list)));
    Records all = All();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[4], Fields{"D"});
}

TEST_F(AddressList, CharacterZeroDoesNotCutTheChunk) {
    // A character 0 sits in the middle of a cell.
    std::string list = std::string("{\\rtf1\\trowd \\cellx1000\\pard \\intbl {Name\\cell }{\\row }\r\n") +
                       "\\pard \\intbl {Sm" + std::string(1, '\0') + "ith\\cell }{\\row }\r\n" +
                       "\\pard \\intbl {Jones\\cell }{\\row }\r\n\\pard {\\par }}";
    ASSERT_TRUE(Load(PutFile("nul.rtf", list)));
    // It is dropped from the value, and the row after it is still read.
    EXPECT_EQ(All(), (Records{{"Name"}, {"Smith"}, {"Jones"}}));
}

TEST_F(AddressList, SaveFailsRatherThanDropRecords) {
    std::string path = PutFixture("list_escapes.rtf");
    // The steps of a load, done by hand: open, read the first chunk, read the header into a new
    // store, but read no rows yet.
    int file = rtfFileOpen(path);
    std::string text = rtfReadChunk(file, true);
    store = dbFileOpen(rtfTempFileName());
    ASSERT_TRUE(rtfReadHeader(file, text, store));
    std::string temp = rtfTempFileName();
    // Still loading: the later rows are not in the store yet.
    op::QueueMsgBoxAnswer(1, "rtfWriteList");
    // With rows still unread, writing would drop them, so the write fails with a message.
    EXPECT_FALSE(rtfWriteList(path, temp, store));
    rtfReadRows(file, text, store);
    // Once every row is in the store, the write succeeds.
    ASSERT_TRUE(rtfWriteList(path, temp, store));
    // A record whose stored length runs past the end of the store.
    rt::PutBytes(store, dbRecPosition(2), std::string("\xff\xff\0\0", 4));
    op::QueueMsgBoxAnswer(1, "<#63>");
    EXPECT_FALSE(rtfWriteList(path, temp, store));
}

// A save writes the list's own text after its last row: a document with a paragraph after
// its table keeps it, and a list with nothing after its rows gets the usual end.
TEST_F(AddressList, SaveKeepsTheTextAfterTheTable) {
    const std::string head = "{\\rtf1\\ansi {\\trowd \\cellx1000\\pard \\intbl {Name\\cell }{\\row }\r\n";
    const std::string row = "\\pard \\intbl {Smith\\cell }{\\row }\r\n";
    struct Case {
        std::string after;
        std::string kept;
    };
    // Each case is what follows the last row: a paragraph after the table group, two closing
    // braces, or nothing. The saved file ends with the text after the table group's closing brace,
    // then CRLF; with nothing there, rtfListEnd() is written. In the first case "\\row" is an
    // escaped backslash followed by text, not a row.
    const Case cases[] = {
        {"}\\pard {Note \\\\row here\\par }}", "\\pard {Note \\\\row here\\par }}"},
        {"}}", "}"},
        {"", rtfListEnd()},
    };
    for (const Case& c : cases) {
        const std::string path = PutFile("after.rtf", head + row + c.after);
        ASSERT_TRUE(Load(path));
        Save(path);
        const std::string saved = testsupport::ReadMachineFile(path);
        ASSERT_GE(saved.size(), c.kept.size() + 2);
        // Compares the end of the saved file with the kept text and its CRLF.
        EXPECT_EQ(saved.substr(saved.size() - c.kept.size() - 2), c.kept + "\r\n") << c.after;
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(All(), (Records{{"Name"}, {"Smith"}})) << c.after;
    }
}

TEST_F(AddressList, ReadErrorEndsTheRowLoop) {
    std::string list = "{\\rtf1\\trowd \\cellx1000\\pard \\intbl {Name\\cell }{\\row }\r\n";
    while (list.size() < 2 * kRtfChunkSize) list += "\\pard \\intbl {Row\\cell }{\\row }\r\n";
    int file = rtfFileOpen(PutFile("two_chunks.rtf", list));
    std::string text = rtfReadChunk(file, true);
    store = dbFileOpen(rtfTempFileName());
    ASSERT_TRUE(rtfReadHeader(file, text, store));
    rt::FileClose(file);  // gone behind the reader's back
    // One report, then the loop ends; a second report means it goes round again.
    struct AskedAgain {};
    // A second message throws AskedAgain, which EXPECT_NO_THROW turns into a failure.
    op::SetUnexpectedHandler([](const op::Shown&) -> op::Answer { throw AskedAgain{}; });
    op::QueueMsgBoxAnswer(1, "rtfReadChunk");
    // The failed read is reported once, then the loop ends, the file number is set to 0 and
    // loading is over.
    EXPECT_NO_THROW(rtfReadRows(file, text, store));
    EXPECT_EQ(file, 0);
    EXPECT_FALSE(rtfLoading());
}

TEST_F(AddressList, DebugModeShowsEveryHexEscape) {
    // In debug mode each hex escape shows a message with its hex digits, value, character and
    // byte, and the field decoded up to it. The queued answer expects exactly that text for \'fc.
    gDebug = true;
    op::QueueMsgBoxAnswer(1, "Hex: fc; Val: 252; Chr$: \xfc; CByte: 252\r\nField: M\xfc");
    ASSERT_TRUE(Load(PutFile("debug.rtf",
                             "{\\rtf1\\trowd \\cellx1000\\pard \\intbl {Name\\cell }{\\row }\r\n"
                             "\\pard \\intbl {M\\'fcller\\cell }{\\row }}")));
    EXPECT_EQ(All()[1], Fields{"M\xfcller"});
}

// Every cut of a list reads the rows that end before the cut, exactly, and nothing else;
// random damage (braces, backslashes, character 0) never stops the reader or the writer.
TEST_F(AddressList, CutAndDamagedListsAreReadSoundly) {
    std::string full =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/data/fixtures/list_escapes.rtf");
    ASSERT_TRUE(Load(PutFile("full.rtf", full)));
    Records all = All();
    // Every unexpected message is answered with button 1, so failed loads carry on.
    op::SetUnexpectedHandler([](const op::Shown&) { return op::Answer{"", 1, "", "", {}}; });
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::string cut = full.substr(0, n);
        // Cut n keeps the rows whose \row words lie before it. Loading succeeds only when there is
        // at least one such row, and gives exactly those first records.
        int rows = rtfCountWord(cut, "\\row");
        ASSERT_EQ(Load(PutFile("cut.rtf", cut)), rows > 0) << n;
        if (rows > 0) {
            ASSERT_EQ(All(), Records(all.begin(), all.begin() + rows)) << n;
        }
    }
    // A fixed seed gives the same damage on every run.
    std::srand(5);
    // Single bytes, raw double-byte characters with a trail byte that looks like syntax, huge
    // numbers and code pages.
    const std::string damage[] = {"{",
                                  "}",
                                  "\\",
                                  std::string(1, '\0'),
                                  "'",
                                  "\x95\x5c",
                                  "\x81\x7b",
                                  "\\f" + std::string(400, '9'),
                                  "\\'",
                                  "\\ansicpg932 ",
                                  "\\ansicpg" + std::string(30, '9'),
                                  "\\cell ",
                                  "\\row "};
    const int kinds = sizeof damage / sizeof damage[0];
    for (int i = 0; i < 300; ++i) {
        std::string bad = full;
        // Four pieces are inserted at random places; bad is never empty, since the fixture is not.
        for (int k = 0; k < 4; ++k) bad.insert(std::rand() % bad.size(), damage[std::rand() % kinds]);
        std::string path = PutFile("bad.rtf", bad);
        // A damaged list may fail to load. One that loads must give every record the field count,
        // and writing it and reloading must give the same records.
        if (!Load(path)) continue;
        Records read = All();
        for (const Fields& f : read) {
            ASSERT_EQ(f.size(), static_cast<std::size_t>(rtfFieldCount())) << bad;
        }
        // What was read is what the written list gives back.
        std::string temp = rtfTempFileName();
        ASSERT_TRUE(rtfWriteList(path, temp, store)) << bad;
        ASSERT_TRUE(Load(temp)) << bad;
        EXPECT_EQ(All(), read) << bad;
        rtfTempFileDelete(temp);
    }
}

// Lists written in a double-byte code page may hold raw two-byte characters; a trail byte
// 0x5C or 0x7B is part of its character, not a backslash or a brace. The code page is the
// list's own "\ansicpg", else the machine's.
TEST_F(AddressList, RawDoubleByteCharactersAreOneCharacter) {
    const std::string hyouji = "\x95\x5c\x8e\xa6";  // two characters in Shift-JIS, the first ending in 0x5C
    const std::string plus = "\x81\x7b";            // one character ending in 0x7B
    const std::string rows =
        "\\trowd \\cellx1000\\cellx2000\\pard \\intbl {Name\\cell Note\\cell }{\\row }\r\n"
        "\\pard \\intbl {" +
        hyouji + "\\cell a" + plus +
        "b\\cell }{\\row }\r\n"
        "\\pard \\intbl {" +
        hyouji + "row\\cell x\\cell }{\\row }\r\n\\pard {\\par }}";
    // In the first case the list names code page 932 while the machine uses 1252; in the second
    // the list names none and the machine uses 932. Both read each raw pair as one character,
    // before and after a save.
    struct {
        const char* name;
        std::string head;
        int machineCodePage;
    } cases[] = {
        {"the list's code page", "{\\rtf1\\ansi\\ansicpg932\\deff0", 1252},
        {"the machine's code page", "{\\rtf1\\ansi\\deff0", 932},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sys::SetACP(c.machineCodePage);
        std::string path = PutFile("sjis.rtf", c.head + rows);
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(All(), (Records{{"Name", "Note"}, {hyouji, "a" + plus + "b"}, {hyouji + "row", "x"}}));
        Save(path);
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(All(), (Records{{"Name", "Note"}, {hyouji, "a" + plus + "b"}, {hyouji + "row", "x"}}));
    }
}

// Numbers in the head are read saturating: a font number of 400 digits or of eleven, and a
// Locale value of nine hex digits, neither raise nor misread.
TEST_F(AddressList, HugeNumbersInTheHeadAreSafe) {
    const std::string huge(400, '9');
    struct {
        std::string entry;
        int number, charset;  // starting from 7 and 8
    } entries[] = {
        {"{\\f99999999999\\fswiss\\fcharset0 Arial", 2147483647, 0},
        {"{\\f" + huge + "\\fcharset" + huge + " X", 2147483647, 2147483647},
        {"{\\f-" + huge + "\\fcharset2 X", -2147483647 - 1, 2},
        {"{\\fswiss\\f3\\fcharset1 X", 3, 1},
        {"{\\fnil Y", 7, 8},
    };
    // Eleven digits and 400 digits saturate to the int limits, and a minus sign saturates to the
    // lowest. \fswiss before \f3 is not read as a font number, and an entry with neither word
    // keeps 7 and 8.
    for (const auto& e : entries) {
        int number = 7, charset = 8;
        EXPECT_NO_THROW(rtfParseFontEntry(e.entry, number, charset)) << e.entry;
        EXPECT_EQ(number, e.number) << e.entry;
        EXPECT_EQ(charset, e.charset) << e.entry;
    }

    std::string list = "{\\rtf1\\ansi\\deflangfe1033{\\fonttbl{\\f" + huge +
                       "\\fcharset0 Arial;}}\r\n"
                       "\\trowd \\cellx1000\\pard \\intbl {Name\\fs" +
                       huge +
                       " \\cell }{\\row }\r\n"
                       "\\pard \\intbl {Ann\\f" +
                       huge + " \\cell }{\\row }\r\n\\pard {\\par }}";
    std::string path = PutFile("huge.rtf", list);
    // A nine-digit Locale value; the saved head still gets \deflangfe1031, the decimal form of hex
    // 407.
    RegSetString(sys::HKEY_CURRENT_USER, "Control Panel\\International", "Locale", "100000407");
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(All(), (Records{{"Name"}, {"Ann"}}));
    Save(path);
    std::string saved = testsupport::ReadMachineFile(path);
    EXPECT_NE(saved.find("\\deflangfe1031{"), std::string::npos);
    // The row's huge \f is written back saturated.
    EXPECT_NE(saved.find("\\f2147483647{\\cgrid0 Ann\\cell }"), std::string::npos);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(All(), (Records{{"Name"}, {"Ann"}}));
}

TEST_F(AddressList, NotAListIsReported) {
    // Text that is not RTF, and RTF with no row, each fail with one message.
    op::QueueMsgBoxAnswer(1);
    EXPECT_FALSE(Load(PutFile("plain.rtf", "plain text, no RTF")));
    op::QueueMsgBoxAnswer(1);
    EXPECT_FALSE(Load(PutFile("norow.rtf", "{\\rtf1 no table here\\par }")));
    // The last message's icon is 48.
    EXPECT_EQ(op::History().back().icon, 48);
    op::QueueMsgBoxAnswer(1, "rtfFileOpen sFile$=C:\\data\\none.rtf");
    // A missing file gives file number 0 and a message naming the path.
    EXPECT_EQ(rtfFileOpen("C:\\data\\none.rtf"), 0);

    // rtfIsTable answers false for a file with no table, an empty file or a missing one.
    EXPECT_FALSE(rtfIsTable(PutFile("notable.rtf", "{\\rtf1 text\\par }")));
    EXPECT_FALSE(rtfIsTable(PutFile("empty.rtf", "")));
    EXPECT_FALSE(rtfIsTable("C:\\data\\none.rtf"));
    EXPECT_TRUE(rtfIsTable(PutFixture("list_escapes.rtf")));
}

TEST_F(AddressList, DocumentVariables) {
    std::vector<FieldPair> vars;
    int count = -1;
    std::string text =
        "{\\rtf1{\\*\\docvar {FieldFormat$}{1}}{\\*\\docvar {Two}{a\\'0d\\'0ab \\{c\\} \\'fc}}\\trowd";
    std::string block = rtfDocVarBlock(text);
    // The block runs from the first \*\docvar group to the end of the last: the 6 bytes of
    // "{\rtf1" are cut at the front and the 6 of "\trowd" at the back.
    EXPECT_EQ(block, text.substr(6, text.size() - 6 - 6));
    rtfDocVars(block, vars, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(vars[0].Name, "FieldFormat$");
    EXPECT_EQ(vars[0].Value, "1");
    // Hex escapes 0d and 0a give CRLF, escaped braces give braces, and \'fc gives the byte FC.
    EXPECT_EQ(vars[1].Value, "a\r\nb {c} \xfc");

    // An empty block clears the list and sets the count to 0.
    rtfDocVars("", vars, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(vars.empty());
    EXPECT_EQ(rtfDocVarBlock("{\\*\\docvar {a}{b}"), "");  // unclosed

    std::string repair = "{\\*\\docvar {F}{C:\\'5c'5cx}}";
    // \'5c'5c collapses to one backslash. The call returns true when it changes the block, and
    // false when nothing is left to fix.
    EXPECT_TRUE(rtfFixDocVarBlock(repair));
    EXPECT_EQ(repair, "{\\*\\docvar {F}{C:\\x}}");
    EXPECT_FALSE(rtfFixDocVarBlock(repair));
}

TEST_F(AddressList, CleanTemplateRemovesGroupsOnce) {
    std::string path = PutFixture("template_with_info_group.rtf");
    std::string before = testsupport::ReadMachineFile(path);
    ASSERT_TRUE(rtfCleanTemplate(path));
    std::string after = testsupport::ReadMachineFile(path);
    std::string want = before;
    // The expected file has both groups removed and the first \'5c turned into a plain backslash.
    want.erase(want.find("{\\info"),
               std::string("{\\info{\\title Blank \\} list}{\\author Someone}}").size());
    want.erase(want.find("{\\*\\pnseclvl3"),
               std::string("{\\*\\pnseclvl3\\pndec\\pnstart1\\pnindent720\\pnhang{\\pntxta .}}").size());
    want.replace(want.find("\\'5c"), 4, "\\");
    EXPECT_EQ(after, want);
    // No temporary file is left after the rewrite.
    EXPECT_TRUE(TempFolderFiles().empty());

    // Clean now: left untouched.
    ASSERT_TRUE(rtfCleanTemplate(path));
    EXPECT_EQ(testsupport::ReadMachineFile(path), after);

    std::string group = "x{\\info{\\title a\\}b\\{}}y";
    // The escaped braces inside the group neither end it nor open a new one; a second call finds
    // nothing and returns false.
    EXPECT_TRUE(rtfRemoveGroup(group, "{\\info"));
    EXPECT_EQ(group, "xy");
    EXPECT_FALSE(rtfRemoveGroup(group, "{\\info"));
}

TEST_F(AddressList, InstalledBlankListsAreCleanTables) {
    for (std::string name : {"SADUSENG.doc", "SLNENG.doc"}) {
        SCOPED_TRACE(name);
        std::string blank = Installed(name);
        ASSERT_FALSE(blank.empty());
        std::string path = PutFile(name, blank);
        EXPECT_TRUE(rtfIsTable(path));
        ASSERT_TRUE(rtfCleanTemplate(path));
        EXPECT_EQ(testsupport::ReadMachineFile(path), blank);  // nothing to clean, no rewrite
        ASSERT_TRUE(Load(path));
        // A blank list has one row, the field names.
        EXPECT_EQ(rtfRowsRead(), 1);
        Records names = All();
        ASSERT_EQ(names.size(), 1u);

        std::vector<FieldPair> vars;
        int count = 0;
        rtfDocVars(rtfDocVarBlock(blank), vars, count);
        ASSERT_EQ(count, 4);
        EXPECT_EQ(vars[0].Name, "FieldFormat$");
        for (const FieldPair& v : vars) {
            for (char c : v.Value) {
                if (c >= '0' && c <= '9') {
                    EXPECT_LT(c - '0', rtfFieldCount()) << v.Name;
                }
            }
        }
    }
    ASSERT_TRUE(Load(PutFile("SAD.doc", Installed("SADUSENG.doc"))));
    Fields names = All()[0];
    EXPECT_EQ(names[5], "Street Address");
    EXPECT_EQ(names[9], "Zip");
}

TEST_F(AddressList, LanguageAndKeyboardFontOfTheHead) {
    std::string head =
        "{\\rtf1\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\fnil\\fcharset2 Symbol;}\r\n"
        "{\\f1\\fswiss\\fcharset0 Arial;}}\\trowd";
    std::string h = head;
    // With no Locale value the head is left as it is.
    rtfSetDefLangFE(h);
    EXPECT_EQ(h, head);  // no Locale value
    RegSetString(sys::HKEY_CURRENT_USER, "Control Panel\\International", "Locale", "00000407");
    rtfSetDefLangFE(h);
    // Locale 00000407 turns \deflangfe1033 into 1031.
    EXPECT_NE(h.find("\\deflang1033\\deflangfe1031{"), std::string::npos) << h;
    // The keyboard font is \f1, the Arial entry, not \f0, whose charset is 2.
    EXPECT_EQ(rtfKeyboardFont(head), "\\f1");

    // With machine code page 932 the head keeps its language, and there is no keyboard font.
    sys::SetACP(932);
    h = head;
    rtfSetDefLangFE(h);
    EXPECT_EQ(h, head);
    EXPECT_EQ(rtfKeyboardFont(head), "");
}

TEST_F(AddressList, DecodeEscapesInOnePass) {
    struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"M\\'fcller", "M\xfcller"}, {"a\\\\b", "a\\b"}, {"\\{x\\}", "{x}"}, {"\\'zz", "\\'zz"},
        {"\\'5c'41", "\\'41"},       {"\\'4", "\\'4"},   {"end\\", "end\\"}, {"\\'E9", "\xe9"},
    };
    // One pass: "\'5c'41" gives a backslash that is not read again together with "'41". Bad or
    // short hex escapes and a trailing backslash stay as they are, and upper-case hex is decoded.
    for (const auto& c : cases) EXPECT_EQ(rtfDecodeEscapes(c.in), c.out) << c.in;
}

}  // namespace
