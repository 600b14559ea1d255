#include "tests/data/data_test_support.h"

#include <filesystem>

#include "data/WordFileFormat.h"
#include "platform/system/drives.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace testsupport {

void DataTest::SetUp() {
    EngineTest::SetUp();
    std::filesystem::create_directories(sys::ResolvePath("C:\\data"));
}

std::string DataTest::PutFile(const std::string& name, const std::string& bytes) {
    std::string path = "C:\\data\\" + name;
    WriteMachineFile(path, bytes);
    return path;
}

std::string DataTest::PutFixture(const std::string& name) {
    return PutFile(name, ReadHostFile(std::string(KELTO_SOURCE_DIR) + "/tests/data/fixtures/" + name));
}

std::vector<std::string> DataTest::TempFolderFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sys::ResolvePath(sys::TempFolder()))) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

void WordDocumentTest::SetUp() {
    DataTest::SetUp();
    page.Load();
}

void WordDocumentTest::TearDown() {
    page.Unload();
    DataTest::TearDown();
}

int WordDocumentTest::ReadNames(const std::string& path, std::vector<std::string>& names) {
    kelto::SetWordFileName(path);
    return kelto::ReadWordTableFields(names, 0, 0, page.DwStorage1);
}

}  // namespace testsupport
