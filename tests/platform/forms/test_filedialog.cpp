// The Open and Save As dialogs as the operator answers them and as the dialog checks the name.
#include <gtest/gtest.h>

#include <algorithm>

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
    // Asked again with the warning, the name still as it was typed.
    EXPECT_NE(shown[1].fields.at("warning").find("C:\\Data\\missing.csv\r\nFile not found."),
              std::string::npos)
        << shown[1].fields.at("warning");
    EXPECT_EQ(shown[1].text, "missing.csv");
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
    EXPECT_NE(shown[1].fields.at("warning").find("Path does not exist"), std::string::npos);
    EXPECT_EQ(shown[1].text, "C:\\Nowhere\\a");
    EXPECT_EQ(shown[2].kind, "MsgBox");
    EXPECT_EQ(shown[2].buttons, forms::vbYesNo);
    EXPECT_EQ(shown[2].defaultButton, 2) << "Enter keeps the file";
    EXPECT_EQ(forms::ParseFilter(ofn.filter).size(), 2u);
}

// A typed name is a path of the machine: a drive letter, either slash, a name relative to the
// folder shown (a leading slash: from its drive's root), "." and ".." taken out. A folder is gone
// into: the dialog asks again, showing it, for a name typed afresh.
TEST_F(FileDialog, TypedNamesArePathsOfTheMachineFromTheFolderShown) {
    testsupport::WriteMachineFile("C:\\Data\\Sub\\inner.csv", "x");
    // C:\Data through the Z: drive (the host's root): "/tmp/.../drive_c/Data".
    const std::string host = sys::ResolvePath("C:\\Data");
    std::string zData = "Z:" + host;
    std::replace(zData.begin(), zData.end(), '/', '\\');
    // In and out of a folder more often than the dialog takes refused names.
    std::vector<std::string> wandering;
    for (int i = 0; i < 15; ++i) wandering.insert(wandering.end(), {"Sub", ".."});
    wandering.insert(wandering.end(), {"Sub", "inner.csv"});
    struct Case {
        const char* what;
        std::string initialDir;
        std::vector<std::string> typed;
        std::string chosen;
        std::string goneInto;  // the folder shown after the first name, when it is one
        bool save = false;
    } cases[] = {
        {"a drive letter and either slash",
         "C:\\",
         {"c:/Data\\Sub/inner.csv"},
         "C:\\Data\\Sub\\inner.csv",
         ""},
        {"the Z: drive with forward slashes", "C:\\", {"Z:" + host + "/list.csv"}, zData + "\\list.csv", ""},
        {"a relative name with dots", "C:\\Data\\Sub", {"..\\.\\list.csv"}, "C:\\Data\\list.csv", ""},
        {"a leading slash starts at the shown drive's root",
         zData,
         {host + "/Sub/inner.csv"},
         zData + "\\Sub\\inner.csv",
         ""},
        {"a folder is gone into",
         "C:\\Data",
         {"sub", "inner.csv"},
         "C:\\Data\\sub\\inner.csv",
         "C:\\Data\\sub"},
        {"a folder path with a slash after it",
         "C:\\",
         {"Z:" + host + "/Sub/", "inner.csv"},
         zData + "\\Sub\\inner.csv",
         zData + "\\Sub\\"},
        {"going into folders is no refusal", "C:\\Data", wandering, "C:\\Data\\Sub\\inner.csv",
         "C:\\Data\\Sub"},
        {"a folder is gone into on Save too",
         "C:\\Data",
         {"Sub", "new"},
         "C:\\Data\\Sub\\new.csv",
         "C:\\Data\\Sub",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        op::ClearHistory();
        ofn = forms::OpenFileName{};
        ofn.initialDir = c.initialDir;
        ofn.defExt = c.save ? "csv" : "";
        ofn.flags = c.save ? forms::OFN_PATHMUSTEXIST | forms::OFN_OVERWRITEPROMPT : forms::OFN_FILEMUSTEXIST;
        for (const std::string& name : c.typed) Answer(c.save ? "FileSave" : "FileOpen", name);
        ASSERT_TRUE(c.save ? forms::GetSaveFileName(ofn) : forms::GetOpenFileName(ofn));
        EXPECT_EQ(ofn.file, c.chosen);
        EXPECT_EQ(ofn.fileOffset, static_cast<int>(c.chosen.rfind('\\') + 1));
        const auto& shown = op::History();
        ASSERT_EQ(shown.size(), c.typed.size());
        if (c.goneInto.empty()) continue;
        EXPECT_EQ(shown[1].fields.at("initialDir"), c.goneInto);
        EXPECT_EQ(shown[1].fields.count("warning"), 0u);
        EXPECT_EQ(shown[1].text, "");
    }
}

}  // namespace
