// The word processor's print preview shows the document's pages as LibreOffice renders them.
#include <QImage>
#include <QStandardPaths>
#include <chrono>
#include <thread>

#include "platform/operator/operator.h"
#include "platform/presenter/presenter.h"
#include "platform/system/process.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/platform/presenter/presenter_test_support.h"

using namespace testsupport;

namespace {

TEST_F(PresenterTest, ThePrintPreviewShowsThePagesLibreOfficeRenders) {
    if (QStandardPaths::findExecutable("soffice").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) and pdftoppm are needed";
    const std::string folder = "C:\\Program Files\\Microsoft Office\\Office\\";
    word::RegisterWordProgram();
    WriteMachineFile(folder + "WINWORD.EXE", "");
    sys::StartProcess(folder + "WINWORD.EXE", sys::vbMaximizedFocus);
    auto app = word::GetActiveObject("Word.Application");
    app->Selection().TypeText("Dear Ann");
    forms::DoEvents();
    EXPECT_EQ(present::WordPreviewWindow(), nullptr);

    app->ActiveDocument().PrintPreview();
    // LibreOffice works beside the loop, in Qt's processes: the windows answer meanwhile. (The
    // program's loop is not run here, as it would ask the person to close the preview.)
    present::Sync();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (present::WordPreviewPages() == 0 && std::chrono::steady_clock::now() < giveUp) {
        present::ProcessQtEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(present::WordPreviewWindow(), nullptr);
    EXPECT_EQ(present::WordPreviewPages(), 1);
    // The page is drawn: white paper with the text's ink on it.
    const QImage shown = present::WordPreviewWindow()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 30), QColor(Qt::white));
    int ink = 0;
    for (int y = 16; y < 200; ++y) {
        for (int x = 16; x < 300; ++x) ink += qGray(shown.pixel(x, y)) < 100;
    }
    EXPECT_GT(ink, 0);

    // The person closes the preview.
    op::Answer close;
    close.kind = "WordPrintPreview";
    close.result = 1;
    op::QueueAnswer(close);
    for (int i = 0; i < 3; ++i) forms::DoEvents();
    EXPECT_EQ(present::WordPreviewWindow(), nullptr);
    word::ResetWordState();
}

}  // namespace
