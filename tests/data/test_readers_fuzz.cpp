// The Word document readers on damaged files: every fixture (a Word 95 one and one with a table
// inside a cell among them) and documents of the tests' own (symbols, Word 6 fonts and styles),
// cut at many lengths and damaged at many places (the compound file's header, FAT and
// directory, the FIB, the piece table, the paragraph and character properties, Word 6's font
// table and style sheet), each read must end with a result code and bounded names, and the
// decoder with blocks or a reason.
// Fixed seeds and counts: the same cases on every run.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "data/WordFileFormat.h"
#include "platform/forms/form.h"
#include "platform/storage/compoundfile.h"
#include "platform/storage/word97.h"
#include "tests/data/data_test_support.h"
#include "tests/platform/storage/storage_test_support.h"
#include "tests/support/temp_dir.h"

using namespace kelto;
using namespace testsupport;

namespace {

std::uint32_t U32At(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Byte ranges of a document worth damaging, found from its sound form.
std::vector<std::pair<std::size_t, std::size_t>> Places(const std::string& bytes) {
    std::vector<std::pair<std::size_t, std::size_t>> places = {{0, 512}};
    std::string why;
    auto file = stg::CompoundFile::Parse(bytes, why);
    if (!file) return places;
    const std::size_t ss = file->SectorSize();
    auto sectorAt = [&](std::uint32_t s) { return (static_cast<std::size_t>(s) + 1) * ss; };
    places.push_back({sectorAt(U32At(bytes, 76)), ss});  // the first FAT sector
    places.push_back({sectorAt(U32At(bytes, 48)), ss});  // the first directory sector
    std::uint32_t doc = file->Find(0, "WordDocument");
    std::string stream;
    if (doc == stg::kNoStream || !file->ReadStream(doc, stream, why)) return places;
    stg::Fib fib;
    stg::ReadFib(stream, fib, why);
    if (file->Entries()[doc].size >= 4096) {
        places.push_back({sectorAt(file->Entries()[doc].start), 0x200});  // the FIB
    }
    // Word 6 and Word 95 keep the piece table and the property page index in the WordDocument
    // stream itself.
    std::uint32_t table = fib.word6 ? doc : file->Find(0, fib.TableStreamName());
    if (table != stg::kNoStream && file->Entries()[table].size >= 4096) {
        // Streams of these files lie in consecutive sectors: the piece table and the property
        // page index sit at their offsets from the stream's start.
        std::size_t start = sectorAt(file->Entries()[table].start);
        places.push_back({start + fib.fcClx, std::max<std::size_t>(fib.lcbClx, 16)});
        places.push_back({start + fib.fcPlcfBtePapx, std::max<std::size_t>(fib.lcbPlcfBtePapx, 16)});
        places.push_back({start + fib.fcPlcfBteChpx, std::max<std::size_t>(fib.lcbPlcfBteChpx, 16)});
        if (fib.word6) {
            places.push_back({start + fib.fcSttbfFfn, std::max<std::size_t>(fib.lcbSttbfFfn, 16)});
            places.push_back({start + fib.fcStshf, std::max<std::size_t>(fib.lcbStshf, 16)});
        }
    }
    return places;
}

class ReadersFuzzTest : public WordDocumentTest {
protected:
    void Check(const std::string& bytes) {
        std::vector<std::string> names;
        int result = ReadNames(PutFile("fuzz.doc", bytes), names);
        EXPECT_TRUE(result == 0 || result == 1 || result == 2 || (result >= 4 && result <= 7)) << result;
        EXPECT_LE(WordFieldCount(), kWffMaxCells);
        if (result == 0) {
            EXPECT_EQ(static_cast<int>(names.size()), WordFieldCount());
            for (const auto& n : names) EXPECT_LE(n.size(), kWffMaxNameLength);
        }
        // The decoder as a reader of the whole content, and of the first table's names.
        std::string why;
        stg::Fib fib;
        stg::MainText text;
        if (stg::ReadWordDocument(bytes, fib, text, why)) {
            const std::vector<stg::WordBlock> blocks = stg::SplitBlocks(text);
            if (const stg::WordBlock* first = stg::FirstTable(blocks)) {
                for (const std::string& cell : first->rows.front()) stg::CellFieldName(cell);
            }
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    void Fuzz(const std::string& bytes, unsigned seed) {
        std::mt19937 random(seed);
        // Cut at many lengths.
        for (int i = 0; i < 40; ++i) Check(bytes.substr(0, random() % (bytes.size() + 1)));
        // Damaged at many places, a few bytes at a time.
        auto places = Places(bytes);
        for (int i = 0; i < 160; ++i) {
            std::string damaged = bytes;
            auto [at, length] = places[i % places.size()];
            for (int k = 0, n = 1 + random() % 4; k < n; ++k) {
                std::size_t p = at + random() % std::max<std::size_t>(length, 1);
                if (p < damaged.size()) damaged[p] = static_cast<char>(random() % 4 == 0 ? 0xFF : random());
            }
            Check(damaged);
        }
    }
};

TEST_F(ReadersFuzzTest, DamagedWordDocumentsEndWithAResult) {
    unsigned seed = 1;
    for (const char* name : {"simple-table.doc", "simple-table2.doc", "Bug50936_1.doc",
                             "PasswordProtected.doc", "word95err.doc"}) {
        SCOPED_TRACE(name);
        std::string path = FixturePath(std::string("doc/") + name);
        if (path.empty()) {
            std::cout << "fixture doc/" << name << " is absent; skipped\n";
            continue;
        }
        Fuzz(ReadHostFile(path), seed++);
    }
    Fuzz(ReadHostFile(std::string(KELTO_SOURCE_DIR) +
                      "/tests/platform/storage/fixtures/table-inside-a-cell.doc"),
         seed++);
    auto paras = TableParas({{u"Name", u"Street"}, {u"Ann", u"Main St"}});
    paras.insert(paras.begin(), {std::u16string(5000, u'x') + u"\r"});  // streams of regular sectors
    Fuzz(WriteWordDocument(paras, {.sixteenBit = true}), 99);
    Fuzz(WriteWordDocument(paras, {}, {4096}), 100);
    // Symbols, and Word 6 text in the fonts of other character sets.
    paras[1] = {u"Done (\x07", true, false, -1, 0xF0FC, 1};
    Fuzz(WriteWordDocument(paras), 101);
    paras[1] = {u"Done (\x07", true, false, 2, 0xFC, 1};
    Fuzz(WriteWordDocument(
             paras,
             {.nFib = 104, .fonts = {{"Arial", 0}, {"Wingdings", 2}, {"Arial Cyr", 204}}, .normalFont = 2}),
         102);
}

}  // namespace
