// The compound-file reader: streams read back as written whatever the sector size, the mini
// stream and the FAT past the header's 109 entries; damage at every checked place fails
// cleanly.
#include <gtest/gtest.h>

#include <functional>

#include "platform/storage/compoundfile.h"
#include "tests/platform/storage/storage_test_support.h"

using namespace testsupport;

namespace {

// Byte i is (i * 31 + seed) & 0xFF, so seed 1 gives 1, 32, 63 and so on. Streams with different
// seeds therefore differ, and a misplaced sector shows up.
std::string Pattern(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return s;
}

// The sizes cover a regular-sector stream, a mini stream spanning eleven mini sectors, one exactly
// a mini sector long, and an empty stream with no chain at all.
std::vector<CfbStream> SomeStreams() {
    return {{"WordDocument", Pattern(5000, 1)},
            {"1Table", Pattern(700, 2)},
            {"\x05Info", Pattern(64, 3)},
            {"Empty", ""}};
}

// Passes the parser's message back through why when one is asked for; a null result means Parse
// failed.
std::unique_ptr<stg::CompoundFile> Parse(const std::string& bytes, std::string* why = nullptr) {
    std::string w;
    auto f = stg::CompoundFile::Parse(bytes, w);
    if (why) *why = w;
    return f;
}

TEST(CompoundFile, StreamsReadBackInEveryLayout) {
    struct Case {
        const char* name;
        CfbOptions options;
    } cases[] = {{"512-byte sectors", {512}}, {"4096-byte sectors", {4096}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto streams = SomeStreams();  // in regular sectors and in the mini stream
        std::string why;
        auto f = Parse(WriteCompoundFile(streams, c.options).bytes, &why);
        ASSERT_TRUE(f) << why;
        EXPECT_EQ(f->SectorSize(), c.options.sectorSize);
        auto children = f->Children(0);
        ASSERT_EQ(children.size(), streams.size());
        for (std::size_t i = 0; i < streams.size(); ++i) {
            EXPECT_EQ(f->Entries()[children[i]].name, streams[i].name);
            std::string bytes;
            ASSERT_TRUE(f->ReadStream(children[i], bytes, why)) << why;
            EXPECT_EQ(bytes, streams[i].bytes);
        }
        // Find matches names regardless of case and answers kNoStream for a name that is not
        // there.
        EXPECT_EQ(f->Find(0, "worddocument"), children[0]);
        EXPECT_EQ(f->Find(0, "Missing"), stg::kNoStream);
    }
}

TEST(CompoundFile, FatBeyondTheHeadersDifatEntries) {
    // 110 FAT sectors of 128 entries need the DIFAT chain.
    std::string big = Pattern(110 * 128 * 512, 7);
    // With 512-byte sectors this writes 14080 data sectors, which need 111 FAT sectors and one
    // DIFAT sector.
    CfbFile file = WriteCompoundFile({{"Big", big}, {"Small", "abc"}});
    ASSERT_GT(file.fatCount, 109u);
    ASSERT_GT(file.difatCount, 0u);
    std::string why, bytes;
    auto f = Parse(file.bytes, &why);
    ASSERT_TRUE(f) << why;
    ASSERT_TRUE(f->ReadStream(f->Find(0, "Big"), bytes, why)) << why;
    EXPECT_TRUE(bytes == big);
    ASSERT_TRUE(f->ReadStream(f->Find(0, "Small"), bytes, why)) << why;
    EXPECT_EQ(bytes, "abc");
    // A DIFAT chain that claims fewer sectors than the FAT needs fails.
    std::string damaged = file.bytes;
    // Zeroes the header's DIFAT count, leaving only the header's 109 FAT numbers against a FAT
    // count of 111.
    PutU32(damaged, 72, 0);
    EXPECT_FALSE(Parse(damaged));
}

TEST(CompoundFile, DamageFailsCleanly) {
    // Stream 1 ("WordDocument", 5000 bytes) lies in regular sectors, stream 2 in the mini stream.
    CfbFile file = WriteCompoundFile(SomeStreams());
    // doc is sector 0, the first regular chain, and doc + 1 is its second sector.
    const std::uint32_t doc = file.streamStart[0];
    // Each case names the damaged header offset: 30 is the sector shift, 44 the FAT count and 76
    // the first FAT sector number. Directory entries are hit at 66 (type), 64 (name length), 116
    // (start) and 120 (size). Entry 2 owns 11 mini sectors (704 bytes), so a size of 4000 overruns
    // its chain while staying under the mini cutoff. Cutting at SectorOffset(doc + 3) keeps the
    // header and three sectors and loses the FAT.
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool parses;  // the damage shows only when the stream is read
    } cases[] = {
        {"not a compound file", [](std::string& b) { b[0] = 'X'; }, false},
        {"cut inside the header", [](std::string& b) { b.resize(300); }, false},
        {"unknown sector size", [](std::string& b) { PutU16(b, 30, 10); }, false},
        {"more FAT sectors than the file", [](std::string& b) { PutU32(b, 44, 100000); }, false},
        {"FAT sector past the end", [](std::string& b) { PutU32(b, 76, 999999); }, false},
        {"directory chain loops",
         [&](std::string& b) { PutU32(b, file.FatEntryOffset(file.firstDirSector), file.firstDirSector); },
         false},
        {"no root entry", [&](std::string& b) { b[file.EntryOffset(0) + 66] = 2; }, false},
        {"name of bad length", [&](std::string& b) { PutU16(b, file.EntryOffset(1) + 64, 70); }, false},
        {"stream chain loops", [&](std::string& b) { PutU32(b, file.FatEntryOffset(doc + 1), doc); }, true},
        {"stream chain leaves the file",
         [&](std::string& b) { PutU32(b, file.FatEntryOffset(doc + 1), 0x00FFFFF0); }, true},
        {"chain ends early", [&](std::string& b) { PutU32(b, file.FatEntryOffset(doc), 0xFFFFFFFE); }, true},
        {"size beyond the file", [&](std::string& b) { PutU32(b, file.EntryOffset(1) + 120, 0x7FFFFFFF); },
         true},
        {"mini size beyond its chain", [&](std::string& b) { PutU32(b, file.EntryOffset(2) + 120, 4000); },
         true},
        {"mini chain past the mini stream",
         [&](std::string& b) { PutU32(b, file.EntryOffset(2) + 116, 100000); }, true},
        {"file cut before its FAT", [&](std::string& b) { b.resize(file.SectorOffset(doc + 3)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = file.bytes;
        c.damage(bytes);
        std::string why;
        auto f = Parse(bytes, &why);
        if (!c.parses) {
            EXPECT_FALSE(f);
            EXPECT_FALSE(why.empty());
            continue;
        }
        ASSERT_TRUE(f) << why;
        std::string out;
        bool ok = true;
        // Putting ok after the call keeps every stream read even after a failure, and the case
        // passes if any read fails.
        for (std::uint32_t id : f->Children(0)) ok = f->ReadStream(id, out, why) && ok;
        EXPECT_FALSE(ok);
    }
}

TEST(CompoundFile, DirectoryTreeThatLoopsIsWalkedOnce) {
    CfbFile file = WriteCompoundFile(SomeStreams());
    std::string bytes = file.bytes;
    // These two writes link entries 1, 2, 3 back to 1 and make entry 2 its own left sibling. Entry
    // 4, the empty stream, is no longer reachable, so three distinct children are expected, each
    // listed once.
    PutU32(bytes, file.EntryOffset(3) + 72, 1);  // the third stream's right sibling is the first
    PutU32(bytes, file.EntryOffset(2) + 68, 2);  // the second is its own left sibling
    auto f = Parse(bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Children(0).size(), 3u);
}

}  // namespace
