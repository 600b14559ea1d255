// Resource libraries (the language library "KtW32ENG.DLL" and its kind) and their loader.
//
// A resource library is a file of our own format that holds numbered texts, numbered bitmaps
// and named accelerator tables, looked up the way the system's loader finds them in a library.
//
// File format (every number little-endian, offsets from the start of the file):
//
//   offset  size  field
//   0       8     magic "KTRESLIB"
//   8       4     format version, 1
//   12      4     number of directory entries n
//   16      4     length of the whole file in bytes
//   20      4     CRC-32 (the zip/PNG polynomial 0xEDB88320, initial value and final xor
//                 0xFFFFFFFF) of every byte from offset 24 to the end of the file
//   24      20*n  directory, one entry per resource:
//                   +0  2  type: 1 text, 2 bitmap, 3 accelerator table (other types are skipped)
//                   +2  2  length of the name in bytes, 0 for a resource known by number
//                   +4  4  number (0 for a resource known by name)
//                   +8  4  offset of the name (0 when the length is 0)
//                   +12 4  offset of the data
//                   +16 4  length of the data
//   then the names and the data, wherever the directory says.
//
// Data of each type:
//   text        1 to 255 bytes of Windows-1252 text, no NUL.
//   bitmap      a whole BMP file: "BM", the 14-byte file header, a 40-byte information header,
//               the colour table and the pixels (a device-independent bitmap as Windows stores it).
//   accelerator entries of 6 bytes: flags (FVIRTKEY, FSHIFT, FCONTROL, FALT), virtual-key code,
//               command id, two bytes each; at least one entry.
// Names of accelerator tables compare without regard to letter case, as the system's do.
//
// A file that breaks any of these rules (wrong magic, length or checksum, an entry outside the
// file, a text that is empty or longer than 255 bytes, a repeated number or name) does not load.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

using HMODULE = std::intptr_t;

// Flags of an accelerator entry, as the system numbers them.
constexpr std::uint16_t FVIRTKEY = 0x01;
constexpr std::uint16_t FSHIFT = 0x04;
constexpr std::uint16_t FCONTROL = 0x08;
constexpr std::uint16_t FALT = 0x10;

struct Accel {
    std::uint16_t flags = 0;
    std::uint16_t key = 0;  // virtual-key code
    std::uint16_t cmd = 0;  // command id
    bool operator==(const Accel&) const = default;
};

// The longest text a library may hold: what the system's loader returns into a 256-byte buffer.
constexpr std::size_t kMaxResourceText = 255;

// The contents of one resource library.
struct ResourceSet {
    std::map<std::uint32_t, std::string> texts;              // number -> Windows-1252 text
    std::map<std::uint32_t, std::string> bitmaps;            // number -> BMP file bytes
    std::map<std::string, std::vector<Accel>> accelerators;  // name -> entries
};

// The file's bytes for a resource set; nullopt when the set breaks a rule of the format (a text
// that is empty, too long or holds a NUL, a bitmap that is not a BMP file, an empty accelerator
// table or name, two table names that differ only in case, a number above 65535).
std::optional<std::string> EncodeResourceLibrary(const ResourceSet& set);
// The resource set in a file's bytes; nullopt when the bytes are not a sound resource library.
std::optional<ResourceSet> DecodeResourceLibrary(std::string_view bytes);

// Loads a library. A name without a folder is looked for in the search order: the program
// folder (AppPath, app.h), then the system folder C:\Windows\System\; a name without an
// extension gets ".DLL". A name with a folder is loaded from there. Loading a library that is already loaded
// gives the same handle and counts one more use. Returns 0 when the file is not found or is not a sound
// library.
HMODULE LoadLibrary(const std::string& name);
// Counts one use less; the library is gone after its last use. False for an unknown handle.
bool FreeLibrary(HMODULE library);

// The host path of the file a library name names, found as LoadLibrary finds it (search order,
// default extension); "" when there is none. The code-library loader (codelib.h) finds its
// files the same way.
std::string FindLibraryFile(const std::string& name);
// One spelling for every path of the same file (its canonical host path), so that a library
// loaded twice by different names is known as one.
std::string LibraryIdentity(const std::string& hostPath);

// The text with number id: copies at most bufferSize - 1 bytes into out and returns their
// number; 0 (and out empty) when the library or the number is unknown.
int LoadString(HMODULE library, std::int32_t id, std::string& out, int bufferSize = 256);
// The bitmap with number id as BMP file bytes; "" when there is none.
std::string LoadBitmapBytes(HMODULE library, std::int32_t id);
// The bitmap with number id as the system keeps a bitmap resource: the BMP file without its
// 14-byte file header (information header, colour table, pixels). The view lies in the loaded
// library and stays valid while the library stays loaded; empty when there is none.
std::string_view BitmapResourceBytes(HMODULE library, std::int32_t id);
// The accelerator table of that name; empty when there is none.
std::vector<Accel> LoadAccelerators(HMODULE library, const std::string& tableName);

// The folders searched for a name without a folder, in order, each with a trailing "\".
std::vector<std::string> LibrarySearchFolders();

// Forgets every loaded library.
void ResetLangLibState();

}  // namespace sys
