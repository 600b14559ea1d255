// The word processor's print preview shows the document's pages as LibreOffice renders them.
#include <QImage>
#include <QStandardPaths>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "platform/operator/operator.h"
#include "platform/presenter/presenter.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/platform/presenter/presenter_test_support.h"
#include "tests/support/temp_dir.h"

using namespace testsupport;

namespace {

// The preview on a merge of two names onto a sheet of two labels, LibreOffice working in the
// host's temporary folder of the test's own (TMPDIR), where the preview makes its work folder.
class PreviewTest : public WordWindowTest {
protected:
    void SetUp() override {
        WordWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (QStandardPaths::findExecutable("soffice").isEmpty() ||
            QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) and pdftoppm are needed";
        if (const char* before = std::getenv("TMPDIR")) tmpBefore_ = before;
        setenv("TMPDIR", temp_.path().c_str(), 1);
        main_ = LabelMainDocument();
        MergeNames(*main_, "Ann\r\nBob\r\n");
        forms::DoEvents();
    }
    void TearDown() override {
        if (tmpBefore_.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", tmpBefore_.c_str(), 1);
        }
        WordWindowTest::TearDown();
    }
    // LibreOffice works beside the loop, in Qt's processes: the windows answer meanwhile. (The
    // program's loop is not run here, as it would ask the person to close the preview.)
    static bool WaitFor(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            present::ProcessQtEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return done();
    }
    // The preview's work folders in the temporary folder.
    std::vector<std::filesystem::path> WorkFolders() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(temp_.path())) {
            if (entry.path().filename().string().rfind("keltowiz-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    std::optional<word::Document> main_;

private:
    testsupport::TempDir temp_;
    std::string tmpBefore_;
};

// The preview shows the page with each name inside its label; the work folder is gone once the
// page is made.
TEST_F(PreviewTest, ThePrintPreviewShowsTheLabelPageLibreOfficeRenders) {
    EXPECT_EQ(present::WordPreviewWindow(), nullptr);
    app->ActiveDocument().PrintPreview();
    present::Sync();
    ASSERT_EQ(WorkFolders().size(), 1u);
    WaitFor([] { return present::WordPreviewPages() > 0; });
    ASSERT_NE(present::WordPreviewWindow(), nullptr);
    ASSERT_EQ(present::WordPreviewPages(), 1);
    EXPECT_TRUE(WorkFolders().empty());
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

// A preview closed while LibreOffice still makes its profile and the PDF: LibreOffice is stopped,
// all of it, and the work folder goes with the preview; nothing comes back into it afterwards.
TEST_F(PreviewTest, APreviewClosedEarlyLeavesNoWorkFolder) {
    app->ActiveDocument().PrintPreview();
    present::Sync();
    ASSERT_EQ(WorkFolders().size(), 1u);
    const std::filesystem::path folder = WorkFolders().front();
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(folder / "profile"); }));
    ASSERT_EQ(present::WordPreviewPages(), 0) << "LibreOffice was done before the preview closed";
    ClosePreview();
    EXPECT_EQ(present::WordPreviewWindow(), nullptr);
    EXPECT_TRUE(WorkFolders().empty());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(WorkFolders().empty());
}

}  // namespace
