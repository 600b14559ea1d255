// Starting the word processor, connecting to it, its windows, what it keeps at the end, and
// closing it.
#include <filesystem>
#include <functional>

#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/process.h"
#include "platform/system/regstore.h"
#include "platform/system/windows.h"
#include "tests/platform/word/word_test_support.h"

namespace {

using namespace wordtest;

using StartTest = WordTest;

TEST_F(StartTest, StartShowsTheMainWindowAndRegistersTheRunningObject) {
    EXPECT_EQ(ErrorOf([] { word::GetActiveObject("Word.Application"); }), word::kErrNoObject);
    auto app = Start();
    ASSERT_TRUE(app);
    const sys::HWND main = sys::FindWindow("OpusApp", "");
    ASSERT_NE(main, 0u);
    EXPECT_EQ(main, word::WordMainWindow());
    EXPECT_EQ(sys::GetWindowText(main), "Microsoft Word - Document1");
    EXPECT_TRUE(sys::IsZoomed(main));
    EXPECT_NE(sys::GetWindowThreadProcessId(main), sys::GetCurrentThreadId());
    EXPECT_EQ(app->Documents().Count(), 1);
    EXPECT_EQ(app->ActiveDocument().Name(), "Document1");
    EXPECT_EQ(word::GetActiveObject("word.application"), app);
    // A second start brings the running one forward instead of starting another.
    sys::StartProcess(std::string(kWordFolder) + "WINWORD.EXE");
    EXPECT_EQ(sys::TopLevelWindows().size(), 1u);
    EXPECT_EQ(sys::GetForegroundWindow(), main);
}

TEST_F(StartTest, WindowAndRunningObjectMayComeLateOrNever) {
    word::StartOptions late;
    late.windowAfterEvents = 2;
    late.registerAfterEvents = 3;
    Start(late);
    for (int round = 1; round <= 3; ++round) {
        EXPECT_EQ(sys::FindWindow("OpusApp", "") != 0, round > 2) << round;
        EXPECT_EQ(ErrorOf([] { word::GetActiveObject("Word.Application"); }), word::kErrNoObject) << round;
        sys::DoEvents();
    }
    EXPECT_NE(sys::FindWindow("OpusApp", ""), 0u);
    EXPECT_EQ(ErrorOf([] { word::GetActiveObject("Word.Application"); }), 0);

    word::CloseByUser();
    word::StartOptions never;
    never.registerAfterEvents = -1;
    Start(never);
    for (int round = 0; round < 20; ++round) sys::DoEvents();
    EXPECT_NE(sys::FindWindow("OpusApp", ""), 0u);
    EXPECT_EQ(ErrorOf([] { word::GetActiveObject("Word.Application"); }), word::kErrNoObject);
}

TEST_F(StartTest, TheStartupDialogStaysUntilTheOperatorAnswersIt) {
    word::StartOptions options;
    options.startupDialog = true;
    Start(options);
    const sys::HWND dialog = sys::FindWindow("#32770", "Microsoft Word");
    ASSERT_NE(dialog, 0u);
    QueueWordAnswer("WordStartup");
    sys::DoEvents();
    EXPECT_FALSE(sys::IsWindow(dialog));
    EXPECT_EQ(op::PendingAnswers(), 0u);
}

TEST_F(StartTest, AProgramThatEndedFailsEveryCall) {
    auto app = Start();
    word::CloseByUser();
    EXPECT_EQ(sys::FindWindow("OpusApp", ""), 0u);
    EXPECT_EQ(ErrorOf([&] { app->Documents().Count(); }), word::kErrServerGone);
    EXPECT_EQ(ErrorOf([] { word::GetActiveObject("Word.Application"); }), word::kErrNoObject);
}

TEST_F(StartTest, WordTwoThousandGivesEachDocumentItsOwnWindow) {
    auto app = Start();
    const sys::HWND main = word::WordMainWindow();
    word::Document second = app->Documents().Add();
    const sys::HWND window = word::DocumentWindow(second.Name());
    ASSERT_NE(window, 0u);
    EXPECT_NE(window, main);
    EXPECT_EQ(sys::FindWindow("OpusApp", ""), window);  // on top
    EXPECT_EQ(sys::GetWindowText(window), "Microsoft Word - Document2");
    second.Close(word::wdDoNotSaveChanges);
    EXPECT_FALSE(sys::IsWindow(window));
    EXPECT_EQ(app->ActiveDocument().Name(), "Document1");
    // The last document closed leaves its window, empty.
    app->ActiveDocument().Close(word::wdDoNotSaveChanges);
    EXPECT_EQ(sys::GetWindowText(main), "Microsoft Word");
    EXPECT_EQ(ErrorOf([&] { app->ActiveDocument(); }), word::kErrNoDocument);
    app->Documents().Add();
    EXPECT_EQ(sys::GetWindowText(main), "Microsoft Word - Document3");

    word::CloseByUser();
    word::StartOptions older;
    older.windowPerDocument = false;
    app = Start(older);
    app->Documents().Add();
    EXPECT_EQ(sys::TopLevelWindows().size(), 1u);
    EXPECT_EQ(sys::GetWindowText(word::WordMainWindow()), "Microsoft Word - Document2");
}

TEST_F(StartTest, ThePreviewWindowGoesWhenTheOperatorEndsThePreview) {
    auto app = Start();
    app->ActiveDocument().PrintPreview();
    const sys::HWND preview = word::PreviewWindow();
    ASSERT_NE(preview, 0u);
    EXPECT_EQ(sys::FindWindow("OpusApp", ""), preview);
    EXPECT_TRUE(app->PrintPreview());
    EXPECT_EQ(app->ActiveWindow().View().Type(), word::wdPrintPreview);
    QueueWordAnswer("WordPrintPreview");
    sys::DoEvents();  // the caller's own round after starting the preview
    EXPECT_TRUE(sys::IsWindow(preview));
    sys::DoEvents();
    EXPECT_FALSE(sys::IsWindow(preview));
    EXPECT_FALSE(app->PrintPreview());
    // Leaving the preview through the view type works as well.
    app->ActiveDocument().PrintPreview();
    app->ActiveWindow().View().SetType(word::wdNormalView);
    EXPECT_EQ(word::PreviewWindow(), 0u);
}

TEST_F(StartTest, OpenDocumentsAreKeptInTheDocumentsFolderWhenTheProcessEnds) {
    auto app = Start();
    app->Selection().TypeText("first");
    app->Documents().Add();
    app->Selection().TypeText("second");
    app->Documents().Add();  // never changed: nothing to keep
    const std::string folder = word::DocumentsFolder();
    EXPECT_EQ(folder, sys::ProgramPath(prefix() + "/Documents"));
    testsupport::WriteMachineFile(folder + "\\Document1.rtf", "the user's own file");
    EXPECT_THROW(rt::EndProcess(0), rt::ProcessEnded);
    EXPECT_EQ(testsupport::ReadMachineFile(folder + "\\Document1.rtf"), "the user's own file");
    const std::string kept1 = testsupport::ReadMachineFile(folder + "\\Document1 (2).rtf");
    const std::string kept2 = testsupport::ReadMachineFile(folder + "\\Document2.rtf");
    EXPECT_NE(kept1.find("first"), std::string::npos);
    EXPECT_EQ(kept1.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(kept2.find("second"), std::string::npos);
    EXPECT_FALSE(sys::ProgramFileExists(folder + "\\Document3.rtf"));
}

// Outliving the process: its end keeps nothing, the word processor runs on with its documents.
// Closing it then asks about each changed document: No drops it, Yes saves it through the Save
// As dialog (the documents folder, the document's name), Cancel in either keeps it running.
TEST_F(StartTest, ClosingAsksToSaveEachChangedDocument) {
    auto app = Start();
    app->Selection().TypeText("first");
    app->Documents().Add();
    app->Selection().TypeText("second");
    app->Documents().Add();  // never changed: not asked about
    word::OutliveTheProcess(true);
    EXPECT_THROW(rt::EndProcess(0), rt::ProcessEnded);
    const std::string folder = word::DocumentsFolder();
    EXPECT_TRUE(word::WordRunning());
    EXPECT_FALSE(sys::ProgramFileExists(folder + "\\Document1.rtf"));

    auto file = [](int result, const std::string& name = "") {
        op::Answer a;
        a.kind = "FileSave";
        a.result = result;
        a.value = name;
        op::QueueAnswer(a);
    };
    struct Step {
        const char* what;
        std::function<void()> answers;
        bool closed;
    } steps[] = {
        {"Cancel at the first question", [] { op::QueueMsgBoxAnswer(forms::vbCancel, "Document1"); }, false},
        {"Yes, then Cancel in the Save As dialog",
         [&] {
             op::QueueMsgBoxAnswer(forms::vbYes, "Document1");
             file(forms::vbCancel);
         },
         false},
        {"Yes and a name for the first, No for the second",
         [&] {
             op::QueueMsgBoxAnswer(forms::vbYes, "save the changes you made to Document1?");
             file(forms::vbOK, "My labels");
             op::QueueMsgBoxAnswer(forms::vbNo, "Document2");
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.answers();
        EXPECT_EQ(word::CloseAskingToSave(), step.closed);
        EXPECT_EQ(word::WordRunning(), !step.closed);
        EXPECT_EQ(op::PendingAnswers(), 0u);
    }
    // The Save As dialog offered the document's name in the documents folder.
    const op::Shown* saveAs = nullptr;
    for (const op::Shown& shown : op::History()) {
        if (shown.kind == "FileSave") saveAs = &shown;
    }
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->text, "Document1.rtf");
    EXPECT_EQ(saveAs->fields.at("initialDir"), folder);
    EXPECT_EQ(op::History().front().title, "Microsoft Word");

    const std::string saved = folder + "\\My labels.rtf";
    EXPECT_NE(testsupport::ReadMachineFile(saved).find("first"), std::string::npos);
    EXPECT_EQ(word::SavedDocuments(), std::vector<std::string>{saved});
    EXPECT_FALSE(sys::ProgramFileExists(folder + "\\Document2.rtf"));
    EXPECT_FALSE(word::CloseAskingToSave());  // nothing runs any more
}

TEST_F(StartTest, TheDocumentsFolderComesFromTheOptionsFirst) {
    sys::RegSetText(sys::HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Word\\Options", "DOC-PATH",
                    "C:\\My Documents");
    auto app = Start();
    EXPECT_EQ(app->Options().DefaultFilePath(0), "C:\\My Documents");
    app->Options().SetDefaultFilePath(0, "C:\\Elsewhere");
    EXPECT_EQ(word::DocumentsFolder(), "C:\\Elsewhere");
}

}  // namespace
