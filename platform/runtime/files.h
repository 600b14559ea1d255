// Numbered files and file-system statements of the run-time. Every failure raises RtError
// with the run-time's error number (52 bad file number, 53 file not found, 54 bad file mode,
// 55 file already open, 62 input past end of file, 63 bad record number, 70 permission
// denied, 75 path/file access error, 76 path not found).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

enum class OpenMode { Input, Output, Append, Random, Binary };
enum class OpenAccess { Default, Read, Write, ReadWrite };

// Attribute bits of Dir and GetAttr.
constexpr int vbNormal = 0;
constexpr int vbReadOnly = 1;
constexpr int vbHidden = 2;
constexpr int vbSystem = 4;
constexpr int vbVolume = 8;
constexpr int vbDirectory = 16;
constexpr int vbArchive = 32;

// The lowest file number not in use (1 to 255); raises 67 when all are taken.
int FreeFile();

// Opens path under fileNo. Input needs an existing file; Output empties or creates it; Append,
// Random and Binary create a missing file (Binary and Random with Read access need it to exist).
void FileOpen(int fileNo, const std::string& path, OpenMode mode, int recordLength = 128,
              OpenAccess access = OpenAccess::Default);
void FileClose(int fileNo);
void CloseAll();
bool FileIsOpen(int fileNo);
int OpenFileCount();

// Length of the open file in bytes.
std::int64_t Lof(int fileNo);
// True when the next read would start at or past the end.
bool Eof(int fileNo);
// Next position: a 1-based byte position, or in Random mode the next record number.
std::int64_t Seek(int fileNo);
void SeekTo(int fileNo, std::int64_t position);

// Sequential input: the next line without its end. CR LF, a lone CR or a lone LF ends a line.
// Raises 62 at the end of the file.
std::string LineInput(int fileNo);
// Input$(count, #fileNo): the next count bytes; raises 62 when fewer remain.
std::string InputBytes(int fileNo, std::size_t count);

// Sequential output (Output and Append): Print #n, text  /  Print #n, text;
void PrintLine(int fileNo, std::string_view text);
void PrintText(int fileNo, std::string_view text);

// Random mode, 1-based record numbers (0 = the next record). A record read wholly or partly
// past the end comes back filled with zero bytes; a record written past the end first fills
// the gap with zero bytes. Data longer than the record length raises 59; shorter data is
// padded with zero bytes.
std::string GetRecord(int fileNo, std::int64_t recordNo = 0);
void PutRecord(int fileNo, std::int64_t recordNo, std::string_view data);

// Binary mode, 1-based byte positions (0 = the current position). Get reads up to count
// bytes and fills the rest with zero bytes past the end, as the run-time does.
std::string GetBytes(int fileNo, std::int64_t position, std::size_t count);
void PutBytes(int fileNo, std::int64_t position, std::string_view data);

// Whole-file helpers for code that reads or writes a file in one go.
std::string ReadAllBytes(const std::string& path);
void WriteAllBytes(const std::string& path, std::string_view data);

// File-system statements.
void Kill(const std::string& path);  // a pattern in the file name deletes every match; 53 when none
void MkDir(const std::string& path);
void RmDir(const std::string& path);
void FileCopy(const std::string& source, const std::string& target);
void Name(const std::string& oldPath, const std::string& newPath);
std::int64_t FileLen(const std::string& path);
int GetAttr(const std::string& path);
void SetAttr(const std::string& path, int attributes);

// Dir(pattern, attributes) starts a search and returns the first name (no folder), or "" when
// none; Dir() returns the next. The pattern's name part uses * and ? the Windows way (so
// "*.*" matches names without a dot). Plain files are always found unless hidden or system;
// vbHidden, vbSystem and vbDirectory add those kinds. Names come back in Windows-1252, in
// an order sorted without regard to case. Raises 52 for a malformed path.
std::string Dir(const std::string& pattern, int attributes = vbNormal);
std::string Dir();

// True when name matches a Windows wildcard pattern, without regard to case.
bool LikeWindowsPattern(std::string_view name, std::string_view pattern);

std::string CurDir();
void ChDir(const std::string& path);

}  // namespace rt
