#include "tests/data/data_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/RTF_Data.h"
#include "data/WordFileFormat.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/files.h"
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

void AddressListTest::SetUp() {
    DataTest::SetUp();
    kelto::SetResStringQuiet(true);  // no language library under test
}

void AddressListTest::TearDown() {
    kelto::dbFileClose(store);
    DataTest::TearDown();
}

bool AddressListTest::Load(const std::string& path) {
    using namespace kelto;
    dbFileClose(store);
    rtfTempFileDelete(storePath);
    int file = rtfFileOpen(path);
    if (file == 0) return false;
    std::string text = rtfReadChunk(file, true);
    storePath = rtfTempFileName();
    store = dbFileOpen(storePath);
    bool ok = !text.empty() && rtfReadHeader(file, text, store);
    if (ok) rtfReadRows(file, text, store);
    if (file != 0) rt::FileClose(file);
    return ok;
}

AddressListTest::Records AddressListTest::All() {
    Records out;
    for (int r = 0; r < kelto::rtfRowsRead(); ++r) {
        Fields f;
        kelto::dbRecGet(store, r, f);
        out.push_back(f);
    }
    return out;
}

void AddressListTest::Save(const std::string& path) {
    std::string temp = kelto::rtfTempFileName();
    ASSERT_TRUE(kelto::rtfWriteList(path, temp, store));
    rt::FileCopy(temp, path);
    kelto::rtfTempFileDelete(temp);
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
