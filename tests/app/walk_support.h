// Whole runs of the program in this process, as keltowiz makes them: a machine laid out by the
// installer, the word processor beside the wizard, StartWizard, then a walk of walks/ replayed
// from the welcome page to Finish. Afterwards the documents the word processor kept (as RTF, in
// the documents folder) and the layout the run ended with can be looked at.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/engine_test_support.h"

namespace walktest {

// The walks that end with Finish, and the product each chooses.
struct WalkCase {
    const char* script;  // in tests/app/walks
    const char* product;
};
const std::vector<WalkCase>& WalksToFinish();
// The script's name without ".txt", as a test's name.
std::string CaseName(const WalkCase& c);
inline void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.script << " (" << c.product << ")"; }

// The label text the walks type, two lines: "Kelto Pellaren", "12 Harbour Street"; and the
// user's address that the word processor gives a return address, two lines.
inline const std::vector<std::string> kLineStarts = {"Kelto", "12"};
inline const std::string kUserAddress = "Ann Lee\r\n1 Main St";

class WalkTest : public testsupport::EngineTest {
protected:
    void SetUp() override;

    // Replays the walk from the start of the program; its failure is the test's.
    void Walk(const std::string& script);
    // The same for a script's text (UTF-8, as the files are).
    void WalkScript(const std::string& text);
    // The folder of the walks, from the source tree's top.
    std::string walksFolder = "tests/app/walks";
    // Host paths of the documents in the documents folder.
    std::vector<std::string> KeptDocuments();
    // The text of the one document in the documents folder; "", the test failed, when there is
    // not exactly one.
    std::string KeptDocument();
};

}  // namespace walktest
