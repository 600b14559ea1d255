// The removal hook: the shared library Sweeper, which the removal program loads while it removes
// the wizard. Its export SweeperInitialize reads the program folder from the wizard's App Paths
// entry, finds every user's data folder in the per-user registration file "VER.DAT" there
// (section "Users", one entry key=folder per user, the folder without its trailing "\"), and
// in each folder deletes the plain files matching "*.wiz" and "KeltoWZ?.dat" (letter case
// aside, as the machine matches names), then the folder itself when nothing is left in it. It
// works silently and always reports success; SweeperUnInitialize does nothing.
//
// The library reads the registry and the files of the machine it runs on, through the machine
// layer (it is a code library: platform/system/codelib.h).
//
// Every path is held to the system's 260 bytes with its terminating NUL. What would not fit (the
// program folder with "VER.DAT", a recorded folder with a pattern, a file's full name, a value
// of a "Users" entry) is skipped whole, never cut: a cut path names another folder.
//
// What is never deleted: a file of another name, a folder (other than an emptied recorded
// folder), a link, or anything outside the recorded folders. A recorded folder that is empty
// as text, not a full path with a drive ("Kelto", "\Kelto", "C:Kelto"), or a drive root
// ("C:\", "C:\T\..") is skipped, so no drive's root is ever searched.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system/regstore.h"

namespace kelto {

// The system's longest path, in bytes with its terminating NUL.
constexpr std::size_t kSweeperMaxPath = 260;

// The App Paths entry that records the program folder (its value "Path").
constexpr const char* kSweeperAppPathsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\KeltoWiz.exe";

// Results of ReadRegistryString.
constexpr int kRegDone = 0;
constexpr int kRegReadFailed = 1;
constexpr int kRegCloseFailed = 2;  // the machine's registry keeps no open keys, so never given
constexpr int kRegOpenFailed = 3;

// Results of ReadIniSection.
constexpr int kIniDone = 0;
constexpr int kIniOutOfMemory = -1;

// Results of NextSectionValue.
constexpr int kValueCopied = 0;
constexpr int kSectionEnd = 7;

// Results of DeleteMatchingFiles.
constexpr int kDeleteDone = 0;
constexpr int kDeleteNoMatch = 4;
constexpr int kDeleteFailed = 5;

// Does the hook's work (above); returns 0 always. Nothing thrown leaves it.
int SweeperInitialize();

// Reads the value's data, whatever its type, into buffer as text: up to its first NUL, or the
// whole data when it holds none (the text is then ended). size is the buffer's size in bytes,
// the text's NUL included. kRegOpenFailed: the key does not exist; kRegReadFailed: the value
// does not exist, or its data (or its text with the NUL it needs) would not fit in size bytes.
int ReadRegistryString(sys::HKEY root, const std::string& subKey, const std::string& valueName,
                       std::string& buffer, std::size_t size);

// Reads a whole section of a private profile file in the system's buffer form (each entry
// "key=value" followed by a NUL, then one more NUL), with buffers of 200, 400, ... bytes until
// it fits. A missing file or section reads as an empty section. kIniOutOfMemory when a buffer
// could not be had.
int ReadIniSection(const std::string& section, std::string& buffer, const std::string& file);

// The next entry's value of a section buffer, from the entry that starts at cursor: everything
// after the entry's first "=". Entries without "=" are passed over, and so is a value that would
// not fit in kSweeperMaxPath bytes with its NUL. kValueCopied with next at the following entry;
// kSectionEnd, with next = cursor, when no entry is left. The buffer's end ends an entry and
// the section.
int NextSectionValue(std::string_view section, std::size_t cursor, std::size_t& next, std::string& value);

// Deletes the matching plain files of folder ("*.wiz", then "KeltoWZ?.dat"), then removes the
// folder when it is empty. A folder that is not a full path with a drive, or is a drive root, or
// is too long for its patterns, is left alone.
void CleanUserFolder(const std::string& folder);

// Deletes each plain file that folder & pattern finds (pattern "\*.wiz": the "\" comes with the
// pattern); folders and links that match are left. A file that cannot be deleted, or whose full
// name would not fit in kSweeperMaxPath bytes, stays and the others are still deleted:
// kDeleteFailed. kDeleteNoMatch when no plain file matched (or folder & pattern would not fit and
// nothing was searched); kDeleteDone otherwise.
int DeleteMatchingFiles(const std::string& folder, const std::string& pattern);

}  // namespace kelto
