// The fixture of the page tests: a fresh machine with the program's own texts (install/lang),
// a product file of the test's own, the master template, a data folder, a printer and a word
// processor's main window; the pages installed. Start() runs the program's start-up, as a
// session script's start does.
#pragma once
#include <string>
#include <vector>

#include "engine/Products.h"
#include "platform/system/windows.h"
#include "tests/engine/engine_test_support.h"

namespace pagestest {

inline const std::string kProgramFolder = "C:\\Program Files\\Kelto";
inline const std::string kProductFilePath = "C:\\Program Files\\Kelto\\KTUSENG.DAT";
inline const std::string kDataFolder = "C:\\T\\Kelto\\";

// A product as the tests need it: a US letter sheet of 3 x 10 labels of 1" x 2-5/8".
kelto::LabelLayout Product(const std::string& code, const std::string& name);
// The product file: the header, then each product as a record (record 2 on).
std::string ProductFile(const std::vector<kelto::LabelLayout>& products);

class PagesTest : public testsupport::EngineTest {
protected:
    void SetUp() override;

    // Writes the product file (replacing any before).
    void WriteProducts(const std::vector<kelto::LabelLayout>& products);
    // The start form shown: start-up runs and the welcome page comes up. False when the
    // process ended.
    bool Start();
    // The run so far forgotten (pages, forms, start-up) and the program started again on the
    // same machine, as a new run would.
    bool Restart();
    // Replays a session script after start-up; the failure, if any, is the test's.
    void Walk(const std::string& script, bool start = true);

    sys::HWND word = 0;
};

}  // namespace pagestest
