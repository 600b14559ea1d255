// The BARCODE field of a postal address: the documents the word processor makes (pasted,
// inserted, merged) show the address's ZIP and its check digit as POSTNET bars.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/system/clipboard.h"
#include "tests/platform/word/word_test_support.h"

namespace {

using namespace wordtest;

// The test's own reading of a bar code picture: the rectangles of a Windows metafile given
// as hex in a {\pict ...} group, taken left to right as full or half bars, and read back
// through the POSTNET table. "" when there is no picture; "?" where the bars make no sense.
struct Rect {
    int left, top, right, bottom;
};

std::vector<Rect> Rectangles(const std::string& hex) {
    std::vector<std::uint8_t> b;
    std::string digits;
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        b.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    auto u16 = [&](std::size_t at) { return static_cast<int>(b.at(at) | (b.at(at + 1) << 8)); };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    std::vector<Rect> rects;
    std::size_t at = static_cast<std::size_t>(u16(2)) * 2;  // past the header
    while (at + 6 <= b.size()) {
        const std::size_t words =
            static_cast<std::size_t>(u16(at)) | (static_cast<std::size_t>(u16(at + 2)) << 16);
        const int function = u16(at + 4);
        if (function == 0 || words < 3) break;
        if (function == 0x041B) rects.push_back({s16(at + 12), s16(at + 10), s16(at + 8), s16(at + 6)});
        at += words * 2;
    }
    return rects;
}

std::string DecodeBars(const std::string& pictHex) {
    std::vector<Rect> rects = Rectangles(pictHex);
    if (rects.empty()) return "?";
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
    int tallest = 0;
    for (const Rect& r : rects) tallest = std::max(tallest, r.bottom - r.top);
    std::string bars;
    for (const Rect& r : rects) {
        if (r.bottom != rects.front().bottom) return "?";  // all on one base line
        bars += (r.bottom - r.top) * 2 > tallest ? '1' : '0';
    }
    if (bars.size() < 7 || (bars.size() - 2) % 5 != 0 || bars.front() != '1' || bars.back() != '1')
        return "?";
    static const char* const kTable[] = {"11000", "00011", "00101", "00110", "01001",
                                         "01010", "01100", "10001", "10010", "10100"};
    std::string out;
    for (std::size_t i = 1; i + 1 < bars.size(); i += 5) {
        const auto* found = std::find(std::begin(kTable), std::end(kTable), bars.substr(i, 5));
        if (found == std::end(kTable)) return "?";
        out += static_cast<char>('0' + (found - std::begin(kTable)));
    }
    return out;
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

TEST_F(BarcodeFieldTest, EveryMergedRecordShowsItsOwnZip) {
    testsupport::WriteMachineFile(
        "C:\\Data\\a.txt", "Street\tZip\r\n1 Main St\t12345\r\n2 Elm St\t02134-1234\r\n3 Oak St\tnone\r\n");
    auto field = [](const std::string& name) {
        return "{\\field{\\*\\fldinst { MERGEFIELD " + name + " }}{\\fldrslt {\\lang1024 \\'ab" + name +
               "\\'bb}}}";
    };
    // The builder's form for the word processor's merge: no result group of its own.
    Paste("\\sectd {\\field{\\*\\fldinst { BARCODE \"}" + field("Street") + "\\par " + field("Zip") +
          "\\par \"\\\\u  }}\\par ");
    word::Document doc = app->ActiveDocument();
    word::OpenDataSourceArgs args;
    args.Name = "C:\\Data\\a.txt";
    doc.MailMerge().OpenDataSource(args);
    doc.MailMerge().Execute();
    const std::string text = app->ActiveDocument().Content();
    EXPECT_EQ(BarcodeResults(text), (std::vector<std::string>{"123455", "0213412340", ""})) << text;
}

}  // namespace
