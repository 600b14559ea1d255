#include "platform/system/langlib.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/system/app.h"

namespace sys {
namespace {

constexpr char kMagic[8] = {'K', 'T', 'R', 'E', 'S', 'L', 'I', 'B'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kAccelSize = 6;
constexpr std::uint32_t kMaxNumber = 0xFFFF;

constexpr std::uint16_t kTypeText = 1;
constexpr std::uint16_t kTypeBitmap = 2;
constexpr std::uint16_t kTypeAccel = 3;

// The system folder of the simulated machine, last in the search order.
constexpr const char* kSystemFolder = "C:\\Windows\\System\\";

// ---- Bytes ----

std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void SetU32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint16_t GetU16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t GetU32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// ---- Rules shared by the writer and the reader ----

bool TextIsSound(std::string_view text) {
    return !text.empty() && text.size() <= kMaxResourceText && text.find('\0') == std::string_view::npos;
}

// A BMP file: its signature and room for the file and information headers.
bool BitmapIsSound(std::string_view bmp) { return bmp.size() >= 14 + 40 && bmp.substr(0, 2) == "BM"; }

// Finds an accelerator table by name, without regard to case.
const std::vector<Accel>* FindAccelerators(const ResourceSet& set, const std::string& name) {
    for (const auto& [key, entries] : set.accelerators) {
        if (rt::EqualNoCase(key, name)) return &entries;
    }
    return nullptr;
}

// ---- Loaded libraries ----

struct LoadedLibrary {
    std::string hostPath;  // identity of the file
    int uses = 0;
    ResourceSet resources;
};

std::map<HMODULE, LoadedLibrary> g_libraries;
HMODULE g_nextHandle = 0x10000000;

const ResourceSet* Resources(HMODULE library) {
    const auto it = g_libraries.find(library);
    return it == g_libraries.end() ? nullptr : &it->second.resources;
}

std::string WithBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

bool HasFolder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

// The host path of a program path when it names an existing file, else "".
std::string ExistingHostFile(const std::string& programPath) {
    std::string host;
    try {
        host = rt::HostPath(programPath);
    } catch (const rt::RtError&) {
        return "";
    }
    std::error_code ec;
    if (host.empty() || !std::filesystem::is_regular_file(host, ec)) return "";
    return host;
}

std::optional<std::string> ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

// ---- The format ----

std::optional<std::string> EncodeResourceLibrary(const ResourceSet& set) {
    struct Item {
        std::uint16_t type;
        std::uint32_t number;
        std::string name;
        std::string data;
    };
    std::vector<Item> items;
    for (const auto& [number, text] : set.texts) {
        if (number == 0 || number > kMaxNumber || !TextIsSound(text)) return std::nullopt;
        items.push_back({kTypeText, number, "", text});
    }
    for (const auto& [number, bmp] : set.bitmaps) {
        if (number == 0 || number > kMaxNumber || !BitmapIsSound(bmp)) return std::nullopt;
        items.push_back({kTypeBitmap, number, "", bmp});
    }
    std::set<std::string> upperNames;
    for (const auto& [name, entries] : set.accelerators) {
        if (name.empty() || name.size() > 0xFFFF || entries.empty()) return std::nullopt;
        if (!upperNames.insert(rt::UCase(name)).second) return std::nullopt;
        std::string data;
        for (const Accel& a : entries) {
            PutU16(data, a.flags);
            PutU16(data, a.key);
            PutU16(data, a.cmd);
        }
        items.push_back({kTypeAccel, 0, name, data});
    }

    std::string out(kMagic, sizeof kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(items.size()));
    PutU32(out, 0);  // length, set below
    PutU32(out, 0);  // checksum, set below
    std::size_t at = kHeaderSize + kEntrySize * items.size();
    std::string body;
    for (const Item& item : items) {
        const std::size_t nameOffset = item.name.empty() ? 0 : at;
        at += item.name.size();
        const std::size_t dataOffset = at;
        at += item.data.size();
        PutU16(out, item.type);
        PutU16(out, static_cast<std::uint16_t>(item.name.size()));
        PutU32(out, item.number);
        PutU32(out, static_cast<std::uint32_t>(nameOffset));
        PutU32(out, static_cast<std::uint32_t>(dataOffset));
        PutU32(out, static_cast<std::uint32_t>(item.data.size()));
        body += item.name;
        body += item.data;
    }
    out += body;
    if (out.size() > 0xFFFFFFFFu) return std::nullopt;
    SetU32(out, 16, static_cast<std::uint32_t>(out.size()));
    SetU32(out, 20, Crc32(std::string_view(out).substr(kHeaderSize)));
    return out;
}

std::optional<ResourceSet> DecodeResourceLibrary(std::string_view bytes) {
    if (bytes.size() < kHeaderSize ||
        bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic))
        return std::nullopt;
    if (GetU32(bytes, 8) != kVersion || GetU32(bytes, 16) != bytes.size()) return std::nullopt;
    if (GetU32(bytes, 20) != Crc32(bytes.substr(kHeaderSize))) return std::nullopt;
    const std::uint64_t count = GetU32(bytes, 12);
    if (count > (bytes.size() - kHeaderSize) / kEntrySize) return std::nullopt;

    auto inside = [&](std::uint64_t offset, std::uint64_t length) { return offset + length <= bytes.size(); };
    ResourceSet set;
    std::set<std::string> upperNames;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t e = kHeaderSize + kEntrySize * i;
        const std::uint16_t type = GetU16(bytes, e);
        const std::uint16_t nameLength = GetU16(bytes, e + 2);
        const std::uint32_t number = GetU32(bytes, e + 4);
        const std::uint32_t nameOffset = GetU32(bytes, e + 8);
        const std::uint32_t dataOffset = GetU32(bytes, e + 12);
        const std::uint32_t dataLength = GetU32(bytes, e + 16);
        if (!inside(nameOffset, nameLength) || !inside(dataOffset, dataLength)) return std::nullopt;
        const std::string_view data = bytes.substr(dataOffset, dataLength);
        const std::string name(bytes.substr(nameOffset, nameLength));
        switch (type) {
            case kTypeText:
                if (nameLength != 0 || number == 0 || number > kMaxNumber || !TextIsSound(data))
                    return std::nullopt;
                if (!set.texts.emplace(number, std::string(data)).second) return std::nullopt;
                break;
            case kTypeBitmap:
                if (nameLength != 0 || number == 0 || number > kMaxNumber || !BitmapIsSound(data))
                    return std::nullopt;
                if (!set.bitmaps.emplace(number, std::string(data)).second) return std::nullopt;
                break;
            case kTypeAccel: {
                if (nameLength == 0 || data.empty() || data.size() % kAccelSize != 0) return std::nullopt;
                if (!upperNames.insert(rt::UCase(name)).second) return std::nullopt;
                std::vector<Accel> entries;
                for (std::size_t a = 0; a < data.size(); a += kAccelSize)
                    entries.push_back(Accel{GetU16(data, a), GetU16(data, a + 2), GetU16(data, a + 4)});
                set.accelerators.emplace(name, std::move(entries));
                break;
            }
            default:
                break;  // a type this loader does not know
        }
    }
    return set;
}

// ---- The loader ----

std::string FindLibraryFile(const std::string& name) {
    if (name.empty()) return "";
    std::string fileName = name;
    const std::size_t lastSep = fileName.find_last_of("\\/:");
    const std::string base = lastSep == std::string::npos ? fileName : fileName.substr(lastSep + 1);
    if (base.empty()) return "";
    if (base.find('.') == std::string::npos) fileName += ".DLL";  // the system's default extension

    if (HasFolder(fileName)) return ExistingHostFile(fileName);
    for (const std::string& folder : LibrarySearchFolders()) {
        std::string host = ExistingHostFile(folder + fileName);
        if (!host.empty()) return host;
    }
    return "";
}

std::string LibraryIdentity(const std::string& hostPath) {
    std::error_code ec;
    std::string identity = std::filesystem::weakly_canonical(hostPath, ec).string();
    return ec ? hostPath : identity;
}

HMODULE LoadLibrary(const std::string& name) {
    const std::string host = FindLibraryFile(name);
    if (host.empty()) return 0;
    const std::string identity = LibraryIdentity(host);
    for (auto& [handle, lib] : g_libraries) {
        if (lib.hostPath == identity) {
            ++lib.uses;
            return handle;
        }
    }

    const auto bytes = ReadHostFile(host);
    if (!bytes) return 0;
    auto resources = DecodeResourceLibrary(*bytes);
    if (!resources) return 0;
    const HMODULE handle = g_nextHandle;
    g_nextHandle += 0x10000;
    g_libraries[handle] = LoadedLibrary{identity, 1, std::move(*resources)};
    return handle;
}

bool FreeLibrary(HMODULE library) {
    const auto it = g_libraries.find(library);
    if (it == g_libraries.end()) return false;
    if (--it->second.uses <= 0) g_libraries.erase(it);
    return true;
}

int LoadString(HMODULE library, std::int32_t id, std::string& out, int bufferSize) {
    out.clear();
    const ResourceSet* set = Resources(library);
    if (!set || id <= 0 || bufferSize <= 1) return 0;
    const auto it = set->texts.find(static_cast<std::uint32_t>(id));
    if (it == set->texts.end()) return 0;
    out = it->second.substr(0, static_cast<std::size_t>(bufferSize - 1));
    return static_cast<int>(out.size());
}

std::string LoadBitmapBytes(HMODULE library, std::int32_t id) {
    const ResourceSet* set = Resources(library);
    if (!set || id <= 0) return "";
    const auto it = set->bitmaps.find(static_cast<std::uint32_t>(id));
    return it == set->bitmaps.end() ? "" : it->second;
}

std::string_view BitmapResourceBytes(HMODULE library, std::int32_t id) {
    const ResourceSet* set = Resources(library);
    if (!set || id <= 0) return {};
    const auto it = set->bitmaps.find(static_cast<std::uint32_t>(id));
    if (it == set->bitmaps.end()) return {};
    return std::string_view(it->second).substr(14);  // a sound bitmap is longer than its file header
}

std::vector<Accel> LoadAccelerators(HMODULE library, const std::string& tableName) {
    const ResourceSet* set = Resources(library);
    if (!set) return {};
    const std::vector<Accel>* entries = FindAccelerators(*set, tableName);
    return entries ? *entries : std::vector<Accel>{};
}

std::vector<std::string> LibrarySearchFolders() {
    std::vector<std::string> folders;
    const std::string program = WithBackslash(AppPath());
    if (!program.empty()) folders.push_back(program);
    folders.push_back(kSystemFolder);
    return folders;
}

void ResetLangLibState() {
    g_libraries.clear();
    g_nextHandle = 0x10000000;
}

}  // namespace sys
