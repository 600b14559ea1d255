// Helpers shared by the address-data tests.
#pragma once
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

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

}  // namespace testsupport
