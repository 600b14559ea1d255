// The word processor's print preview shows the document's pages as LibreOffice renders them.
#include <QImage>
#include <QStandardPaths>
#include <chrono>
#include <thread>

#include "platform/operator/operator.h"
#include "platform/presenter/presenter.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/platform/presenter/presenter_test_support.h"

using namespace testsupport;

namespace {

// A merge of two names onto a sheet of two labels: the preview shows the page with each name
// inside its label.
TEST_F(WordWindowTest, ThePrintPreviewShowsTheLabelPageLibreOfficeRenders) {
    if (QStandardPaths::findExecutable("soffice").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) and pdftoppm are needed";
    word::Document main = LabelMainDocument();
    MergeNames(main, "Ann\r\nBob\r\n");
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
    ASSERT_EQ(present::WordPreviewPages(), 1);
    // The page at 48 pixels an inch, 16 pixels from the window's edges: a letter page is 408 x
    // 528 pixels; each label (3000 twips wide, an inch high) starts half an inch in.
    const QImage shown = present::WordPreviewWindow()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(16 + 408 - 4, 16 + 528 - 4), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(16 + 408 + 4, 20), QColor(Qt::white));
    EXPECT_FALSE(InkIn(shown, QRect(16 + 24, 16 + 24, 100, 48)).isEmpty());        // Ann
    EXPECT_FALSE(InkIn(shown, QRect(16 + 24 + 100, 16 + 24, 100, 48)).isEmpty());  // Bob
    EXPECT_TRUE(InkIn(shown, QRect(16, 16 + 24 + 48 + 4, 408, 400)).isEmpty());    // nothing under the row

    ClosePreview();
    EXPECT_EQ(present::WordPreviewWindow(), nullptr);
}

}  // namespace
