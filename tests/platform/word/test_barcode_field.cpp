// The BARCODE field of a postal address: the documents the word processor makes (pasted,
// inserted, merged) show the address's ZIP and its check digit as POSTNET bars.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/system/clipboard.h"
#include "tests/platform/word/word_test_support.h"
#include "tests/support/postnet_bars.h"

namespace {

using namespace wordtest;

// The test's own reading of a bar code picture (a Windows metafile given as hex in a
// {\pict ...} group) through the tests' POSTNET table; "?" where the bars make no sense.
std::string DecodeBars(const std::string& pictHex) {
    const testsupport::PostnetReading read =
        testsupport::ReadPostnetBars(testsupport::WmfBars(testsupport::HexBytes(pictHex)));
    return read.problem.empty() ? read.digits : "?";
}

// The results of the document's BARCODE fields, in order, each decoded ("" for an empty one).
std::vector<std::string> BarcodeResults(const std::string& rtfText) {
    std::vector<std::string> out;
    for (std::size_t at = rtfText.find("BARCODE"); at != std::string::npos;
         at = rtfText.find("BARCODE", at + 1)) {
        const std::size_t result = rtfText.find("{\\fldrslt", at);
        if (result == std::string::npos) {
            out.push_back("no result");
            continue;
        }
        const std::size_t end = rtfText.find('}', result);
        const std::size_t pict = rtfText.find("{\\pict", result);
        if (pict == std::string::npos || pict > end) {
            out.push_back(rtfText.substr(result + 9, end - result - 9) == " " ? "" : "?");
            continue;
        }
        const std::size_t hex = rtfText.find(' ', pict);
        out.push_back(DecodeBars(rtfText.substr(hex, rtfText.find('}', pict) - hex)));
    }
    return out;
}

// The field as the label builder writes it.
std::string Barcode(const std::string& address, const std::string& switches = "\\\\u ") {
    return "{\\field{\\*\\fldinst { BARCODE \"" + address + "\" " + switches + "}}{\\fldrslt }}\\par ";
}

class BarcodeFieldTest : public WordTest {
protected:
    void SetUp() override {
        WordTest::SetUp();
        app = Start();
        app->Documents().Add();
    }
    void Paste(const std::string& body) {
        sys::ClipboardClear();
        sys::ClipboardSetText(RtfDoc(body), sys::CF_RTF);
        app->Selection().Paste();
    }
    // The active document merged with the data file: the merged document's RTF.
    std::string Merge(const std::string& dataFile) {
        word::OpenDataSourceArgs args;
        args.Name = dataFile;
        app->ActiveDocument().MailMerge().OpenDataSource(args);
        app->ActiveDocument().MailMerge().Execute();
        return app->ActiveDocument().Content();
    }
    std::shared_ptr<word::Application> app;
};

TEST_F(BarcodeFieldTest, ThePostalCodeOfTheLastLineAndItsCheckDigit) {
    struct Case {
        const char* address;
        const char* bars;  // the ZIP's digits and the check digit; "" for an empty result
    };
    const Case cases[] = {
        {"1 Main St\\par Springfield IL 62704", "627041"},
        {"1 Main St\\par Boston MA 021341234", "0213412340"},
        {"1 Main St\\par Boston MA 02134-1234\\par ", "0213412340"},
        {"PO Box 9\\line 12345", "123455"},
        {"\\\\\"Rose Cottage\\\\\", 3 Hill \\\\\\\\ St\\par Austin TX 73301", "733016"},  // \" and \\ in it
        {"1 Main St\\par Springfield", ""},
        {"1 Main St\\par Springfield 12A45", ""},
        {"1 Main St\\par 123456", ""},
        {"1 Main St\\par 0213-41234", ""},
        {"Boston 02134\\par Massachusetts", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        app->Selection().WholeStory();
        app->Selection().Delete();
        Paste(Barcode(c.address));
        const std::vector<std::string> results = BarcodeResults(app->ActiveDocument().Content());
        EXPECT_EQ(results, std::vector<std::string>{c.bars}) << c.address;
    }
}

TEST_F(BarcodeFieldTest, OnlyPostalBarcodesGetBarsAndAnOldResultIsReplaced) {
    Paste(Barcode("Boston 02134", "\\\\b ") +
          "{\\field{\\*\\fldinst { BARCODE \"Boston 02134\" \\\\u }}{\\fldrslt old text}}\\par ");
    const std::string text = app->ActiveDocument().Content();
    EXPECT_EQ(BarcodeResults(text), (std::vector<std::string>{"", "021340"})) << text;
    EXPECT_EQ(text.find("old text"), std::string::npos);
}

TEST_F(BarcodeFieldTest, AnInsertedFileShowsItsBars) {
    testsupport::WriteMachineFile("C:\\Data\\label.rtf", RtfDoc(Barcode("1 Main St\\par Austin TX 73301")));
    word::InsertFileArgs args;
    args.FileName = "C:\\Data\\label.rtf";
    app->Selection().InsertFile(args);
    EXPECT_EQ(BarcodeResults(app->ActiveDocument().Content()), std::vector<std::string>{"733016"});
}

// A merge field, and the builder's form of the bar code for the word processor's merge: no
// result group of its own.
std::string MergeField(const std::string& name) {
    return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 \\'ab" + name +
           "\\'bb}}}";
}
std::string MergedBarcode() {
    return "{\\field{\\*\\fldinst { BARCODE \"}" + MergeField("Street") + "\\par " + MergeField("Zip") +
           "\\par \"\\\\u  }}\\par ";
}

TEST_F(BarcodeFieldTest, EveryMergedRecordShowsItsOwnZip) {
    testsupport::WriteMachineFile(
        "C:\\Data\\a.txt", "Street\tZip\r\n1 Main St\t12345\r\n2 Elm St\t02134-1234\r\n3 Oak St\tnone\r\n");
    Paste("\\sectd " + MergedBarcode());
    const std::string text = Merge("C:\\Data\\a.txt");
    EXPECT_EQ(BarcodeResults(text), (std::vector<std::string>{"123455", "0213412340", ""})) << text;
}

// A quote (or a backslash) in a merged address is written as field syntax wants it inside the
// quoted address, so the field gets the whole address and its bars; outside the field the
// value stands as it is.
TEST_F(BarcodeFieldTest, AQuoteInAMergedAddressStaysInsideTheField) {
    testsupport::WriteMachineFile("C:\\Data\\a.csv",
                                  "Street,Zip\r\n\"\"\"Rose Cottage\"\", 3 Hill \\ Street\",12345\r\n");
    Paste("\\sectd " + MergedBarcode() + MergeField("Street"));
    const std::string text = Merge("C:\\Data\\a.csv");
    EXPECT_EQ(BarcodeResults(text), std::vector<std::string>{"123455"}) << text;
    EXPECT_NE(text.find("{\\\\\"Rose Cottage\\\\\", 3 Hill \\\\\\\\ Street}"), std::string::npos) << text;
    EXPECT_NE(text.find("\\par {\"Rose Cottage\", 3 Hill \\\\ Street}"), std::string::npos) << text;
}

}  // namespace
