// The fixture of the address-data tests: a fresh machine with the texts these modules show,
// the installed blank lists in the program folder and a page that shows progress.
#pragma once
#include <string>
#include <vector>

#include "data/pages/AddressDataPage.h"
#include "tests/engine/engine_test_support.h"

namespace datapagestest {

inline const std::string kProgramFolder = "C:\\Program Files\\Kelto";
inline const std::string kDocFolder = "C:\\My Documents\\";

// An address list of these rows (the first names the fields), as Word writes one.
std::string ListText(const std::vector<std::vector<std::string>>& rows, const std::string& docVars = "");

// The records of the address list at path as the file holds them now, field names first
// (empty when it cannot be read).
std::vector<std::vector<std::string>> ListFileRecords(const std::string& path);

class DataPagesTest : public testsupport::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts bytes into the machine at path; returns it.
    std::string Put(const std::string& path, const std::string& bytes);
    std::string Read(const std::string& path);
    // Every record of the open store, record 0 (the names) first.
    std::vector<std::vector<std::string>> StoreRecords();
    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages();

    kelto::AddressDataPage page{"frmTestPage"};
};

}  // namespace datapagestest
