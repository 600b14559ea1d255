// The system's own file calls, as a library of code calls them: a search of a folder by a name
// pattern that reports each entry's attributes (links included), deleting one file and removing
// one empty folder. Unlike the run-time's statements (files.h) they raise nothing: each reports
// failure by its result.
//
// Attributes: a folder has FILE_ATTRIBUTE_DIRECTORY; a link (the host's symbolic link) has
// FILE_ATTRIBUTE_REPARSE_POINT, with FILE_ATTRIBUTE_DIRECTORY too when it leads to a folder;
// a file without any host write permission is FILE_ATTRIBUTE_READONLY; a name starting with
// "." is FILE_ATTRIBUTE_HIDDEN (as the run-time has them); an entry with none of these is
// FILE_ATTRIBUTE_NORMAL.
#pragma once
#include <cstdint>
#include <string>

namespace sys {

constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr std::uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

using HFIND = std::intptr_t;
constexpr HFIND INVALID_FIND_HANDLE = -1;

// One entry a search found: its name (no folder) and attributes.
struct FindData {
    std::string name;
    std::uint32_t attributes = 0;
};

// Starts a search of folder & name pattern ("C:\T\*.wiz"; a pattern without a folder searches the
// current folder). The pattern's name part matches as the run-time's Dir matches it
// (rt::LikeWindowsPattern, letter case aside). Folders, links and hidden files are found
// too, and "." and ".." in a folder other than a root when the pattern matches them; names come
// in the run-time's Dir order. The search is a snapshot taken now. Returns a handle and the first
// entry, or INVALID_FIND_HANDLE when nothing matches, the folder does not exist or the path is
// malformed.
HFIND FindFirstFile(const std::string& pattern, FindData& found);
// The next entry; false when there is none left (or the handle is not a search going on).
bool FindNextFile(HFIND search, FindData& found);
// Ends a search; false for a handle that is not one.
bool FindClose(HFIND search);

// Deletes a file, or a link itself (never what it leads to). False when the path names nothing,
// a folder, or a read-only file, or the host refuses.
bool DeleteFile(const std::string& path);
// Removes a folder when it is empty. False when it is not empty, not a folder (a link to a folder
// is not one), missing, or the host refuses.
bool RemoveDirectory(const std::string& path);

// Ends every search.
void ResetFileApiState();

}  // namespace sys
