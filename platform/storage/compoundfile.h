// Structured storage (compound files), read-only: the header, the FAT reached through the
// DIFAT (the header's 109 entries and the DIFAT sectors after them), the mini FAT and the
// mini stream, the directory and the streams' bytes. Sectors of 512 bytes (version 3) and
// 4096 bytes (version 4).
//
// Nothing is trusted: every sector number, chain, size and count is checked against the file.
// A chain that loops or leaves the file, a sector number past the end, a size beyond what its
// chain holds or beyond the file, a directory tree that loops: each fails with a reason, never
// a crash or a read outside the file. A last sector cut short reads as zero bytes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stg {

// Directory entry kinds.
constexpr int kEntryEmpty = 0;
constexpr int kEntryStorage = 1;
constexpr int kEntryStream = 2;
constexpr int kEntryRoot = 5;

constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

struct DirEntry {
    std::string name;  // Windows-1252 ('?' for a character the code page lacks)
    int type = kEntryEmpty;
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
};

class CompoundFile {
public:
    // The file's first eight bytes are the compound-file signature.
    static bool HasSignature(std::string_view bytes);
    // Reads the header, the FAT, the mini FAT and the directory. nullptr with the reason in
    // why when the file is not a sound compound file.
    static std::unique_ptr<CompoundFile> Parse(std::string bytes, std::string& why);

    int SectorSize() const { return sectorSize_; }
    const std::vector<DirEntry>& Entries() const { return entries_; }
    // The entries directly inside a storage (0 is the root), in the directory's order (the
    // in-order walk of its tree); entries met twice are left out.
    std::vector<std::uint32_t> Children(std::uint32_t storage) const;
    // The child of a storage with that name, without regard to letter case; kNoStream if none.
    std::uint32_t Find(std::uint32_t storage, std::string_view name) const;
    // The bytes of a stream entry. False with the reason in why when its chain or size is
    // unsound.
    bool ReadStream(std::uint32_t entry, std::string& out, std::string& why) const;

private:
    CompoundFile() = default;
    std::string_view Sector(std::uint32_t n) const;
    // The sectors of a chain from start in fat; throws the reason when it is unsound.
    std::vector<std::uint32_t> Chain(std::uint32_t start, const std::vector<std::uint32_t>& fat,
                                     std::uint32_t limit, const char* what) const;
    std::string ReadChain(std::uint32_t start, std::uint64_t size, const char* what) const;
    void Load();

    std::string bytes_;
    int sectorSize_ = 512;
    int version_ = 3;
    std::uint32_t sectorCount_ = 0;
    std::uint32_t miniCutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::string miniStream_;
    std::vector<DirEntry> entries_;
};

}  // namespace stg
