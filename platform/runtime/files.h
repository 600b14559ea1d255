// Numbered files and file-system statements of the run-time. Every failure raises RtError
// with the run-time's error number (52 bad file name or number, 53 file not found, 54 bad file
// mode, 55 file already open, 58 file already exists, 59 bad record length, 61 disk full,
// 62 input past end of file, 63 bad record number, 67 too many files, 70 permission denied,
// 74 rename to another drive, 75 path/file access error, 76 path not found).
// A file without any host write permission has the read-only attribute: opening it for writing,
// replacing or deleting it raises 75, as Windows refuses them.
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
// The same into line, whose storage is used again (for reading many lines).
void LineInput(int fileNo, std::string& line);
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

// Whole-file helpers for code that reads or writes a file in one go. WriteAllBytes writes a
// temporary file beside the target and renames it over the target only once it is complete,
// so a failed write leaves the earlier file as it was.
std::string ReadAllBytes(const std::string& path);
void WriteAllBytes(const std::string& path, std::string_view data);

// File-system statements.
void Kill(const std::string& path);  // a pattern in the file name deletes every match; 53 when none
void MkDir(const std::string& path);
void RmDir(const std::string& path);
void FileCopy(const std::string& source,
              const std::string& target);  // replaces the target whole, like WriteAllBytes
void Name(const std::string& oldPath, const std::string& newPath);
std::int64_t FileLen(const std::string& path);
int GetAttr(const std::string& path);
void SetAttr(const std::string& path, int attributes);

// Dir(pattern, attributes) starts a search and returns the first name (no folder), or "" when
// none; Dir() returns the next. The pattern's name part uses * and ? the Windows way (so
// "*.*" matches names without a dot). Plain files are always found unless hidden or system;
// vbHidden, vbSystem and vbDirectory add those kinds. Names come back in Windows-1252, in
// an order sorted without regard to case. Raises 52 for a malformed path or one longer than
// kMaxPathLength. Host names that hold a backslash are never listed: no program path names them.
// On the host, a name starting with "." is hidden. A search with vbDirectory in a folder other
// than a root also finds "." and ".." first, as Windows does. A missing folder finds nothing.
// The search is a snapshot taken by Dir(pattern); Dir() raises 5 when no search is going on,
// which includes a call after the one that returned "".
std::string Dir(const std::string& pattern, int attributes = vbNormal);
std::string Dir();

// The longest path the machine takes (MAX_PATH); Dir and Kill refuse a longer pattern with 52.
constexpr std::size_t kMaxPathLength = 260;

// True when name matches a Windows wildcard pattern, without regard to case. As on Windows,
// '*' before a dot does not take the name's last dot ("*." matches names without extension),
// a dot before '*', '?' or the end also matches the end of the name ("a.*" matches "a"), and
// '?' matches one character but nothing at a dot or at the end ("a?.txt" matches "a.txt").
// A pattern longer than kMaxPathLength matches nothing.
bool LikeWindowsPattern(std::string_view name, std::string_view pattern);

// The current directory, a program path without a trailing separator except at a root. With the
// machine's hooks installed (paths.h) it is the machine's current folder; without them it is the
// host's working directory until ChDir, and relative paths given to the calls above are taken
// from it.
std::string CurDir();
void ChDir(const std::string& path);

// Closes every file, ends the Dir search and forgets the current directory set by ChDir
// without hooks.
void ResetFilesState();

}  // namespace rt
