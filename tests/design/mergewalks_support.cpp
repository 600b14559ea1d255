/*
 * Builds the data the merge walks run on and reads back what they leave. SetUp writes the same
 * five addresses to the machine twice: as a comma-separated file and as an RTF address list with a
 * header row. WalkFile replays a walk script through a forms session, optionally stopping once at
 * a marker line so a test can inspect the page before the rest runs. Document picks out the single
 * label document a run kept, and MergedLabels tokenises its RTF, turning each table cell into a
 * label and decoding a BARCODE field's picture with the tests' POSTNET reader.
 */
#include "tests/design/mergewalks_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/StartWizard.h"
#include "engine/PageState.h"
#include "platform/forms/session.h"
#include "platform/operator/operator.h"
#include "platform/rtf/token.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "tests/support/postnet_bars.h"
#include "tests/support/temp_dir.h"

namespace mergewalks {

const std::vector<Address>& Addresses() {
    // The row order Lee, Day, Fox, Ray, Kim is the order of both files, and so the order an
    // unfiltered merge yields; Day's ZIP is the one with a hyphenated extension.
    static const std::vector<Address> addresses = {
        {"Ann", "Lee", "12 Oak St", "Boston", "MA", "02134"},
        {"Bob", "Day", "9 Elm Rd", "Austin", "TX", "78701-1234"},
        {"Cy", "Fox", "4 Pine Ave", "Denver", "CO", "80202"},
        {"Di", "Ray", "77 Bay St", "Salem", "MA", "01970"},
        {"Ed", "Kim", "5 Lake Dr", "Dallas", "TX", "75201"},
    };
    return addresses;
}

const Address& ByLastName(const std::string& last) {
    // This is a linear search; on a miss it records a nonfatal failure and still returns the first
    // address, so the caller keeps a valid reference to compare against.
    for (const Address& a : Addresses())
        if (a.last == last) return a;
    ADD_FAILURE() << "no address of " << last;
    return Addresses().front();
}

namespace {

// The marker line that splits a walk script in two; the text from it onward is replayed after
// atPause.
const char* const kPause = "# -- the test looks";

// The address list as the wizard keeps one: its blank list's fields and field layouts, a row
// for each address.
std::string AddressList() {
    // The twelve header names are the list's columns; each address row below must keep this column
    // order, filling First Name, Last Name, Street Address, City, State and Zip and leaving the
    // rest empty.
    const std::vector<std::string> names = {
        "Title", "First Name", "Last Name", "Job Title", "Company", "Street Address",
        "Suite", "City",       "State",     "Zip",       "Country", "Phone"};
    std::string text =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
        "{\\*\\docvar {FieldFormat$}{1 2\\'0d\\'0a4\\'0d\\'0a5 6\\'0d\\'0a7, 8  9}}\r\n"
        "{\\*\\docvar {NameOnly$}{1 2}}\r\n"
        "\\trowd \\cellx1000\\cellx2000\r\n";
    // Appends one table row: every cell text followed by \cell, then a \row paragraph, each row on
    // its own CR LF line.
    auto row = [&text](const std::vector<std::string>& cells) {
        text += "\\pard \\intbl {";
        for (const std::string& cell : cells) text += cell + "\\cell ";
        text += "}\\pard \\intbl {\\row }\r\n";
    };
    row(names);
    for (const Address& a : Addresses())
        row({"", a.first, a.last, "", "", a.street, "", a.city, a.state, a.zip, "", ""});
    // The final paragraph and brace close the \rtf1 group opened at the start of text.
    return text + "\\pard {\\par }}";
}

std::string CsvFile() {
    // The header names differ from the list's (Street, ZIP against Street Address, Zip), and the
    // Name column joins first and last name; the separator is a plain comma, which the separator
    // test later swaps.
    std::string text = "Name,Street,City,State,ZIP\r\n";
    for (const Address& a : Addresses())
        text += a.first + " " + a.last + "," + a.street + "," + a.city + "," + a.state + "," + a.zip + "\r\n";
    return text;
}

}  // namespace

void MergeWalkTest::SetUp() {
    WalkTest::SetUp();
    // The base SetUp may skip the test; the files are then not written. Otherwise they are written
    // fresh for every test, so one test's change to the CSV does not reach the next.
    if (IsSkipped()) return;
    testsupport::WriteMachineFile(kCsvFile, CsvFile());
    testsupport::WriteMachineFile(kListFile, AddressList());
}

void MergeWalkTest::WalkFile(const std::string& name, const std::function<void()>& atPause) {
    SCOPED_TRACE(name);
    const std::string text =
        testsupport::ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/design/walks/" + name);
    // Without a marker, find gives npos and substr(0, npos) is the whole script, so the whole walk
    // runs in one session and the second part never runs.
    const std::size_t pause = text.find(kPause);
    forms::SessionResult result =
        forms::RunSessionScript(rt::FromUtf8(text.substr(0, pause)), kelto::StartWizard);
    EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    // The second part runs only after a successful first part; it is given no start function.
    if (pause != std::string::npos && result.ok) {
        if (atPause) atPause();
        // The lines before the pause stay as blank lines, so that a failure names its line.
        std::string rest(static_cast<std::size_t>(std::count(
                             text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pause), '\n')),
                         '\n');
        result = forms::RunSessionScript(rt::FromUtf8(rest + text.substr(pause)), nullptr);
        EXPECT_TRUE(result.ok) << rt::ToUtf8(result.Describe());
    }
    // Every shown item of the run is checked, whichever part of the walk showed it; text
    // containing "<#" is taken as an error report.
    for (const auto& q : op::History())
        EXPECT_EQ(q.text.find("<#"), std::string::npos) << "an error report: " << q.text;
}

std::string MergeWalkTest::Document() {
    // The documents folder also holds the address list a run made.
    std::vector<std::string> kept = KeptDocuments();
    // When a run made a new address list, that file sits in the documents folder too; it is
    // removed by its resolved path so that only the label document is left to count.
    if (!kelto::gNewListFile.empty()) std::erase(kept, sys::ResolvePath(kelto::gNewListFile));
    EXPECT_EQ(kept.size(), 1u);
    return kept.size() == 1 ? testsupport::ReadHostFile(kept[0]) : std::string();
}

namespace {

// Where the text of a group goes.
enum class Into { Text, Instruction, Picture, Nothing };

// The quoted part of a field instruction ("" when there is none).
std::string Quoted(const std::string& instruction) {
    // Using rfind for the closing quote keeps any inner quotes; with a single quote, open equals
    // close and the result is empty.
    const std::size_t open = instruction.find('"'), close = instruction.rfind('"');
    return open == std::string::npos || close <= open ? std::string()
                                                      : instruction.substr(open + 1, close - open - 1);
}

}  // namespace

std::vector<MergedLabel> MergedLabels(const std::string& rtfText) {
    std::vector<MergedLabel> labels;
    MergedLabel label;
    std::string line, instruction, picture;
    bool inBarcode = false;
    // A stack with one entry per open RTF group, saying where that group's text goes; the bottom
    // entry is plain text and is never popped.
    std::vector<Into> groups{Into::Text};
    auto endLine = [&] {
        // Empty paragraphs add no line, so blank spacing paragraphs in a cell do not change a
        // label's line count.
        if (!line.empty()) label.lines.push_back(line);
        line.clear();
    };
    auto add = [&](const std::string& text) {
        switch (groups.back()) {
            case Into::Text:
                line += text;
                break;
            case Into::Instruction:
                instruction += text;
                break;
            case Into::Picture:
                picture += text;
                break;
            case Into::Nothing:
                break;
        }
    };
    rtf::Tokenizer tok(rtfText);
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        const std::string text(rtfText, t.begin, t.size());
        switch (t.kind) {
            case rtf::TokenKind::GroupOpen: {
                const rtf::Token first = tok.Peek();
                // A new group takes its parent's target unless its first word marks a table to
                // skip, a \* destination or a picture.
                Into into = groups.back();
                if (first.IsWord("fonttbl") || first.IsWord("colortbl") || first.IsWord("stylesheet") ||
                    first.IsWord("info")) {
                    into = Into::Nothing;
                } else if (first.kind == rtf::TokenKind::Symbol && first.name == "*") {
                    // The \* symbol is consumed so the following Peek sees the destination word;
                    // only fldinst is kept, and its buffer is cleared for the new field.
                    tok.Next();
                    into = tok.Peek().IsWord("fldinst") ? Into::Instruction : Into::Nothing;
                    if (into == Into::Instruction) instruction.clear();
                } else if (first.IsWord("pict")) {
                    into = Into::Picture;
                    picture.clear();
                }
                groups.push_back(into);
                break;
            }
            case rtf::TokenKind::GroupClose:
                if (groups.size() < 2) break;
                // Only the outermost instruction group ends a field instruction, so nested groups
                // inside fldinst add to it without deciding the bar code again.
                if (groups.back() == Into::Instruction && groups[groups.size() - 2] != Into::Instruction) {
                    inBarcode = instruction.find("BARCODE") != std::string::npos;
                    if (inBarcode) {
                        label.barcode = true;
                        label.barcodeAddress = Quoted(instruction);
                    }
                }
                // The first picture to close after a BARCODE instruction is read as its bars;
                // resetting inBarcode keeps any later picture from overwriting them.
                if (groups.back() == Into::Picture && inBarcode) {
                    const std::string bars = testsupport::WmfBars(testsupport::HexBytes(picture));
                    const testsupport::PostnetReading read = testsupport::ReadPostnetBars(bars);
                    // A failed reading is kept as "? " plus the reader's problem, so a mismatch in
                    // a test shows why.
                    label.bars = read.problem.empty() ? read.digits : "? " + read.problem;
                    inBarcode = false;
                }
                groups.pop_back();
                break;
            case rtf::TokenKind::Word:
                // Inside an instruction or picture, \par and \line add CR LF instead of ending a
                // line; this is how barcodeAddress gets its CR LF breaks.
                if (t.name == "par" || t.name == "line") {
                    if (groups.back() == Into::Text) {
                        endLine();
                    } else {
                        add("\r\n");
                    }
                } else if (t.name == "cell" && groups.back() == Into::Text) {
                    endLine();
                    if (!label.lines.empty() || label.barcode) labels.push_back(label);
                    label = MergedLabel{};
                } else if (t.name == "tab") {
                    add("\t");
                }
                break;
            case rtf::TokenKind::Text:
                add(text);
                break;
            case rtf::TokenKind::HexByte:
                // A \'xx escape adds its single byte unchanged, so code-page characters stay as
                // raw bytes.
                add(std::string(1, static_cast<char>(t.byte)));
                break;
            case rtf::TokenKind::Symbol:
                // A non-breaking space is read as a plain space, and escaped backslashes and
                // braces are added as literal characters.
                if (t.name == "~") add(" ");
                if (t.name == "\\" || t.name == "{" || t.name == "}") add(std::string(t.name));
                break;
            default:
                break;
        }
    }
    return labels;
}

}  // namespace mergewalks
