#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/TextDB.h"
#include "engine/Registry.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Mrg.h"
#include "platform/operator/operator.h"
#include "platform/rtf/token.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/drives.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/test_rtf_support.h"
#include "tests/support/rtf_lines.h"
#include "tests/support/test_machine.h"

using namespace kelto;

namespace {

const std::string kLabel = "{\\rtf1\\ansi\\pard\\plain\\f0\\fs20 \\'abName\\'bb\\par \\'abTown\\'bb\\par}";

// A data file of n records: "Name<sep>Town", then "N1<sep>T1" ...
std::string DataFile(const std::string& sep, int n, const std::string& tail = "\r\n") {
    std::string s = "Name" + sep + "Town";
    for (int i = 1; i <= n; ++i) s += "\r\nN" + std::to_string(i) + sep + "T" + std::to_string(i);
    return s + tail;
}

struct MergeRun {
    std::vector<std::vector<std::string>> sheets;  // the text of every label
    std::string output;                            // the output file
};

class OwnMerge : public testsupport::EngineTest {
protected:
    std::string Put(const std::string& name, const std::string& bytes) {
        std::string path = "C:\\data\\" + name;
        testsupport::WriteMachineFile(path, bytes);
        return path;
    }

    // The builder's hand-over for a sheet of `labels` data labels: the first label of the
    // merge uses the record read at the opening, every later one reads the next first.
    MergeRun Merge(const std::string& path, int labels, const std::string& label = kLabel,
                   const MrgQuery& query = {}) {
        MergeRun run;
        if (RTF_MrgOpen(path, query) == 0) return run;
        std::string block = RTF_TextCvtToMrgBlock(label, 0);
        RTF_MrgWrite("{\\rtf1 ");
        bool first = true;
        for (int guard = 0; guard < 100; ++guard) {
            std::vector<std::string> sheet;
            std::string text;
            for (int l = 0; l < labels; ++l) {
                if (!first) RTF_MrgReadNext();
                first = false;
                sheet.push_back(RTF_MrgSubstitute(block));
                text += "{" + sheet.back() + "}";
            }
            RTF_MrgWrite(text);
            run.sheets.push_back(sheet);
            if (RTF_MrgEndOfData()) break;
            RTF_MrgWrite(kMrgSectionBreak);
        }
        RTF_MrgWrite("}");
        RTF_MrgCloseOutput();
        tdbFileClose(gMrgFile);
        run.output = testsupport::ReadMachineFile(RTF_MrgOutputPath());
        return run;
    }

    static int Filled(const std::vector<std::string>& sheet) {
        return static_cast<int>(
            std::count_if(sheet.begin(), sheet.end(), [](const std::string& t) { return !t.empty(); }));
    }
};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST_F(OwnMerge, SheetsForFiveSixtyAndSixtyOneRecords) {
    struct {
        const char* sep;
        int records;
        std::string tail;
        std::vector<int> filled;  // per sheet
    } cases[] = {
        {",", 5, "\r\n", {5}},
        {",", 60, "\r\n", {30, 30}},
        {",", 61, "", {30, 30, 1}},
        {"\t", 5, "", {5}},
        {"\t", 60, "\r\n", {30, 30}},
        {"\t", 61, "\r\n", {30, 30, 1}},
        // Empty lines after a record that fills the last label make no further sheet.
        {",", 60, "\r\n\r\n\r\n", {30, 30}},
        {"\t", 30, "\n\n", {30}},
        // A last line of one character is a record of its own.
        {",", 30, "\r\nX", {30, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sep) + std::to_string(c.records) + " records, tail " +
                     std::to_string(c.tail.size()));
        MergeRun run = Merge(Put("data.csv", DataFile(c.sep, c.records, c.tail)), 30);
        ASSERT_EQ(run.sheets.size(), c.filled.size());
        for (std::size_t s = 0; s < run.sheets.size(); ++s)
            EXPECT_EQ(Filled(run.sheets[s]), c.filled[s]) << s;
        EXPECT_EQ(Count(run.output, kMrgSectionBreak), static_cast<int>(c.filled.size()) - 1);
        EXPECT_NE(run.output.find("N" + std::to_string(c.records) + "\\par T" + std::to_string(c.records)),
                  std::string::npos);
        EXPECT_EQ(RTF_MrgHandle(), 0);
    }
}

TEST_F(OwnMerge, TheBuilderMergesSheetAfterSheet) {
    rtftest::LoadTexts();
    LabelLayout sheet = rtftest::Layout(8.5f, 11, 0.1875f, 0.5f, 2.625f, 1, 2.75f, 1, 3, 10);
    gLayout = sheet;
    gPaperWidth = 8.5f;
    gPaperHeight = 11;
    gWizPath = 0;
    std::string label =
        rtftest::EditorText("\\plain\\f0\\fs20 \\'abName\\'bb\\par \\'abTown\\'bb\\par") + '\0';
    for (const char* sep : {",", "\t"}) {
        for (auto [records, sheets] : {std::pair{5, 1}, {60, 2}, {61, 3}}) {
            SCOPED_TRACE(std::string(sep) + std::to_string(records));
            ASSERT_NE(RTF_MrgOpen(Put("data.txt", DataFile(sep, records))), 0);
            std::string doc = RTF_MakeLabel(sheet, "", label, "0", "0", true);
            tdbFileClose(gMrgFile);
            std::string out = testsupport::ReadMachineFile(RTF_MrgOutputPath());
            RTF_MrgDeleteOutput();
            EXPECT_EQ(doc.find("Name"), std::string::npos);  // header and end only
            EXPECT_EQ(Count(out, kMrgSectionBreak), sheets - 1);
            for (int r = 1; r <= records; ++r)
                EXPECT_EQ(Count(out, " N" + std::to_string(r) + "\\par"), 1) << r;
            EXPECT_EQ(Count(out, "\\'ab"), 0);
            EXPECT_EQ(out.find_first_of(std::string("\0\1", 2)), std::string::npos);
        }
    }
}

// Files as people bring them (tests/data/fixtures) give the labels their records' text: quoted
// separators and quotes, line breaks in values, a byte-order mark before the first name, and
// UTF-8 and UTF-16 text in the code page, escaped as the RTF layer escapes it ("M\'fcller").
TEST_F(OwnMerge, FilesPeopleBringFillTheLabels) {
    const struct {
        const char* fixture;
        std::string label;
        std::vector<std::string> texts;  // what each label holds between "{" and "}"
    } cases[] = {
        {"comma_quoted_crlf.csv",
         "{\\'abName\\'bb\\par \\'abStreet\\'bb\\par \\'abNote\\'bb}",
         {"{Smith, John\\par 12 Main St}", "{Ann Lee\\par Flat 3\\line 9 High Rd\\par said \"hi\", left}",
          "{J\\'f6rg Wei\\'df\\par Hauptstra\\'dfe 5}"}},
        {"comma_utf8_lf.csv",
         "{\\'abName\\'bb, \\'abCity\\'bb}",
         {"{M\\'fcller, K\\'f6ln}", "{Dvo?\\'e1k, Anton\\'edn, Praha}", "{Ren\\'e9e, Paris}"}},
        {"tab_export.txt", "{\\'abFirst\\'bb \\'abLast\\'bb}", {"{Zo\\'eb O'Brien}", "{Al Smith}"}},
        {"contacts_export_bom.csv",
         "{\\'abFirst Name\\'bb \\'abLast Name\\'bb\\par \\'abCompany\\'bb\\par \\'abHome City\\'bb}",
         {"{J\\'fcrgen M\\'fcller\\par B\\'e4ckerei M\\'fcller, GmbH\\par D\\'fcsseldorf}", "{Amy Ng}"}},
        {"unicode_text_le.txt",
         "{\\'abName\\'bb, \\'abOrt\\'bb}",
         {"{J\\'fcrgen M\\'fcller, D\\'fcsseldorf}", "{Zo\\'eb, Paris \\'96 8e}", "{Dvo?\\'e1k, Praha}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string bytes =
            testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/data/fixtures/" + c.fixture);
        MergeRun run = Merge(Put(c.fixture, bytes), static_cast<int>(c.texts.size()), c.label);
        ASSERT_EQ(run.sheets.size(), 1u);
        EXPECT_EQ(run.sheets[0], c.texts);
    }
    // A UTF-8 name in the header matches the label's escaped spelling of it.
    MergeRun run = Merge(Put("utf8.csv",
                             "Stra\xC3\x9F"
                             "e\r\nRing 1\r\n"),
                         1, "{\\'abStra\\'dfe\\'bb}");
    EXPECT_EQ(run.sheets, (std::vector<std::vector<std::string>>{{"{Ring 1}"}}));
}

TEST_F(OwnMerge, EmptyLineLeavesOneLabelEmpty) {
    MergeRun run = Merge(Put("gap.csv", "Name,Town\r\nA,1\r\nB,2\r\nC,3\r\n\r\nD,4\r\n"), 6);
    ASSERT_EQ(run.sheets.size(), 1u);
    const auto& s = run.sheets[0];
    EXPECT_NE(s[2].find("C\\par 3"), std::string::npos);
    EXPECT_EQ(s[3], "");
    EXPECT_NE(s[4].find("D\\par 4"), std::string::npos);
    EXPECT_EQ(s[5], "");
}

// With a query the merge takes the records it kept, in its order: every record is read at the
// open (an empty line is none), and the sheets end when the kept records are used up. A query
// that keeps none leaves no record ready.
TEST_F(OwnMerge, AQueryChoosesTheRecordsAndTheirOrder) {
    std::vector<std::string> names;
    std::size_t read = 0;
    const MrgQuery oddOnesBackwards = [&](const std::vector<std::string>& n, auto& records) {
        names = n;
        read = records.size();
        std::erase_if(records, [](const auto& r) { return (r[0].back() - '0') % 2 == 0; });
        std::reverse(records.begin(), records.end());
    };
    const std::string path = Put("q.csv", "Name,Town\r\nN1,T1\r\n\r\nN2,T2\r\nN3\r\nN4,T4\r\nN5,T5\r\n\r\n");
    MergeRun run = Merge(path, 2, kLabel, oddOnesBackwards);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Town"}));
    EXPECT_EQ(read, 5u);
    ASSERT_EQ(run.sheets.size(), 2u);
    EXPECT_NE(run.sheets[0][0].find("N5\\par T5"), std::string::npos) << run.sheets[0][0];
    EXPECT_NE(run.sheets[0][1].find("N3\\par"), std::string::npos) << run.sheets[0][1];
    EXPECT_NE(run.sheets[1][0].find("N1\\par T1"), std::string::npos) << run.sheets[1][0];
    EXPECT_EQ(run.sheets[1][1], "");
    EXPECT_EQ(Count(run.output, kMrgSectionBreak), 1);

    const MrgQuery none = [](const auto&, auto& records) { records.clear(); };
    ASSERT_NE(RTF_MrgOpen(path, none), 0);
    EXPECT_FALSE(gMrgReady);
    EXPECT_TRUE(RTF_MrgEndOfData());
    EXPECT_EQ(RTF_MrgReadNext(), 0);
    RTF_MrgClose();
    RTF_MrgDeleteOutput();
    EXPECT_EQ(RTF_MrgHandle(), 0);
}

// A line whose merge fields all came out empty, with nothing else on it, is left out of the
// label, whether a paragraph mark or the text's end ends it; lines with text of their own, and
// lines without fields, stay. A left-out mark lets no control word before it join the next
// line's text.
TEST_F(OwnMerge, BlankLinesAreLeftOut) {
    const std::string label =
        "\\pard\\plain\\f0 \\'abName\\'bb\\par \\plain\\f0 \\'abCompany\\'bb\\'abCompany\\'bb"
        "\\i\\par in \\'abCity\\'bb\\par Attn: \\'abCompany\\'bb\\par \\par \\plain\\f0 "
        "\\'abCity\\'bb";
    MergeRun run = Merge(Put("blank.csv", "Name,Company,City\r\nAnn,,Boston\r\nBob,Acme,Austin\r\nCy,,\r\n"),
                         3, label + std::string(1, '\0'));
    ASSERT_EQ(run.sheets.size(), 1u);
    std::vector<std::string> lines;
    for (const std::string& text : run.sheets[0])
        lines.push_back(testsupport::TextOfLines(text.substr(0, text.find('\0'))));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Ann/in Boston/Attn: //Boston",
                                        "Bob/AcmeAcme/in Austin/Attn: Acme//Austin", "Cy/in /Attn: /"}));
    EXPECT_NE(run.sheets[0][0].find("\\i in Boston"), std::string::npos) << run.sheets[0][0];
    EXPECT_EQ(run.sheets[0][2].back(), '\0');
    // The bar code's field is a line of its own, kept with its empty address; the paragraph
    // marks inside it are the field's.
    std::string postnet = std::string("Street") + '\0' + "Zip";
    WriteProgramSetting("Postnet Fields", postnet);
    ASSERT_NE(RTF_MrgOpen(Put("zip.csv", "Name,Street,Zip\r\nAnn,,\r\n")), 0);
    EXPECT_EQ(RTF_MrgSubstitute(RTF_TextCvtToMrgBlock("\\'abStreet\\'bb\\par \\'abName\\'bb", 1)),
              "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}{\\par }{\\par \"\\\\u  }}{\\fldrslt "
              "}}\\par Ann");
}

TEST_F(OwnMerge, ValuesAreEscapedAndNeverSearchedAgain) {
    std::string data = "Name,Town\r\n";
    // Name holds RTF syntax, an 8-bit letter, a tab, a line break, characters 0 and 1 and
    // the marker text of the other field.
    data += "\"a\\b{c}\\'ab \xe9\t\r\nx" + std::string("\0\1", 2) + " \xabTown\xbb\",T\\1\r\n";
    std::string path = Put("esc.csv", data);
    ASSERT_NE(RTF_MrgOpen(path), 0);
    std::string block = RTF_TextCvtToMrgBlock(kLabel + std::string(1, '\0'), 0);
    std::string once = RTF_MrgSubstitute(block);
    std::string again = RTF_MrgSubstitute(block);
    EXPECT_EQ(once, again);
    EXPECT_EQ(once,
              "{\\rtf1\\ansi\\pard\\plain\\f0\\fs20 a\\\\b\\{c\\}\\\\'ab \\'e9\\tab \\line x \\'abTown\\'bb"
              "\\par T\\\\1\\par}" +
                  std::string(1, '\0'));
    EXPECT_EQ(gMrgFields[1].Value, "T\\1");  // stored as read
    RTF_MrgClose();
    EXPECT_EQ(RTF_MrgHandle(), 0);
}

TEST_F(OwnMerge, UnknownFieldsStayVisibleAndBothSpellingsFill) {
    ASSERT_NE(RTF_MrgOpen(Put("m.csv", "M\xfcller,Town\r\nyes,T\r\n")), 0);
    std::string label =
        "A \\'abNope\\'bb B \\'abM\\'fcller\\'bb C \\'abM\xfcller\\'bb D \\\\'abTown\\'bb E \\'ab\\'bb F "
        "\\'abTown";
    std::string block = RTF_TextCvtToMrgBlock(label, 0);
    EXPECT_EQ(gMrgColumnMap, (std::vector<int>{1, 1}));
    std::string out = RTF_MrgSubstitute(block);
    EXPECT_EQ(out, "A \\'abNope\\'bb B yes C yes D \\\\'abTown\\'bb E \\'ab\\'bb F \\'abTown");
    EXPECT_EQ(out.find_first_of(std::string("\0\1", 2)), std::string::npos);
}

// The field list names a header with blanks as merge fields take it ("Home_Town"); the label's
// field of that name fills from the header "Home Town".
TEST_F(OwnMerge, AHeaderWithBlanksFillsItsMergeFieldName) {
    ASSERT_NE(RTF_MrgOpen(Put("h.csv", "Name,Home Town\r\nAnn,Oslo\r\n")), 0);
    std::string block = RTF_TextCvtToMrgBlock("\\'abHome_Town\\'bb", 0);
    EXPECT_EQ(RTF_MrgSubstitute(block), "Oslo");
}

// A value put right after a control word without its blank must not become the word's
// number or letters: the word keeps its delimiter when what follows would join it.
TEST_F(OwnMerge, ControlWordBeforeAValueKeepsItsDelimiter) {
    struct {
        const char* label;
        const char* zip;
        const char* out;
    } cases[] = {
        {"\\b\\'abZip\\'bb\\b0 \\'abName\\'bb", "02134", "\\b 02134\\b0 Ann"},
        {"\\fs20\\'abName\\'bb", "", "\\fs20 Ann"},
        {"\\b\\'abZip\\'bb", "-7", "\\b -7"},
        {"\\b\\'abZip\\'bb", " x", "\\b  x"},
        // An empty value: the text after the marker would join the word instead.
        {"\\b\\'abZip\\'bb2", "", "\\b 2"},
        {"\\b\\'abZip\\'bb\\'abName\\'bb", "", "\\b Ann"},
        // Nothing joins: no blank is added.
        {"\\b\\'abZip\\'bb", "{x}", "\\b\\{x\\}"},
        {"\\b\\'abZip\\'bb", "\xe9", "\\b\\'e9"},
        {"\\b \\'abZip\\'bb", "1", "\\b 1"},
        {"\\\\\\'abZip\\'bb", "1", "\\\\1"},  // an escaped backslash is no word
        {"x\\'abZip\\'bb", "1", "x1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label + std::string(" / ") + c.zip);
        std::string data = std::string("Zip,Name\r\n\"") + c.zip + "\",Ann\r\n";
        ASSERT_NE(RTF_MrgOpen(Put("zip.csv", data)), 0);
        EXPECT_EQ(RTF_MrgSubstitute(RTF_TextCvtToMrgBlock(c.label, 0)), c.out);
        RTF_MrgClose();
    }
}

// Random label texts of control words, digits, letters, braces, markers and escapes, merged
// with random values: the merged text holds exactly the label's control words (values add
// only "\tab" and "\line"; a blank line takes its paragraph mark away) and none of the
// placeholder characters.
TEST_F(OwnMerge, RandomLabelsAndValuesKeepTheLabelsControlWords) {
    const char* pieces[] = {"\\b",
                            "\\fs20",
                            "\\f1 ",
                            "\\b0",
                            "\\'abA\\'bb",
                            "\\'abB\\'bb",
                            "\\'abC\\'bb",
                            "2",
                            "x",
                            " ",
                            "-",
                            "{",
                            "}",
                            "\\par ",
                            "\\\\",
                            "\\'e9",
                            "\\'abNone\\'bb",
                            "\\'ab",
                            "\\'bb"};
    const char* values[] = {"", "1", "x", "-", " ", "a b", "\\", "{", "\t", "\r\n", "\xe9", "02134", "\"\""};
    auto words = [](const std::string& rtfText) {
        std::vector<std::string> out;
        rtf::Tokenizer t(rtfText);
        for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
            // The values' tabs and line breaks come and blank lines go with their paragraph marks.
            if (k.kind == rtf::TokenKind::Word && k.name != "tab" && k.name != "line" && k.name != "par")
                out.push_back(std::string(k.name) + (k.hasParam ? std::to_string(k.param) : ""));
        }
        return out;
    };
    std::srand(18);
    for (int run = 0; run < 300; ++run) {
        std::string data = "A,B,C\r\n";
        for (int f = 0; f < 3; ++f) {
            std::string v = values[std::rand() % 13];
            std::string quoted;
            for (char ch : v) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            data += (f ? "," : "") + ("\"" + quoted + "\"");
        }
        data += "\r\n";
        std::string label;
        for (int k = std::rand() % 12; k >= 0; --k) label += pieces[std::rand() % 19];
        SCOPED_TRACE(label + " | " + data);
        ASSERT_NE(RTF_MrgOpen(Put("r.csv", data)), 0);
        std::string out = RTF_MrgSubstitute(RTF_TextCvtToMrgBlock(label, 0));
        EXPECT_EQ(out.find_first_of(std::string("\0\1", 2)), std::string::npos);
        EXPECT_EQ(words(out), words(label));
        EXPECT_LE(Count(out, "\\par"), Count(label, "\\par"));
        RTF_MrgClose();
    }
}

TEST_F(OwnMerge, AngleMarkersUnderDoubleByteCodePages) {
    gFieldOpen = "<";
    gFieldClose = ">";
    ASSERT_NE(RTF_MrgOpen(Put("a.csv", "Name,Town\r\nX,Y\r\n")), 0);
    EXPECT_EQ(RTF_MrgSubstitute(RTF_TextCvtToMrgBlock("<Name> <Nope> <Town> \\'abTown\\'bb", 0)),
              "X <Nope> Y \\'abTown\\'bb");
}

TEST_F(OwnMerge, PostnetBlockStandsInFront) {
    std::string fields = std::string("Street") + '\0' + "Zip";
    WriteProgramSetting("Postnet Fields", fields);
    ASSERT_NE(RTF_MrgOpen(Put("p.csv", "Name,Street,Zip\r\nAnn,1 Main St,12345\r\n")), 0);
    std::string out = RTF_MrgSubstitute(RTF_TextCvtToMrgBlock("\\'abName\\'bb", 1));
    EXPECT_EQ(out,
              "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}{1 Main St\\par }{12345\\par "
              "\"\\\\u  }}{\\fldrslt }}\\par Ann");
}

// In the bar code's instruction a quote or backslash of the value is written in field syntax
// (the quoted address holds the whole street); in the label's text it stands as it is.
TEST_F(OwnMerge, AQuoteInTheBarcodesAddressIsWrittenInFieldSyntax) {
    std::string fields = std::string("Street") + '\0' + "Zip";
    WriteProgramSetting("Postnet Fields", fields);
    ASSERT_NE(RTF_MrgOpen(Put("p.csv", "Street,Zip\r\n\"\"\"Rose Cottage\"\", 3 Hill \\ St\",12345\r\n")), 0);
    std::string out = RTF_MrgSubstitute(RTF_TextCvtToMrgBlock("\\'abStreet\\'bb", 1));
    EXPECT_EQ(out,
              "\\f0\\fs24\\cgrid {\\field{\\*\\fldinst { BARCODE \"}{\\\\\"Rose Cottage\\\\\", 3 Hill "
              "\\\\\\\\ St\\par "
              "}{12345\\par \"\\\\u  }}{\\fldrslt }}\\par \"Rose Cottage\", 3 Hill \\\\ St");
}

TEST_F(OwnMerge, DecodeNameInOnePass) {
    EXPECT_EQ(RTF_MrgDecodeName("M\\'fcller"), "M\xfcller");
    EXPECT_EQ(RTF_MrgDecodeName("\\'5c'fc"), "\\'fc");
    EXPECT_EQ(RTF_MrgDecodeName("a\\\\b\\{c\\}"), "a\\b{c}");
    EXPECT_EQ(RTF_MrgDecodeName("bad\\'g1"), "bad\\'g1");
    EXPECT_EQ(RTF_MrgDecodeName("end\\"), "end\\");
}

TEST_F(OwnMerge, OpenFailuresLeaveNothingOpen) {
    op::QueueMsgBoxAnswer(1, "tdbFileOpen sFile$=C:\\data\\none.csv");
    EXPECT_EQ(RTF_MrgOpen("C:\\data\\none.csv"), 0);
    EXPECT_EQ(RTF_MrgOpen(Put("empty.csv", "")), 0);  // no format: no message
    EXPECT_EQ(RTF_MrgOpen(Put("header.csv", "a,b\r\n")), 0);
    EXPECT_EQ(rt::OpenFileCount(), 0);

    // No temporary file can be made: the data file is closed again and 0 returned.
    std::string path = Put("ok.csv", "a,b\r\n1,2\r\n");
    std::filesystem::remove_all(sys::ResolvePath(sys::TempFolder()));
    op::QueueMsgBoxAnswer(1, "RTF_MrgOpenOutput");
    EXPECT_EQ(RTF_MrgOpen(path), 0);
    EXPECT_EQ(RTF_MrgHandle(), 0);
    EXPECT_EQ(rt::OpenFileCount(), 0);
}

TEST_F(OwnMerge, OutputIsPrivateAndGoesAwayOnEveryWayOut) {
    std::string data = Put("d.csv", DataFile(",", 3));
    int file = RTF_MrgOpen(data);
    ASSERT_NE(file, 0);
    std::string host = sys::ResolvePath(RTF_MrgOutputPath());
    struct stat st;
    ASSERT_EQ(::stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Closing the data file under a copy of its number ends the merge too.
    tdbFileClose(file);
    EXPECT_EQ(RTF_MrgHandle(), 0);
    EXPECT_EQ(RTF_MrgReadNext(), 0);
    RTF_MrgDeleteOutput();
    EXPECT_FALSE(std::filesystem::exists(host));

    // Shutdown in the middle of a build: the output, still open, is deleted.
    ASSERT_NE(RTF_MrgOpen(data), 0);
    RTF_MrgWrite("{\\rtf1 personal data");
    host = sys::ResolvePath(RTF_MrgOutputPath());
    EXPECT_THROW(rt::EndProcess(), rt::ProcessEnded);
    EXPECT_FALSE(std::filesystem::exists(host));
}

// The output is gathered and written in large pieces; a write that fails, whenever it
// happens, still ends the run and takes the output file with it.
TEST_F(OwnMerge, AFailedWriteEndsTheRunAndDeletesTheOutput) {
    ASSERT_NE(RTF_MrgOpen(Put("d.csv", DataFile(",", 3))), 0);
    std::string host = sys::ResolvePath(RTF_MrgOutputPath());
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur <= 4096) GTEST_SKIP() << "file-size limit already low";
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = old;
    low.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    op::QueueMsgBoxAnswer(1, "RTF_MrgWrite");
    bool ended = false;
    try {
        for (int sheet = 0; sheet < 100; ++sheet) RTF_MrgWrite(std::string(2000, 'x'));
        RTF_MrgCloseOutput();
    } catch (const rt::ProcessEnded&) {
        ended = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(std::filesystem::exists(host));
}

}  // namespace
