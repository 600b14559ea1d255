// A whole run without pages on an installed machine: start-up, a product chosen, two label
// texts, the hand-over, shutdown. The word processor keeps one RTF document in the documents
// folder, and LibreOffice renders each text inside its label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/builder/RTF.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "install/installer.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/test_rtf_support.h"

using namespace kelto;

namespace {

bool HaveTool(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Box {
    std::string text;
    double left, top;  // inches from the page's top left corner
};

// The words of the one page of the rendered document, with where each starts.
std::vector<Box> Render(const std::string& rtfHostPath, const std::string& outFolder, int& pages) {
    const std::string convert = "cd '" + outFolder + "' && soffice --headless --convert-to pdf --outdir '" +
                                outFolder + "' '" + rtfHostPath + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(convert.c_str()), 0);
    const std::string pdf = outFolder + "/" + std::filesystem::path(rtfHostPath).stem().string() + ".pdf";
    const std::string bbox = outFolder + "/words.html";
    EXPECT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + bbox + "'").c_str()), 0);
    std::istringstream in(testsupport::ReadHostFile(bbox));
    std::regex wordRe(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<Box> boxes;
    pages = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<page ") != std::string::npos) ++pages;
        std::smatch m;
        if (std::regex_search(line, m, wordRe))
            boxes.push_back({m[3], std::stod(m[1]) / 72, std::stod(m[2]) / 72});
    }
    return boxes;
}

LabelLayout InstalledProduct(const std::string& file, const std::string& code) {
    const std::string bytes =
        testsupport::ReadHostFile(std::string(KELTO_BINARY_DIR) + "/install/products/" + file);
    for (std::size_t at = 310; at + 310 <= bytes.size(); at += 310) {
        LabelLayout l = UnpackLayout(std::string_view(bytes).substr(at, 310));
        if (TrimFixed(l.Code) == code) return l;
    }
    ADD_FAILURE() << code << " is not in " << file;
    return {};
}

using WholeRun = testsupport::EngineTest;

TEST_F(WholeRun, LeavesOneDocumentInTheDocumentsFolderThatRendersRight) {
    if (!HaveTool("soffice") || !HaveTool("pdftotext"))
        GTEST_SKIP() << "LibreOffice and pdftotext are needed";
    if (!testsupport::InstalledDataBuilt()) GTEST_SKIP() << "the installed data is not built";
    ASSERT_NO_FATAL_FAILURE(testsupport::InstallMachineWithWord(prefix(), 0.1));
    // The user's settings: the word target, and the template where the wizard's copy lies.
    sys::RegSetText(sys::HKEY_CURRENT_USER, SettingsKey + "Target", "", "Word2000");
    InstallWordDispatch();

    // Start-up, as the program runs it. The first run shows the macro-security notice later.
    op::SetUnexpectedHandler([](const op::Shown& q) {
        op::Answer a;
        a.result = 1;  // a person reads every notice and presses OK
        (void)q;
        return a;
    });
    try {
        StartForm().Form_Load();
    } catch (const rt::ProcessEnded&) {
        std::string shown;
        for (const auto& q : op::History()) shown += q.kind + ": " + q.text + "\n";
        FAIL() << "start-up ended the run; shown:\n" << shown;
    }
    ASSERT_TRUE(word::WordRunning());

    // A product and two label texts, handed over without data.
    gLayout = InstalledProduct("KTUSENG.DAT", "KP-1030");
    gDuplicateLabels = gFrameLayout = gTabMode = gRALabel = gTentCard = gMiniSheets = false;
    ComputeCenterOffset();
    gWizPath = 2;
    std::string from, to = rtftest::EditorText("\\plain\\f0\\fs16 Alpha\\par") + '\0' +
                           rtftest::EditorText("\\plain\\f0\\fs16 Bravo\\par") + '\0';
    std::string fromCtr, toCtr = "00", dataFile, query;
    ASSERT_TRUE(dispLabelMakeRTF(gLayout, from, to, fromCtr, toCtr, dataFile, query));
    gFinished = true;
    EXPECT_THROW(ShutDownWizard(), rt::ProcessEnded);
    for (const auto& q : op::History())
        EXPECT_EQ(q.text.find("<#"), std::string::npos) << "an error report: " << q.text;

    // One document kept, as RTF, in the documents folder.
    const std::string folder = sys::ResolvePath(word::DocumentsFolder());
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::filesystem::path(kept[0]).extension(), ".rtf");

    int pages = 0;
    const std::vector<Box> boxes = Render(kept[0], prefix(), pages);
    EXPECT_EQ(pages, 1);
    const LabelLayout& l = gLayout;
    struct Expect {
        const char* word;
        int column;
    };
    for (const Expect& e : {Expect{"Alpha", 1}, Expect{"Bravo", 2}}) {
        const double left = l.LeftMargin + (e.column - 1) * l.HorzPitch + l.InnerLeft;
        const double top = l.TopMargin + l.InnerTop;
        bool found = false;
        for (const Box& b : boxes) {
            if (b.text != e.word) continue;
            found = true;
            EXPECT_NEAR(b.left, left, 0.03) << e.word;
            EXPECT_NEAR(b.top, top, 0.03) << e.word;
        }
        EXPECT_TRUE(found) << e.word;
    }
}

}  // namespace
