// Drives and paths of the simulated machine. Program paths are Windows paths in
// Windows-1252; host paths are UTF-8. C: is <prefix>/drive_c, Z: is the host's "/".
#pragma once
#include <string>

namespace sys {

// Drive types as the system reports them.
constexpr int DRIVE_UNKNOWN = 0;
constexpr int DRIVE_NO_ROOT_DIR = 1;
constexpr int DRIVE_REMOVABLE = 2;
constexpr int DRIVE_FIXED = 3;
constexpr int DRIVE_REMOTE = 4;
constexpr int DRIVE_CDROM = 5;

// Host path of a program path: "X:\a\b", "X:/a/b" or a path relative to the current folder.
// Each existing component is found without regard to letter case and keeps the case found;
// components that do not exist are kept as written. Raises RtError 68 for a drive that does
// not exist and 52 for a malformed path.
std::string ResolvePath(const std::string& programPath);

// Program path of a host path: under the prefix's drive_c it is C:\..., otherwise Z:\...
// Raises RtError 52 when a name in the host path holds a "\" (legal on the host), which a
// program path would read as a separator and so name another file.
std::string ProgramPath(const std::string& hostPath);

// "C:\" style root of a path, or "" when it has none.
std::string PathRoot(const std::string& programPath);

int GetDriveType(const std::string& root);
// The longest file-name component the volume allows (255 on both drives); false for a drive
// that does not exist.
bool GetVolumeMaxComponentLength(const std::string& root, int& maxLength);

// The system's temporary folder with a trailing "\" (C:\Windows\Temp\).
std::string TempFolder();
// A new empty file in folder (TempFolder() when empty) named prefix & 4 hex digits & ".tmp",
// made so that no other file is replaced and readable by the user alone. Returns its program
// path, or "" when none could be made.
std::string MakeTempFile(const std::string& prefix, const std::string& folder = "");

// The Windows folder (C:\Windows\) and the program files folder (C:\Program Files\).
std::string WindowsFolder();
std::string ProgramFilesFolder();

// The full program path of a path: drive, "\" separators, "." and ".." taken out, relative
// paths placed under the current folder; letter case kept as written. A trailing "\" is kept.
// Raises RtError 52 for a malformed path and 68 for a drive that does not exist.
std::string FullPath(const std::string& programPath);

// The current folder ("C:\" when the machine opens), as a full program path with a trailing "\".
std::string CurrentFolder();
// Makes an existing folder current; raises RtError 76 when it is not a folder.
void SetCurrentFolder(const std::string& programPath);

// The short form of a path, as the system gives it: the drives keep no short names, so an
// existing path comes back unchanged; "" when the path does not exist.
std::string GetShortPathName(const std::string& programPath);

// True when the program path names an existing file (not a folder), an existing folder;
// false for a malformed path or a missing drive.
bool ProgramFileExists(const std::string& programPath);
bool ProgramFolderExists(const std::string& programPath);

// Back to the state of a machine just opened (current folder C:\).
void ResetDriveState();

}  // namespace sys
