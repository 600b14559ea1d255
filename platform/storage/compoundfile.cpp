/*
 * Parses a compound file held whole in memory and serves its directory and its streams' bytes.
 * Parse takes ownership of the bytes and runs Load. Load reads the header, gathers the FAT sector
 * numbers from the header and the DIFAT chain, builds fat_, reads the directory chain into
 * entries_, then reads the mini FAT and the mini stream named by the root entry. Any Unsound
 * thrown along the way becomes a null result with its reason. Afterwards Children, Find and
 * ReadStream only read that state, following chains through Chain, which bounds every sector
 * number and refuses loops.
 */
#include "platform/storage/compoundfile.h"

#include <cstring>
#include <stdexcept>

#include "platform/runtime/text.h"
#include "platform/storage/internal.h"

namespace stg {

namespace {

constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Sector numbers above this are markers such as kEndOfChain and kFreeSector, so the count of
// addressable sectors is capped here.
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr int kHeaderDifatEntries = 109;
constexpr int kEntrySize = 128;
constexpr int kMiniSectorSize = 64;

// Thrown only inside this file: Parse and ReadStream catch it and turn it into a reason string.
struct Unsound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& why) { throw Unsound(why); }

}  // namespace

bool CompoundFile::HasSignature(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

std::unique_ptr<CompoundFile> CompoundFile::Parse(std::string bytes, std::string& why) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<CompoundFile> file(new CompoundFile);
    file->bytes_ = std::move(bytes);
    try {
        file->Load();
    } catch (const Unsound& e) {
        why = e.what();
        return nullptr;
    }
    return file;
}

std::string_view CompoundFile::Sector(std::uint32_t n) const {
    // Sector 0 starts right after the header, which fills one sector-size slot: with 512-byte
    // sectors, sector 3 starts at byte 2048. A sector starting at or past the end gives an empty
    // view, and a last one cut short gives a shorter view; callers pad both with zeros.
    std::size_t at = (static_cast<std::size_t>(n) + 1) * sectorSize_;
    if (at >= bytes_.size()) return {};
    return std::string_view(bytes_).substr(at, sectorSize_);
}

std::vector<std::uint32_t> CompoundFile::Chain(std::uint32_t start, const std::vector<std::uint32_t>& fat,
                                               std::uint32_t limit, const char* what) const {
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(fat.size());
    // The bounds check comes before fat[s] is indexed or seen[s] is set. seen stops a chain that
    // returns to a sector, so a chain takes at most fat.size() steps.
    for (std::uint32_t s = start; s != kEndOfChain; s = fat[s]) {
        if (s >= fat.size() || s >= limit) Fail(std::string(what) + ": a sector past the end");
        if (seen[s]) Fail(std::string(what) + ": the chain loops");
        seen[s] = true;
        chain.push_back(s);
    }
    return chain;
}

std::string CompoundFile::ReadChain(std::uint32_t start, std::uint64_t size, const char* what) const {
    // A size beyond the whole file cannot be backed by its chain; refusing it first keeps reserve
    // from asking for more than the file could ever fill.
    if (size > bytes_.size()) Fail(std::string(what) + ": a size beyond the file");
    std::string out;
    if (size == 0) return out;
    out.reserve(size);
    for (std::uint32_t s : Chain(start, fat_, sectorCount_, what)) {
        std::string_view sector = Sector(s);
        out.append(sector);
        out.append(sectorSize_ - sector.size(), '\0');
        // Stops at the sector that reaches size, so later sectors of the chain are not read: a
        // 1000-byte stream in 512-byte sectors takes two sectors, 1024 bytes, then is cut to 1000.
        if (out.size() >= size) break;
    }
    if (out.size() < size) Fail(std::string(what) + ": a size beyond its chain");
    out.resize(size);
    return out;
}

void CompoundFile::Load() {
    const std::string_view all(bytes_);
    // 512 bytes cover every header field read below, for either version: the last DIFAT entry ends
    // at byte 512.
    if (!HasSignature(all) || all.size() < 512) Fail("not a compound file");
    version_ = U16(all, 26);
    int shift = U16(all, 30);
    if (U16(all, 28) != 0xFFFE) Fail("header: byte order");
    // Only the two pairs the format defines are accepted: version 3 with shift 9 (512 bytes) and
    // version 4 with shift 12 (4096 bytes).
    if (!((version_ == 3 && shift == 9) || (version_ == 4 && shift == 12))) Fail("header: sector size");
    if (U16(all, 32) != 6) Fail("header: mini sector size");
    sectorSize_ = 1 << shift;
    if (all.size() < static_cast<std::size_t>(sectorSize_)) Fail("header: file shorter than its header");
    std::size_t body = all.size() - sectorSize_;
    // A last partial sector counts as whole: a 1700-byte file with 512-byte sectors has 1188 body
    // bytes, so three sectors.
    sectorCount_ = static_cast<std::uint32_t>(
        std::min<std::size_t>((body + sectorSize_ - 1) / sectorSize_, kMaxRegularSector));
    miniCutoff_ = U32(all, 56);
    if (miniCutoff_ != 4096) Fail("header: mini stream cutoff");

    // FAT sectors: the header's DIFAT entries, then the DIFAT chain.
    std::uint32_t fatCount = U32(all, 44);
    if (fatCount > sectorCount_) Fail("header: more FAT sectors than the file holds");
    std::vector<std::uint32_t> fatSectors;
    // The header holds at most 109 FAT sector numbers; entries past fatCount are not read.
    for (int i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatCount; ++i) {
        fatSectors.push_back(U32(all, 76 + 4 * i));
    }
    std::uint32_t difat = U32(all, 68);
    std::uint32_t difatCount = U32(all, 72);
    // Each DIFAT sector holds sectorSize_/4 - 1 FAT sector numbers (127 for 512-byte sectors); its
    // last four bytes name the next DIFAT sector.
    const int perDifat = sectorSize_ / 4 - 1;
    for (std::uint32_t n = 0; fatSectors.size() < fatCount; ++n) {
        // n counts the DIFAT sectors used, so needing more than the header's DIFAT count fails, as
        // does a sector number past the end.
        if (n >= difatCount || difat >= sectorCount_) Fail("DIFAT: chain too short or past the end");
        std::string_view sector = Sector(difat);
        for (int i = 0; i < perDifat && fatSectors.size() < fatCount; ++i) {
            fatSectors.push_back(U32(sector, 4 * i));
        }
        difat = U32(sector, 4 * perDifat);
    }
    // Each FAT sector gives sectorSize_/4 entries, 128 at 512 bytes, one per sector of the file.
    fat_.reserve(static_cast<std::size_t>(fatCount) * (sectorSize_ / 4));
    for (std::uint32_t f : fatSectors) {
        if (f >= sectorCount_) Fail("FAT: a sector past the end");
        std::string_view sector = Sector(f);
        for (int i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(U32(sector, 4 * i));
    }

    // Directory.
    std::string dir;
    for (std::uint32_t s : Chain(U32(all, 48), fat_, sectorCount_, "directory")) {
        std::string_view sector = Sector(s);
        dir.append(sector);
        dir.append(sectorSize_ - sector.size(), '\0');
    }
    std::string_view d(dir);
    // Each 128-byte entry holds the name code units from byte 0, the name's byte count at 64, the
    // type at 66, left, right and child at 68, 72 and 76, the start sector at 116 and the size at
    // 120. A trailing partial entry is ignored.
    for (std::size_t at = 0; at + kEntrySize <= d.size(); at += kEntrySize) {
        DirEntry e;
        e.type = U8(d, at + 66);
        int nameBytes = U16(d, at + 64);
        if (e.type != kEntryEmpty) {
            if (nameBytes > 64 || nameBytes % 2 != 0) Fail("directory: a name of bad length");
            // The byte count includes a two-byte terminator, which this loop leaves out: a
            // 10-character name has 22 bytes, i runs 0 to 18, and 10 characters result.
            for (int i = 0; i + 2 < nameBytes; i += 2) {
                int b = rt::Byte1252(U16(d, at + i));
                e.name += b < 0 ? '?' : static_cast<char>(b);
            }
        }
        e.left = U32(d, at + 68);
        e.right = U32(d, at + 72);
        e.child = U32(d, at + 76);
        e.start = U32(d, at + 116);
        // Version 3 reads only the low 32 bits of the size.
        e.size = version_ == 3 ? U32(d, at + 120) : U64(d, at + 120);
        entries_.push_back(std::move(e));
    }
    // Entry 0 must be the root, because its start and size locate the mini stream.
    if (entries_.empty() || entries_[0].type != kEntryRoot) Fail("directory: no root entry");

    // Mini FAT and mini stream.
    std::uint32_t miniFatStart = U32(all, 60);
    if (miniFatStart != kEndOfChain && miniFatStart != kFreeSector) {
        for (std::uint32_t s : Chain(miniFatStart, fat_, sectorCount_, "mini FAT")) {
            std::string_view sector = Sector(s);
            for (int i = 0; i < sectorSize_ / 4; ++i) miniFat_.push_back(U32(sector, 4 * i));
        }
    }
    const DirEntry& root = entries_[0];
    // The mini stream is read through the regular FAT like any large stream; mini sector numbers
    // index into it.
    if (root.size > 0) miniStream_ = ReadChain(root.start, root.size, "mini stream");
}

std::vector<std::uint32_t> CompoundFile::Children(std::uint32_t storage) const {
    std::vector<std::uint32_t> out;
    if (storage >= entries_.size()) return out;
    std::vector<bool> seen(entries_.size());
    // In-order walk without recursion; every entry is visited once at most.
    std::vector<std::uint32_t> stack;
    std::uint32_t node = entries_[storage].child;
    while (true) {
        // Links are entry numbers. A number past the end, kNoStream included, ends that branch,
        // and seen ends a branch that comes back to an entry.
        while (node < entries_.size() && !seen[node]) {
            seen[node] = true;
            stack.push_back(node);
            node = entries_[node].left;
        }
        if (stack.empty()) break;
        node = stack.back();
        stack.pop_back();
        // Empty entries still lead on to their subtrees but are not returned.
        if (entries_[node].type != kEntryEmpty) out.push_back(node);
        node = entries_[node].right;
    }
    return out;
}

std::uint32_t CompoundFile::Find(std::uint32_t storage, std::string_view name) const {
    for (std::uint32_t id : Children(storage)) {
        if (rt::EqualNoCase(entries_[id].name, name)) return id;
    }
    return kNoStream;
}

bool CompoundFile::ReadStream(std::uint32_t entry, std::string& out, std::string& why) const {
    out.clear();
    try {
        if (entry >= entries_.size() || entries_[entry].type != kEntryStream) Fail("no such stream");
        const DirEntry& e = entries_[entry];
        // Streams of 4096 bytes or more live in regular sectors; smaller ones live in 64-byte mini
        // sectors of the mini stream.
        if (e.size >= miniCutoff_) {
            out = ReadChain(e.start, e.size, "stream");
            return true;
        }
        if (e.size == 0) return true;
        // Mini sector numbers are bounded by the whole mini sectors the mini stream holds, which
        // keeps the append inside it. A 100-byte stream takes two mini sectors, 128 bytes, then is
        // cut to 100.
        std::uint32_t miniSectors = static_cast<std::uint32_t>(miniStream_.size() / kMiniSectorSize);
        for (std::uint32_t s : Chain(e.start, miniFat_, miniSectors, "mini stream chain")) {
            out.append(miniStream_, static_cast<std::size_t>(s) * kMiniSectorSize, kMiniSectorSize);
            if (out.size() >= e.size) break;
        }
        if (out.size() < e.size) Fail("stream: a size beyond its chain");
        out.resize(e.size);
        return true;
    } catch (const Unsound& e) {
        why = e.what();
        // Drops any bytes read before the failure, so out is empty whenever false is returned.
        out.clear();
        return false;
    }
}

}  // namespace stg
