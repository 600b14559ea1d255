// The common Open and Save As dialogs, asked of the operator.
//
// The dialog is a question of kind "FileOpen" or "FileSave" (op::Shown): its title (the given
// one, else "Open" or "Save As"), the initial file name as its text, and the fields "filter"
// (descriptions and patterns joined by "|"), "filterIndex", "initialDir", "defExt" and "flags"
// (hexadecimal). The operator answers OK with a path, or Cancel. What a person types is then
// checked as the dialog checks it:
// - a name is a path of the machine taken from the folder the dialog shows, at first the
//   initial folder (else the current folder): TypedPath;
// - a folder is gone into: the dialog asks again, showing it (its field "initialDir"), its text
//   empty;
// - a name without an extension gets the default extension;
// - with OFN_PATHMUSTEXIST the folder, with OFN_FILEMUSTEXIST the file must exist; a Save As
//   with OFN_OVERWRITEPROMPT asks (a message box, Yes/No, No the default) before an existing
//   file is chosen;
//   an Open with OFN_CREATEPROMPT asks before a missing one is. A refused name makes the dialog
//   ask again with the dialog's warning in its field "warning", its text still the name as
//   typed, for the person to mend;
// - a path longer than the buffer (maxFile - 1 characters) makes the call fail with
//   FNERR_BUFFERTOOSMALL.
// Without OFN_NOCHANGEDIR the chosen file's folder becomes the current folder, as the dialog does.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/windows.h"

namespace forms {

constexpr std::uint32_t OFN_READONLY = 0x1;
constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
constexpr std::uint32_t OFN_NOCHANGEDIR = 0x8;
constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
constexpr std::uint32_t OFN_CREATEPROMPT = 0x2000;

// CommDlgExtendedError values.
constexpr std::uint32_t CDERR_STRUCTSIZE = 0x0001;
constexpr std::uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

struct OpenFileName {
    std::uint32_t structSize = 76;  // 76, or 88 with the Windows 2000 extension
    sys::HWND owner = 0;
    std::string filter;   // description \0 pattern \0 ... \0 (an extra \0 at the end)
    int filterIndex = 0;  // 1-based
    std::string file;     // in: the initial name (up to its first \0); out: the path
    int maxFile = 256;    // the buffer's size in characters
    std::string initialDir;
    std::string title;
    std::uint32_t flags = 0;
    std::string defExt;
    int fileOffset = 0;     // out: where the file name starts in file
    int fileExtension = 0;  // out: where its extension starts (0 for none)
};

// True with ofn.file set to the chosen path; false when the person cancels or the call fails
// (CommDlgExtendedError tells which: 0 for a cancel).
bool GetOpenFileName(OpenFileName& ofn);
bool GetSaveFileName(OpenFileName& ofn);
std::uint32_t CommDlgExtendedError();

// The full program path of a name typed into a file dialog that shows folder (the current folder
// when empty): a name with a drive letter stands for itself ("C:name" is taken in folder when that
// lies on C:), one that starts with a slash starts at the root of folder's drive, any other is
// taken in folder; either slash separates, "." and ".." are taken out. Raises rt::RtError 52 for a
// malformed name and 68 for a drive the machine lacks.
std::string TypedPath(const std::string& folder, const std::string& typed);

// The (description, pattern) pairs of a filter text.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter);

}  // namespace forms
