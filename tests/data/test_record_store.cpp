/*
 * Exercises the record store that holds an address list's rows in a file. Each test opens a fresh
 * temporary store of two fields, adds records by number, then checks their file positions, stored
 * bytes, rewrites, deletions, searches and refusals before the store is closed. Records are
 * numbered from 0 and file positions from 1. Each record is a four-byte little-endian length
 * followed by its fields, and each field takes its length plus one byte. The last two tests cover
 * the temporary file names the store lives in, and their removal when the process ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/RTF_Data.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/drives.h"
#include "tests/data/data_test_support.h"

using namespace kelto;
using Fields = std::vector<std::string>;

namespace {

class RecordStore : public testsupport::DataTest {
protected:
    // SetUp needs a temporary name and an open store before dbStoreInit sets the field count to
    // two. TearDown closes the store before the base class cleans up.
    void SetUp() override {
        DataTest::SetUp();
        path = rtfTempFileName();
        ASSERT_FALSE(path.empty());
        store = dbFileOpen(path);
        ASSERT_NE(store, 0);
        dbStoreInit(2);
    }
    void TearDown() override {
        dbFileClose(store);
        DataTest::TearDown();
    }
    // The store file's size in bytes, used to tell whether a call appended anything.
    std::int64_t Length() { return rt::Lof(store); }
    // Ignores dbRecGet's result, so a refused read shows only in the fields it leaves behind.
    Fields Get(int recNo) {
        Fields f;
        dbRecGet(store, recNo, f);
        return f;
    }

    std::string path;
    int store = 0;
};

TEST_F(RecordStore, RecordsFollowOneAnother) {
    ASSERT_TRUE(dbRecAdd(store, 0, {"Name", "Town"}));       // 4 + 10
    ASSERT_TRUE(dbRecAdd(store, 1, {"M\xfcller", "Bonn"}));  // 4 + 12
    ASSERT_TRUE(dbRecAdd(store, 2, {"", ""}));
    // Trace of the positions. Record 0 starts at byte 1: its prefix is 4 bytes and "Name", "Town"
    // take 5 + 5, so record 1 starts at 1 + 4 + 10 = 15. "Müller", "Bonn" take 7 + 5 = 12, so
    // record 2 starts at 15 + 4 + 12 = 31.
    EXPECT_EQ(dbRecPosition(0), 1);
    EXPECT_EQ(dbRecPosition(1), 15);
    EXPECT_EQ(dbRecPosition(2), 31);
    // The prefix at byte 15 holds 12 as four little-endian bytes.
    EXPECT_EQ(rt::GetBytes(store, 15, 4), std::string("\x0c\0\0\0", 4));
    EXPECT_EQ(Get(1), (Fields{"M\xfcller", "Bonn"}));
    EXPECT_EQ(Get(2), (Fields{"", ""}));
    // Added records count as rows read, and adding sets the changed flag.
    EXPECT_EQ(rtfRowsRead(), 3);
    EXPECT_TRUE(dbChanged());
}

TEST_F(RecordStore, OneFieldOfSixLettersStoresSevenBytes) {
    // A store of one field: six letters plus one byte is the 7 in the prefix at byte 1.
    dbStoreInit(1);
    ASSERT_TRUE(dbRecAdd(store, 0,
                         {"Gr\xfc\xdf"
                          "er"}));
    EXPECT_EQ(rt::GetBytes(store, 1, 4), std::string("\x07\0\0\0", 4));
}

TEST_F(RecordStore, RewriteStaysInPlaceUnlessLonger) {
    dbRecAdd(store, 0, {"Name", "Town"});
    dbRecAdd(store, 1, {"abc", "de"});
    std::int64_t at = dbRecPosition(1);
    ASSERT_TRUE(dbRecPut(store, 1, {"xyz", "uv"}));  // same length
    EXPECT_EQ(dbRecPosition(1), at);
    ASSERT_TRUE(dbRecPut(store, 1, {"x", ""}));  // shorter
    EXPECT_EQ(dbRecPosition(1), at);
    std::int64_t end = Length();
    // After the shorter put the prefix holds 3 ("x" takes 2, "" takes 1), so "xy", "" needs 4 and
    // no longer fits. The record moves to the end, and with 1-based positions it starts at the old
    // length plus one. The room a record has is judged by its stored length, not by the 7 bytes
    // first written.
    ASSERT_TRUE(dbRecPut(store, 1, {"xy", ""}));  // one byte longer than what is stored
    EXPECT_EQ(dbRecPosition(1), end + 1);
    EXPECT_EQ(Get(1), (Fields{"xy", ""}));
}

TEST_F(RecordStore, DeleteRenumbersWithoutTouchingTheFile) {
    for (int i = 0; i < 5; ++i) dbRecAdd(store, i, {"r" + std::to_string(i), ""});
    std::int64_t length = Length();
    // Deleting drops the number only: later records move down by one, both counts fall to four and
    // the file keeps its length.
    ASSERT_TRUE(dbRecDel(store, 2));
    EXPECT_EQ(rtfRows(), 4);
    EXPECT_EQ(rtfRowsRead(), 4);
    EXPECT_EQ(Get(2)[0], "r3");
    EXPECT_EQ(Length(), length);
}

TEST_F(RecordStore, FindSearchesOneFieldOrAll) {
    dbRecAdd(store, 0, {"Name", "Town"});
    dbRecAdd(store, 1, {"springfield", "Shelbyville"});
    dbRecAdd(store, 2, {"Ann", "north springfield east"});
    std::string text = "SPRINGFIELD";
    // The second argument picks the field, 1 for the first and 0 for all of them, and the search
    // starts with the record after the fourth argument. Matching ignores case and finds the text
    // inside a value, and the text is lowered in place. Here field 2 of record 2 holds "north
    // springfield east".
    EXPECT_EQ(dbRecFind(store, 2, text, 0), 2);
    EXPECT_EQ(text, "springfield");
    EXPECT_EQ(dbRecFind(store, 0, text, 0), 1);
    // Field 1 after record 1 holds only "Ann"; 0 means nothing was found.
    EXPECT_EQ(dbRecFind(store, 1, text, 1), 0);
    // Starting after the last record finds nothing.
    EXPECT_EQ(dbRecFind(store, 0, text, rtfRows() - 1), 0);
    text = "name";
    EXPECT_EQ(dbRecFind(store, 0, text, 0), 0);  // record 0 is never searched
}

TEST_F(RecordStore, RecordNumbersOutsideTheListAreRefused) {
    dbRecAdd(store, 0, {"Name", "Town"});
    dbRecAdd(store, 1, {"a", "b"});
    std::int64_t length = Length();
    // Only the number rtfRows() may be added; 3 would leave a gap.
    EXPECT_FALSE(dbRecAdd(store, 3, {"gap", ""}));
    EXPECT_FALSE(dbRecAdd(store, -1, {"x", ""}));
    for (int bad : {-1, 2, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(dbRecPut(store, bad, {"x", "y"}));
        Fields f{"keep"};
        // A refused read still resets the fields, to as many empty strings as the store has
        // fields.
        EXPECT_FALSE(dbRecGet(store, bad, f));
        EXPECT_EQ(f, (Fields{"", ""}));
        EXPECT_FALSE(dbRecDel(store, bad));
    }
    EXPECT_EQ(Length(), length);
    EXPECT_EQ(rtfRows(), 2);
    EXPECT_TRUE(dbRecAdd(store, 2, {"next", ""}));  // the next new record is fine
}

TEST_F(RecordStore, DamagedLengthIsNotRewrittenInPlace) {
    dbRecAdd(store, 0, {"Name", "Town"});
    dbRecAdd(store, 1, {"a", "b"});
    dbRecAdd(store, 2, {"keep", "me"});
    rt::PutBytes(store, dbRecPosition(1), std::string("\0\0\0\x7f", 4));  // far past the end
    Fields f;
    EXPECT_FALSE(dbRecGet(store, 1, f));
    // The damaged prefix would make the longer value seem to fit in place, over record 2. The put
    // writes it elsewhere, so record 2 stays as it was.
    ASSERT_TRUE(dbRecPut(store, 1, {"a longer value", "b"}));
    EXPECT_EQ(Get(1), (Fields{"a longer value", "b"}));
    EXPECT_EQ(Get(2), (Fields{"keep", "me"}));
}

TEST_F(RecordStore, CharacterOneNeverReachesTheStore) {
    dbRecAdd(store, 0, {"Name", "Town"});
    // Character 1 is removed from every value, on add and on rewrite, so "\1" alone becomes an
    // empty field.
    ASSERT_TRUE(dbRecAdd(store, 1, {"a\1b", "\1"}));
    EXPECT_EQ(Get(1), (Fields{"ab", ""}));
    ASSERT_TRUE(dbRecPut(store, 1, {"c\1", "d"}));
    EXPECT_EQ(Get(1), (Fields{"c", "d"}));
}

TEST_F(RecordStore, ChangedFlagFollowsEdits) {
    EXPECT_FALSE(dbChanged());
    dbRecAdd(store, 0, {"Name", "Town"});
    EXPECT_TRUE(dbChanged());
    dbFileClose(store);
    // Reopening the file clears the changed flag.
    store = dbFileOpen(path);
    EXPECT_FALSE(dbChanged());
}

using TempFiles = testsupport::DataTest;

TEST_F(TempFiles, PrivateNewFilesThatGoAwayAtTheEnd) {
    // Each call makes a new file and returns its name.
    std::string a = rtfTempFileName();
    std::string b = rtfTempFileName();
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    // Names lie in the temporary folder and begin with "ZRL". The files are created empty,
    // readable and writable by the owner only.
    EXPECT_EQ(a.rfind(sys::TempFolder() + "ZRL", 0), 0u) << a;
    struct stat st;
    ASSERT_EQ(::stat(sys::ResolvePath(a).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    // Deleting a removes that file only; b is left.
    rtfTempFileDelete(a);
    EXPECT_EQ(TempFolderFiles().size(), 1u);

    // One still open when the process ends goes as well.
    int open = dbFileOpen(b);
    // Even with data written, ending the process removes the open temporary file; EndProcess
    // reports the end by throwing ProcessEnded.
    rt::PutBytes(open, 1, "personal data");
    EXPECT_THROW(rt::EndProcess(), rt::ProcessEnded);
    EXPECT_TRUE(TempFolderFiles().empty());
}

TEST_F(TempFiles, NoTemporaryFolderGivesAnEmptyName) {
    // Without the temporary folder no file can be made, so the name comes back empty.
    std::filesystem::remove_all(sys::ResolvePath(sys::TempFolder()));
    EXPECT_EQ(rtfTempFileName(), "");
}

}  // namespace
