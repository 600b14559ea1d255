// Helpers shared by the address-data tests.
#pragma once
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"
#include "tests/platform/storage/storage_test_support.h"

namespace testsupport {

class DataTest : public EngineTest {
protected:
    void SetUp() override;

    // Puts bytes into the machine under C:\data\<name>; returns the program path.
    std::string PutFile(const std::string& name, const std::string& bytes);
    // Copies tests/data/fixtures/<name> into the machine; returns the program path.
    std::string PutFixture(const std::string& name);
    // The names of the files now in the machine's temporary folder.
    std::vector<std::string> TempFolderFiles();
};

// Address lists read into a record store and written back, as the record editor does.
class AddressListTest : public DataTest {
protected:
    using Fields = std::vector<std::string>;
    using Records = std::vector<Fields>;

    void SetUp() override;
    void TearDown() override;

    // Reads a list into a new store as the record editor does; false when the head fails.
    bool Load(const std::string& path);
    // Every record of the store, record 0 (the names) first.
    Records All();
    // Writes the store back over the list, as the save does.
    void Save(const std::string& path);

    int store = 0;
    std::string storePath;
};

// Word documents read for their field names through the DwStorage control of a loaded page.
class WordDocumentTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // SetWordFileName and ReadWordTableFields on the page's control; the result code.
    int ReadNames(const std::string& path, std::vector<std::string>& names);
    frmStorageHost page;
};

}  // namespace testsupport
