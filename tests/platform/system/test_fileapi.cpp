#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/fileapi.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;

class FileApiTest : public testsupport::MachineTest {
protected:
    // C:\T holds a plain file, a read-only one, a hidden one, a folder, a link to a file and a
    // link to a folder, all matching "*.wiz", and "b.txt", which does not.
    void SetUp() override {
        MachineTest::SetUp();
        folder_ = testsupport::MachineHostPath("C:\\T");
        fs::create_directories(folder_ + "/old.wiz");
        testsupport::WriteMachineFile("C:\\T\\B.wiz", "b");
        testsupport::WriteMachineFile("C:\\T\\a.WIZ", "a");
        testsupport::WriteMachineFile("C:\\T\\.h.wiz", "h");
        testsupport::WriteMachineFile("C:\\T\\ro.wiz", "r");
        testsupport::WriteMachineFile("C:\\T\\b.txt", "t");
        testsupport::WriteMachineFile("C:\\Elsewhere\\target.doc", "kept");
        fs::permissions(folder_ + "/ro.wiz",
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        fs::create_symlink(testsupport::MachineHostPath("C:\\Elsewhere\\target.doc"), folder_ + "/file.wiz");
        fs::create_directory_symlink(testsupport::MachineHostPath("C:\\Elsewhere"), folder_ + "/dir.wiz");
    }

    static std::vector<std::pair<std::string, std::uint32_t>> Found(const std::string& pattern) {
        std::vector<std::pair<std::string, std::uint32_t>> found;
        sys::FindData data;
        const sys::HFIND search = sys::FindFirstFile(pattern, data);
        if (search == sys::INVALID_FIND_HANDLE) return found;
        do {
            found.emplace_back(data.name, data.attributes);
        } while (sys::FindNextFile(search, data));
        EXPECT_TRUE(sys::FindClose(search));
        EXPECT_FALSE(sys::FindNextFile(search, data));
        return found;
    }

    std::string folder_;
};

TEST_F(FileApiTest, SearchReportsEveryKindOfEntryWithItsAttributes) {
    using sys::FILE_ATTRIBUTE_DIRECTORY, sys::FILE_ATTRIBUTE_REPARSE_POINT;
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {".h.wiz", sys::FILE_ATTRIBUTE_HIDDEN},
        {"a.WIZ", sys::FILE_ATTRIBUTE_NORMAL},
        {"B.wiz", sys::FILE_ATTRIBUTE_NORMAL},
        {"dir.wiz", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"file.wiz", FILE_ATTRIBUTE_REPARSE_POINT},
        {"old.wiz", FILE_ATTRIBUTE_DIRECTORY},
        {"ro.wiz", sys::FILE_ATTRIBUTE_READONLY},
    };
    EXPECT_EQ(Found("c:\\t\\*.wiz"), expected);  // the folder in any case

    // "." and ".." come first when the pattern takes them, and never in a root.
    const auto all = Found("C:\\T\\*");
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0].first, ".");
    EXPECT_EQ(all[1].first, "..");
    for (const auto& [name, attributes] : Found("C:\\*")) EXPECT_NE(name.substr(0, 1), ".");

    sys::FindData data;
    for (const char* pattern : {"C:\\T\\*.none", "C:\\Missing\\*.wiz", "Q:\\*.wiz", "C:\\T\\"}) {
        EXPECT_EQ(sys::FindFirstFile(pattern, data), sys::INVALID_FIND_HANDLE) << pattern;
    }
    EXPECT_FALSE(sys::FindClose(12345));
}

TEST_F(FileApiTest, DeleteTakesFilesAndLinksOnlyAndRemoveTakesEmptyFoldersOnly) {
    const struct {
        const char* path;
        bool deleted;
    } deletes[] = {
        {"C:\\T\\a.wiz", true},     // any case
        {"C:\\T\\.h.wiz", true},    // hidden
        {"C:\\T\\file.wiz", true},  // the link, not the file it leads to
        {"C:\\T\\ro.wiz", false},   // read-only
        {"C:\\T\\old.wiz", false},  // a folder
        {"C:\\T\\dir.wiz", true},   // a link to a folder is a link
        {"C:\\T\\missing.wiz", false}, {"Q:\\a.wiz", false},
    };
    for (const auto& d : deletes) EXPECT_EQ(sys::DeleteFile(d.path), d.deleted) << d.path;
    EXPECT_EQ(testsupport::ReadMachineFile("C:\\Elsewhere\\target.doc"), "kept");
    EXPECT_TRUE(fs::exists(folder_ + "/ro.wiz"));
    EXPECT_FALSE(fs::exists(folder_ + "/a.WIZ"));

    fs::create_directory_symlink(folder_ + "/old.wiz", testsupport::MachineHostPath("C:\\Link"));
    EXPECT_FALSE(sys::RemoveDirectory("C:\\Link"));  // a link is no folder
    EXPECT_FALSE(sys::RemoveDirectory("C:\\T"));     // not empty
    EXPECT_FALSE(sys::RemoveDirectory("C:\\T\\b.txt"));
    EXPECT_FALSE(sys::RemoveDirectory("C:\\Missing"));
    EXPECT_TRUE(sys::RemoveDirectory("c:\\t\\OLD.WIZ"));
    EXPECT_FALSE(fs::exists(folder_ + "/old.wiz"));
}

}  // namespace
