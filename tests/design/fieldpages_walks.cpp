// Whole walks through the sets-per-sheet page on business cards (2 x 5) with three entries,
// replayed from walks/sets_*.txt on the installed product data file: the document holds the
// entries as many times as the sets chosen, in the order chosen.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Registry.h"
#include "tests/design/many_pages_support.h"

using namespace kelto;

namespace {

using SetsWalks = manytest::WalkTest;

// Where each entry stands in the document, in the order they come.
std::string EntryOrder(const std::string& doc) {
    std::string order;
    for (std::size_t at = 0; (at = doc.find_first_of("KLM", at)) != std::string::npos; ++at) {
        for (const char* entry : {"Kilo", "Lima", "Mike"})
            if (doc.compare(at, std::strlen(entry), entry) == 0) order += entry[0];
    }
    return order;
}

TEST_F(SetsWalks, TheEntriesAreRepeatedAsManyTimesAsTheSetsInTheirOrder) {
    struct Case {
        const char* walk;
        const char* sets;
        const char* order;
        const char* entries;
    } cases[] = {
        {"sets_spun.txt", "2", "0", "KLMKLM"},
        {"sets_typed.txt", "3", "1", "KKKLLLMMM"},
        {"sets_empty.txt", "1", "0", "KLM"},
        {"sets_fit.txt", "3", "0", "KLMKLMKLM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walk);
        const std::string doc = WalkFile(c.walk);
        EXPECT_EQ(ReadProgramSetting("Replicate Sets"), c.sets);
        EXPECT_EQ(ReadProgramSetting("Replicate Order"), c.order);
        EXPECT_EQ(EntryOrder(doc), c.entries);
        if (HasFailure()) return;
        NextRun();
    }
}

}  // namespace
