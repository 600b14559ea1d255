// The word processor's documents on damaged RTF: a label sheet with merge fields and document
// variables and a document with a busy head, each damaged many times, read as a file, pasted
// into an empty document and after text, and merged. Every document stays one balanced RTF
// document; saved and read again it holds exactly the variables it was saved with (a changed
// one too) and the same text. Fixed seeds and counts.
#include <filesystem>

#include "platform/rtf/token.h"
#include "platform/system/clipboard.h"
#include "platform/word/content.h"
#include "tests/platform/word/word_test_support.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace wordtest;
using word::detail::Content;
using Variables = std::vector<std::pair<std::string, std::string>>;

bool OneBalancedDocument(const std::string& text) {
    return text.rfind("{\\rtf1", 0) == 0 && rtf::GroupEnd(text, 0) == text.size() - 1;
}

const std::string kField =
    "{\\field{\\*\\fldinst { MERGEFIELD Name }}{\\fldrslt {\\lang1024 \\'abName\\'bb}}}";
const std::string kNext = "{\\field{\\*\\fldinst { NEXT }}{\\fldrslt {\\lang1024 <Next Record>}}}";

class DocumentsFuzzTest : public WordTest {
protected:
    void SetUp() override {
        WordTest::SetUp();
        app = Start();
        std::filesystem::create_directories(testsupport::MachineHostPath("C:\\f"));
        testsupport::WriteMachineFile(
            "C:\\f\\list.doc",
            RtfDoc("\\trowd \\cellx2000\\pard\\intbl Name\\cell \\pard\\intbl \\row "
                   "\\trowd \\cellx2000\\pard\\intbl Ann\\cell \\pard\\intbl \\row \\pard \\par "));
    }

    // Saved and read again, the document holds what it was saved with.
    void CheckRoundTrip(const std::string& rtfText, const std::string& kept) {
        const Content read = Content::FromRtf(rtfText);
        Variables variables = read.Variables();
        variables.emplace_back("Kept", kept);  // a variable the program adds
        const std::string saved = read.ToRtf(variables);
        ASSERT_TRUE(OneBalancedDocument(saved)) << saved;
        const Content reopened = Content::FromRtf(saved);
        EXPECT_EQ(reopened.Variables(), variables) << saved;
        EXPECT_EQ(reopened.PlainText(), read.PlainText()) << saved;
        EXPECT_EQ(reopened.ToRtf(reopened.Variables()), saved);
    }

    void CheckOpenPasteAndMerge(const std::string& rtfText, bool merge) {
        testsupport::WriteMachineFile("C:\\f\\fuzz.rtf", rtfText);
        ErrorOf([&] {
            word::Document doc = app->Documents().Open("C:\\f\\fuzz.rtf", false);
            EXPECT_TRUE(OneBalancedDocument(doc.Content())) << doc.Content();
            EXPECT_EQ(doc.Variables().Count(),
                      static_cast<int>(Content::FromRtf(rtfText).Variables().size()));
            doc.Close(word::wdDoNotSaveChanges);
        });
        for (const char* before : {"", "x"}) {
            word::Document doc = app->Documents().Add();
            app->Selection().TypeText(before);
            sys::ClipboardClear();
            sys::ClipboardSetText(rtfText, sys::CF_RTF);
            ErrorOf([&] { app->Selection().Paste(); });
            app->Selection().TypeText("y");
            EXPECT_TRUE(OneBalancedDocument(doc.Content())) << doc.Content();
            if (merge && *before == '\0') {
                ErrorOf([&] {
                    word::OpenDataSourceArgs args;
                    args.Name = "C:\\f\\list.doc";
                    doc.MailMerge().OpenDataSource(args);
                    doc.MailMerge().Execute();
                    EXPECT_TRUE(OneBalancedDocument(app->ActiveDocument().Content()))
                        << app->ActiveDocument().Content();
                    app->ActiveDocument().Close(word::wdDoNotSaveChanges);
                });
            }
            doc.Close(word::wdDoNotSaveChanges);
        }
    }

    std::shared_ptr<word::Application> app;
};

TEST_F(DocumentsFuzzTest, DamagedDocumentsStayBalancedAndKeepTheirVariables) {
    const std::vector<std::string> seeds = {
        RtfDoc("\\sectd \\trowd \\trrh1440\\cellx3000\\cellx6000\\pard\\intbl " + kField + "\\cell " + kNext +
                   kField + "\\cell \\row \\pard \\par ",
               "\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\docvar {Layout}{US}}"
               "{\\*\\docvar {FieldFormat$}{1 2\\'0d\\'0a4\\tab 5}}\\paperw12240\\margl720 "),
        "{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff0 \\lang1033{\\fonttbl{\\f0\\fswiss "
        "Arial;}}{\\colortbl;\\red255;}"
        "{\\info{\\title T}}{\\*\\generator W;}{\\*\\docvar {A}{b\\{c\\}}}\\paperw11906 "
        "\\pard\\plain\\qc {\\b A\\'e9}\\u8364?\\par\\page B\\tab C\\par }",
    };
    std::string kept;
    for (int c = 0; c < 256; ++c) kept += static_cast<char>(c);
    unsigned seed = 11;
    for (const std::string& rtfText : seeds) {
        testsupport::FuzzInput fuzz(seed++);
        for (int i = 0; i < 120; ++i) {
            const std::string damaged = fuzz.DamagedRtf(rtfText);
            SCOPED_TRACE(damaged);
            CheckRoundTrip(damaged, kept.substr(fuzz.Below(256)));
            CheckOpenPasteAndMerge(damaged, i % 4 == 0);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
