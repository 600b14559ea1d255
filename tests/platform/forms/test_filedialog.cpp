// The Open and Save As dialogs as the operator answers them and as the dialog checks the name.
#include <gtest/gtest.h>

#include "platform/system/drives.h"
#include "tests/platform/forms/forms_test_support.h"

namespace {

class FileDialog : public testsupport::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        testsupport::WriteMachineFile("C:\\Data\\list.csv", "Name\r\n");
        testsupport::WriteMachineFile("C:\\Data\\old.doc", "x");
        ofn.filter = std::string("Text files\0*.txt;*.csv\0All files\0*.*\0\0", 39);
        ofn.filterIndex = 1;
        ofn.initialDir = "C:\\Data";
        ofn.flags = 0x1804;
    }
    static void Answer(const std::string& kind, const std::string& value, int result = 1) {
        op::Answer a;
        a.kind = kind;
        a.result = result;
        a.value = value;
        op::QueueAnswer(a);
    }
    forms::OpenFileName ofn;
};

TEST_F(FileDialog, OpenShowsItsSettingsAndChecksTheChosenFile) {
    ASSERT_TRUE(op::QueueScript("file \"missing.csv\"\nfile \"list.csv\"\n"));
    ASSERT_TRUE(forms::GetOpenFileName(ofn));
    EXPECT_EQ(ofn.file, "C:\\Data\\list.csv");
    EXPECT_EQ(ofn.fileOffset, 8);
    EXPECT_EQ(ofn.fileExtension, 13);
    const auto& shown = op::History();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, "FileOpen");
    EXPECT_EQ(shown[0].title, "Open");
    EXPECT_EQ(shown[0].fields.at("filter"), "Text files|*.txt;*.csv|All files|*.*");
    EXPECT_EQ(shown[0].fields.at("initialDir"), "C:\\Data");
    EXPECT_EQ(shown[0].fields.at("flags"), "0x1804");
    EXPECT_NE(shown[1].text.find("C:\\Data\\missing.csv\r\nFile not found."), std::string::npos)
        << shown[1].text;
    // The dialog moved the current folder to the file's folder.
    EXPECT_EQ(sys::CurrentFolder(), "C:\\Data\\");
}

TEST_F(FileDialog, CancelAndTooLongAPathReturnNothing) {
    ofn.file = std::string("start.csv\0     ", 15);
    Answer("FileOpen", "", 2);
    EXPECT_FALSE(forms::GetOpenFileName(ofn));
    EXPECT_EQ(forms::CommDlgExtendedError(), 0u);
    EXPECT_EQ(op::History().back().text, "start.csv");
    ofn.maxFile = 10;
    Answer("FileOpen", "C:\\Data\\list.csv");
    EXPECT_FALSE(forms::GetOpenFileName(ofn));
    EXPECT_EQ(forms::CommDlgExtendedError(), forms::FNERR_BUFFERTOOSMALL);
    ofn.structSize = 60;
    EXPECT_FALSE(forms::GetOpenFileName(ofn));
    EXPECT_EQ(forms::CommDlgExtendedError(), forms::CDERR_STRUCTSIZE);
}

TEST_F(FileDialog, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
    ofn.flags = 0x804 | forms::OFN_OVERWRITEPROMPT | forms::OFN_NOCHANGEDIR;
    ofn.defExt = "doc";
    ofn.title = "Save the list";
    ASSERT_TRUE(
        op::QueueScript("file \"C:\\Nowhere\\a\"\nfile \"old\"\nanswer No \"replace\"\nfile \"new list\"\n"));
    ASSERT_TRUE(forms::GetSaveFileName(ofn));
    EXPECT_EQ(ofn.file, "C:\\Data\\new list.doc");
    EXPECT_EQ(sys::CurrentFolder(), "C:\\");
    const auto& shown = op::History();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, "Save the list");
    EXPECT_NE(shown[1].text.find("Path does not exist"), std::string::npos);
    EXPECT_EQ(shown[2].kind, "MsgBox");
    EXPECT_EQ(shown[2].buttons, forms::vbYesNo);
    EXPECT_EQ(forms::ParseFilter(ofn.filter).size(), 2u);
}

}  // namespace
