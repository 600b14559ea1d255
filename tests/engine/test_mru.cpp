/*
 * Tests the recent-files list stored under the settings key's "Program\MRU Data Files" entry.
 * There the MRUList value holds slot letters, newest first, and each letter names a slot that
 * stores a source string. MRUAdd takes a free letter or reuses the oldest one, MRUMoveToFront
 * reorders the list, and MRUFind looks a source up by its part before the tab.
 */
#include <gtest/gtest.h>

#include "engine/MRU_Routines.h"
#include "engine/Registry.h"
#include "tests/engine/engine_test_support.h"

using namespace kelto;

namespace {
class Mru : public testsupport::EngineTest {
protected:
    // Writes MRUList directly, without MRUAdd, so a test can start from any order; the slots it
    // names need not hold values.
    void SetOrder(const std::string& order) {
        RegSetString(HKEY_CURRENT_USER, SettingsKey + "Program\\MRU Data Files", "MRUList", order);
    }
};
}  // namespace

TEST_F(Mru, AddTakesFirstFreeLetter) {
    MRUAdd("C:\\a.doc\t");
    EXPECT_EQ(MRUOrder(), "a");
    EXPECT_EQ(MRUSlotValue("a"), "C:\\a.doc\t");

    // Letters c, a and b are taken, so the first free letter is d, and it goes to the front.
    SetOrder("cab");
    MRUAdd("C:\\d.doc");
    EXPECT_EQ(MRUOrder(), "dcab");
    EXPECT_EQ(MRUSlotValue("d"), "C:\\d.doc");
}

TEST_F(Mru, AddReusesOldestSlotWhenAllUsed) {
    // All 26 letters are in use and q is last, so MRUAdd reuses q and moves it to the front
    // instead of growing the list.
    SetOrder("abcdefghijklmnoprstuvwxyzq");
    MRUAdd("C:\\new.csv");
    EXPECT_EQ(MRUOrder(), "qabcdefghijklmnoprstuvwxyz");
    EXPECT_EQ(MRUSlotValue("q"), "C:\\new.csv");
}

TEST_F(Mru, MoveToFront) {
    SetOrder("abc");
    MRUMoveToFront("c", "C:\\x.txt");
    EXPECT_EQ(MRUOrder(), "cab");
    MRUMoveToFront("e", "C:\\y.txt");
    EXPECT_EQ(MRUOrder(), "ecab");
    // Only one lower-case letter is accepted; upper case, a digit, an empty string, two letters
    // and the character after z all leave the order unchanged.
    for (const char* bad : {"A", "1", "", "ab", "{"}) {
        MRUMoveToFront(bad, "C:\\z.txt");
        EXPECT_EQ(MRUOrder(), "ecab") << bad;
    }
}

TEST_F(Mru, FindComparesSourceWithoutCase) {
    MRUAdd("c:\\data\\list.doc\tdescription");
    MRUAdd("Contacts\tpab");
    // Only the part before the tab is compared, so a different description still matches, while a
    // bare folder prefix finds nothing.
    EXPECT_EQ(MRUFind("C:\\DATA\\LIST.DOC"), "a");
    EXPECT_EQ(MRUFind("contacts\tother"), "b");
    EXPECT_EQ(MRUFind("C:\\data"), "");
}

TEST(SplitPath, Cases) {
    std::string folder = "keep", file = "keep";
    // An empty path leaves both outputs as they were.
    SplitPath("", folder, file);
    EXPECT_EQ(folder, "keep");
    EXPECT_EQ(file, "keep");
    // The folder keeps its trailing backslash, so folder plus file gives back the path.
    SplitPath("C:\\My\\List.doc", folder, file);
    EXPECT_EQ(folder, "C:\\My\\");
    EXPECT_EQ(file, "List.doc");
    // With no backslash, the whole text is the file and the folder is empty.
    SplitPath("Contacts", folder, file);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(file, "Contacts");
}
