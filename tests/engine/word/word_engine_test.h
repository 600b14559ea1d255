// The fixture of the word processor modules' tests: a fresh machine with the word processor
// stand-in installed, started and connected (target "MSWord9" unless a test chooses another),
// the master template in place, a small sheet chosen as the current layout, and the texts the
// modules show.
#pragma once
#include <string>
#include <vector>

#include "engine/Products.h"
#include "platform/word/control.h"
#include "platform/word/word.h"
#include "tests/engine/engine_test_support.h"

namespace wordenginetest {

constexpr const char* kTemplate = "C:\\Templates\\Kelto\\Kelto.dot";

class WordEngineTest : public testsupport::EngineTest {
protected:
    void SetUp() override;

    // Starts the stand-in through the dispatch layer (dispStartWord) and selects the target.
    void StartAndConnect(const std::string& target = "MSWord9", const word::StartOptions& options = {});

    // A 2 x 2 sheet of labels, chosen as the pages choose it.
    void ChooseSmallSheet();

    // The members called since the log was cleared, without the accessors that only lead to
    // an object (ActiveDocument, MailMerge, ActiveWindow, DataSource, Variables).
    static std::vector<std::string> Verbs();
    // The arguments of the last call of member.
    static std::vector<std::string> ArgsOf(const std::string& member);
    // The active document's RTF.
    static std::string ActiveContent();
};

// An address list file: one table, the first row naming the fields.
std::string AddressList(const std::vector<std::vector<std::string>>& rows);

}  // namespace wordenginetest
