#include "data/WordFileFormat.h"

#include <memory>

#include "platform/runtime/error.h"
#include "platform/storage/word97.h"

namespace kelto {

namespace {

std::string gWordFileName;
std::unique_ptr<stg::DwStorageObject> gWordStorage;
std::unique_ptr<stg::DwStream> gWordDocStream;
std::unique_ptr<stg::DwStream> gWordTableStream;
int gWordCellCount = 0;

constexpr std::int16_t kMinNFib = 192;

std::uint8_t ReadStreamByte(const stg::DwStream* stream, std::int32_t offset) {
    std::uint8_t value = 0;
    if (stream) stream->Get(offset, value);
    return value;
}

std::int16_t ReadStreamWord(const stg::DwStream* stream, std::int32_t offset) {
    std::int16_t value = 0;
    if (stream) stream->Get(offset, value);
    return value;
}

std::string ReadWholeStream(const stg::DwStream* stream) {
    std::string bytes(stream ? static_cast<std::size_t>(stream->Size()) : 0, '\0');
    if (stream) stream->Get(0, bytes);
    return bytes;
}

std::unique_ptr<stg::DwStream> OpenStreamIgnoringErrors(const std::string& name) {
    try {
        return gWordStorage->OpenStream(name, stg::STGM_SHARE_EXCLUSIVE);
    } catch (const rt::RtError&) {
        return nullptr;
    }
}

// True when the root holds a stream of one of the names.
bool FindStream(std::initializer_list<const char*> names) {
    for (std::int32_t index = 0; index < kWffMaxDirectoryEntries; ++index) {
        std::int16_t type = 0;
        std::string name;
        try {
            name = gWordStorage->Directory(index, type);
        } catch (const rt::RtError&) {
            return false;
        }
        if (type == stg::kEntryEmpty) return false;
        if (type != stg::kEntryStream) continue;
        for (const char* n : names) {
            if (name == n) return true;
        }
    }
    return false;
}

int OpenWordStorage(const std::string& sFile, stg::DwStorage& storage) {
    try {
        if (!storage.Invoke(stg::kDispIsStorageFile, sFile)) return 4;
    } catch (const rt::RtError&) {
        return 4;
    }
    try {
        gWordStorage = storage.InvokeOpen(stg::kDispOpenStorage, sFile, stg::STGM_SHARE_EXCLUSIVE);
    } catch (const rt::RtError&) {
        return 1;
    }
    if (!FindStream({"WordDocument"})) return 5;
    gWordDocStream = OpenStreamIgnoringErrors("WordDocument");
    std::int16_t nFib = ReadStreamWord(gWordDocStream.get(), 2);
    std::uint8_t flags = ReadStreamByte(gWordDocStream.get(), 19);
    if (!(nFib > kMinNFib && (flags & stg::kFibWord97Saved) && !(flags & stg::kFibMac))) return 6;
    if (!FindStream({"0Table", "1Table"})) return 7;
    auto which = static_cast<std::uint16_t>(ReadStreamWord(gWordDocStream.get(), 10));
    gWordTableStream = OpenStreamIgnoringErrors((which & stg::kFibWhichTblStm) ? "1Table" : "0Table");
    return 0;
}

void CloseWordStorage() {
    gWordTableStream.reset();
    gWordDocStream.reset();
    gWordStorage.reset();
}

// 0 with the header row of the first table in names, 1 when the main text holds no table row.
int ReadFirstTableRow(std::vector<std::string>& names) {
    std::string doc = ReadWholeStream(gWordDocStream.get());
    std::string table = ReadWholeStream(gWordTableStream.get());
    stg::Fib fib;
    stg::MainText text;
    std::string why;
    if (!stg::ReadFib(doc, fib, why) || !stg::ReadMainText(doc, table, fib, text, why)) return 1;
    const std::vector<stg::WordBlock> blocks = stg::SplitBlocks(text);
    const stg::WordBlock* first = stg::FirstTable(blocks);
    if (!first || first->rows.front().empty()) return 1;
    names.clear();
    for (const std::string& cell : first->rows.front()) {
        std::string name = stg::CellFieldName(cell);
        if (name.size() > kWffMaxNameLength) name.resize(kWffMaxNameLength);
        names.push_back(name);
        if (names.size() >= static_cast<std::size_t>(kWffMaxCells)) break;
    }
    gWordCellCount = static_cast<int>(names.size());
    return 0;
}

}  // namespace

void SetWordFileName(const std::string& sFile) { gWordFileName = sFile; }

int ReadWordTableFields(std::vector<std::string>& names, int, int, stg::DwStorage& storage) {
    gWordCellCount = 0;
    int result = OpenWordStorage(gWordFileName, storage);
    if (result == 0) {
        auto flags = static_cast<std::uint16_t>(ReadStreamWord(gWordDocStream.get(), 10));
        if (flags & (stg::kFibEncrypted | stg::kFibObfuscated)) {
            result = 2;
        } else {
            result = ReadFirstTableRow(names) == 0 ? 0 : 2;
        }
    }
    CloseWordStorage();
    return result;
}

int WordFieldCount() { return gWordCellCount; }

void ResetWordFileFormatState() {
    CloseWordStorage();
    gWordFileName.clear();
    gWordCellCount = 0;
}

}  // namespace kelto
