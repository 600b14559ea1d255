// The file dialogs of the address-data pages and the progress bar they draw.
#include <gtest/gtest.h>

#include "data/CMDlg.h"
#include "data/StatusBar.h"
#include "platform/forms/controls.h"
#include "platform/forms/filedialog.h"
#include "platform/forms/form.h"
#include "platform/operator/operator.h"
#include "tests/data/data_test_support.h"
#include "tests/support/test_machine.h"

namespace {

using testsupport::DataTest;

void AnswerFile(const std::string& kind, const std::string& value, int result = 1) {
    op::Answer a;
    a.kind = kind;
    a.result = result;
    a.value = value;
    op::QueueAnswer(a);
}

class FileDialogs : public DataTest {};

TEST_F(FileDialogs, ASettingLastsUntilSetAgain) {
    testsupport::WriteMachineFile("C:\\Lists\\a.doc", "x");
    kelto::CMDlg_SetFilter(std::string("Lists\0*.doc\0\0", 13));
    kelto::CMDlg_SetFilterIndex(1);
    kelto::CMDlg_SetInitDir("C:\\Lists");
    kelto::CMDlg_SetDefExt("doc");
    kelto::CMDlg_SetFileName("new");
    AnswerFile("FileSave", "b");
    EXPECT_EQ(kelto::CMDlg_ShowSave(0), "C:\\Lists\\b.doc");
    // The Open dialog keeps the Save As's default extension and name.
    AnswerFile("FileOpen", "a");
    EXPECT_EQ(kelto::CMDlg_ShowOpen(0), "C:\\Lists\\a.doc");
    const auto& shown = op::History();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].fields.at("flags"), "0x804");
    EXPECT_EQ(shown[1].fields.at("flags"), "0x1804");
    EXPECT_EQ(shown[1].fields.at("defExt"), "doc");
    EXPECT_EQ(shown[1].text, "new");
    EXPECT_EQ(shown[1].fields.at("filter"), "Lists|*.doc");
}

TEST_F(FileDialogs, CancelGivesNothingQuietly) {
    AnswerFile("FileOpen", "", 2);
    EXPECT_EQ(kelto::CMDlg_ShowOpen(0), "");
    EXPECT_EQ(op::History().size(), 1u);
}

// A path longer than the old 256-character buffer is returned, not taken for a cancel.
TEST_F(FileDialogs, ALongPathIsReturnedWhole) {
    const std::string folder = "C:\\" + std::string(150, 'a') + "\\" + std::string(150, 'b');
    const std::string path = folder + "\\list.csv";
    testsupport::WriteMachineFile(path, "Name\r\n");
    AnswerFile("FileOpen", path);
    EXPECT_EQ(kelto::CMDlg_ShowOpen(0), path);
}

TEST_F(FileDialogs, AFailedDialogSaysSo) {
    const std::string path = "C:\\" + std::string(kelto::kCMDlgBufferSize, 'x') + ".csv";
    AnswerFile("FileSave", path);
    op::QueueMsgBoxAnswer(1, "file dialog");
    EXPECT_EQ(kelto::CMDlg_ShowSave(0), "");
    EXPECT_EQ(op::PendingAnswers(), 0u);
}

class Progress : public DataTest {
protected:
    forms::Form form{"frmProgress"};
    forms::PictureBox pic{&form, "picStatus"};
    void SetUp() override {
        DataTest::SetUp();
        pic.Move(0, 0, 2175, 285);
        pic.AutoRedraw = true;
        pic.Font.SetName("Arial");
        pic.Font.SetBold(true);
    }
    std::string Shown() {
        const auto texts = pic.PrintedTexts();
        return texts.empty() ? "" : texts.back();
    }
};

TEST_F(Progress, OnlyAFinalDrawingShowsNoneOrAll) {
    struct Case {
        float fraction;
        bool final;
        const char* text;
    };
    const Case cases[] = {
        {0.004f, false, "1%"}, {0.0f, false, "1%"}, {0.996f, false, "99%"}, {1.0f, false, "99%"},
        {1.0f, true, "100%"},  {0.0f, true, "0%"},  {0.5f, false, "50%"},   {0.125f, false, "13%"},
    };
    for (const Case& c : cases) {
        kelto::ShowProgress(pic, c.fraction, c.final);
        EXPECT_EQ(Shown(), c.text) << c.fraction << " final " << c.final;
    }
}

TEST_F(Progress, TheBarInvertsTheGroundUpToTheFraction) {
    kelto::ShowProgress(pic, 0.5f, false);
    const forms::Color shadow = forms::GetSysColor(forms::COLOR_BTNSHADOW);
    const float inner = pic.ScaleWidth() - 4 * forms::Screen.TwipsPerPixelX();
    EXPECT_EQ(pic.Point(inner * 0.25f, 10), shadow);
    EXPECT_EQ(pic.Point(inner * 0.75f, 10), forms::vbWhite);
    EXPECT_GT(pic.RefreshCount(), 0);
    // Nothing done draws nothing over the ground.
    kelto::ShowProgress(pic, 0.0f, true);
    EXPECT_EQ(pic.Point(10, 10), forms::vbWhite);
    EXPECT_EQ(pic.Point(inner - 10, 10), forms::vbWhite);
}

}  // namespace
