/*
 * Runs the Open and Save As dialogs as questions to the operator. Run turns an OpenFileName into
 * an op::Shown question and asks it in a loop. Check resolves each answer through TypedPath
 * against the folder the dialog shows, and decides whether the answer goes into a folder, is
 * refused with a warning, or becomes the chosen file. A chosen path is written back into the
 * OpenFileName with its name and extension offsets. Run clears g_lastError at its start and sets
 * it only when it fails, and CommDlgExtendedError reads it.
 */
#include "platform/forms/filedialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/forms/internal.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"

namespace forms {
namespace {

// Stays 0 on a cancel and when the refusal limit is reached, so those two outcomes look the same
// to CommDlgExtendedError.
std::uint32_t g_lastError = 0;
constexpr int kMaxRefusals = 20;

// Formats the flags for the question's "flags" field, e.g. OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
// OFN_OVERWRITEPROMPT (0x800 + 0x1000 + 0x2) gives "0x1802".
std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

bool Slash(char c) { return c == '\\' || c == '/'; }

// Adds a backslash only when the folder lacks a trailing slash: "C:\a" and "b" give "C:\a\b",
// while "C:\" and "b" give "C:\b". An empty folder yields the name alone.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return Slash(folder.back()) ? folder + name : folder + "\\" + name;
}

// The index just past the last slash of either kind, or 0 when there is none: "C:\a\b.txt" gives
// 5.
std::string::size_type NameStart(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// What a typed name comes to: a file chosen, a folder to go into, or a refusal (its warning).
struct Typed {
    std::string path;
    bool folder = false;
    std::string refusal;
};

// The name typed in the dialog showing folder, checked as the dialog checks it.
Typed Check(const OpenFileName& ofn, bool save, const std::string& folder, const std::string& value) {
    // The checks run in a fixed order: empty, malformed, an existing folder (which is gone into),
    // an empty name part, then the existence rules. The default extension is added before any
    // existence test, so the file checked is the one that would be returned.
    if (value.empty()) return {"", false, "Type a file name."};
    std::string path;
    try {
        path = TypedPath(folder, value);
    } catch (const rt::RtError&) {
        return {"", false, value + "\r\nThe file name is not valid."};
    }
    if (sys::ProgramFolderExists(path)) return {path, true, ""};
    const auto start = NameStart(path);
    // A path ending in a slash that is not an existing folder has no name part.
    if (start == path.size()) return {"", false, path + "\r\nThe file name is not valid."};
    // The dot is searched for only from the name's start, so a dot in a folder name does not stop
    // the extension: "v1.2\report" with defExt "txt" becomes "v1.2\report.txt".
    if (!ofn.defExt.empty() && path.find('.', start) == std::string::npos) path += "." + ofn.defExt;
    const bool fileExists = sys::ProgramFileExists(path);
    if ((ofn.flags & OFN_PATHMUSTEXIST) && !sys::ProgramFolderExists(path.substr(0, start)))
        return {"", false, path + "\r\nPath does not exist.\r\nCheck the path and try again."};
    // These rules apply to Open only. With both OFN_FILEMUSTEXIST and OFN_CREATEPROMPT set, the
    // refusal returns first and no question is asked.
    if (!save && !fileExists) {
        if (ofn.flags & OFN_FILEMUSTEXIST)
            return {"", false, path + "\r\nFile not found.\r\nCheck the file name and try again."};
        if ((ofn.flags & OFN_CREATEPROMPT) &&
            MsgBox(path + " does not exist.\r\nDo you want to create it?", vbYesNo | vbExclamation,
                   ofn.title.empty() ? "Open" : ofn.title) != vbYes)
            return {"", false, path + "\r\nChoose another file."};
    }
    // Enter keeps the file: No is the default button.
    if (save && fileExists && (ofn.flags & OFN_OVERWRITEPROMPT) &&
        MsgBox(path + " already exists.\r\nDo you want to replace it?",
               vbYesNo | vbExclamation | vbDefaultButton2,
               ofn.title.empty() ? "Save As" : ofn.title) != vbYes)
        return {"", false, path + "\r\nChoose another file."};
    return {path, false, ""};
}

bool Run(OpenFileName& ofn, bool save) {
    g_lastError = 0;
    // Any size other than 76 or 88 fails at once with CDERR_STRUCTSIZE, before the operator is
    // asked anything.
    if (ofn.structSize != 76 && ofn.structSize != 88) {
        g_lastError = CDERR_STRUCTSIZE;
        return false;
    }
    op::Shown q;
    q.kind = save ? "FileSave" : "FileOpen";
    q.title = ofn.title.empty() ? (save ? "Save As" : "Open") : ofn.title;
    // When file holds no \0, find returns npos and substr keeps the whole string.
    q.text = ofn.file.substr(0, ofn.file.find('\0'));
    std::string filter;
    // Rebuilds the \0-separated filter with "|" separators, e.g. "Text|*.txt|All|*.*".
    for (const auto& [description, pattern] : ParseFilter(ofn.filter)) {
        if (!filter.empty()) filter += "|";
        filter += description + "|" + pattern;
    }
    q.fields["filter"] = filter;
    q.fields["filterIndex"] = std::to_string(ofn.filterIndex);
    q.fields["initialDir"] = ofn.initialDir;
    q.fields["defExt"] = ofn.defExt;
    q.fields["flags"] = Hex(ofn.flags);
    // Empty at first when initialDir is empty, and TypedPath then resolves names against the
    // current folder.
    std::string folder = ofn.initialDir;  // the folder the dialog shows
    // Going into a folder is no refusal: only refused names count towards the limit.
    for (int refusals = 0; refusals < kMaxRefusals;) {
        op::Answer a = op::Ask(q);
        // Any result other than vbOK counts as a cancel, and g_lastError stays 0.
        if (a.result != vbOK) return false;
        const Typed typed = Check(ofn, save, folder, a.value);
        if (typed.folder) {
            folder = typed.path;
            q.text.clear();
            q.fields["initialDir"] = folder;
            q.fields.erase("warning");
            continue;
        }
        // The answer as typed is shown again, so the person can mend it.
        if (!typed.refusal.empty()) {
            ++refusals;
            q.text = a.value;
            q.fields["warning"] = typed.refusal;
            continue;
        }
        const std::string& path = typed.path;
        // One character is kept for the terminating null, so maxFile 256 allows a path of at most
        // 255 characters.
        if (static_cast<int>(path.size()) > ofn.maxFile - 1) {
            g_lastError = FNERR_BUFFERTOOSMALL;
            return false;
        }
        ofn.file = path;
        ofn.fileOffset = static_cast<int>(NameStart(path));
        // The extension offset counts only a dot inside the name part: for "C:\a.b\file" the dot
        // at 4 lies before the name start 7, so the offset is 0; for "C:\a\f.txt" it is 7.
        auto dot = path.rfind('.');
        ofn.fileExtension =
            (dot != std::string::npos && dot >= NameStart(path)) ? static_cast<int>(dot + 1) : 0;
        // The filter index changes only when the answer carries the field; a non-numeric value
        // gives 0 through atoi.
        if (auto it = a.fields.find("filterIndex"); it != a.fields.end())
            ofn.filterIndex = std::atoi(it->second.c_str());
        if (!(ofn.flags & OFN_NOCHANGEDIR)) {
            // A folder that cannot be made current is ignored, and the dialog still succeeds.
            try {
                sys::SetCurrentFolder(path.substr(0, NameStart(path)));
            } catch (const rt::RtError&) {
            }
        }
        return true;
    }
    // Reached after kMaxRefusals refused names; the call ends as a cancel does.
    return false;
}

}  // namespace

std::string TypedPath(const std::string& folder, const std::string& typed) {
    // "shown" is a full path starting with its drive, so its first two characters are the drive,
    // such as "C:".
    const std::string shown = sys::FullPath(folder.empty() ? sys::CurrentFolder() : folder);
    const std::string drive = shown.substr(0, 2);  // "C:"
    // The drive letter is compared without case. With "shown" at "C:\work", "c:notes" gives
    // "C:\work\notes", while "C:\x" or "D:notes" is given to FullPath as it stands.
    if (typed.size() >= 2 && typed[1] == ':') {
        // "C:name" is taken in the folder shown when that lies on drive C:.
        if ((typed.size() == 2 || !Slash(typed[2])) &&
            rt::EqualNoCase(typed.substr(0, 1), drive.substr(0, 1)))
            return sys::FullPath(Join(shown, typed.substr(2)));
        return sys::FullPath(typed);
    }
    if (typed.size() >= 2 && Slash(typed[0]) && Slash(typed[1])) return sys::FullPath(typed);  // refused
    // A single leading slash starts at the shown folder's drive: "\tmp\x" with "D:\w" shown gives
    // "D:\tmp\x".
    if (!typed.empty() && Slash(typed[0])) return sys::FullPath(drive + typed);
    return sys::FullPath(Join(shown, typed));
}

// Splits the text at each \0 and stops at an empty part or at the end, then pairs the parts two by
// two. "Text\0*.txt\0\0" gives ("Text", "*.txt"). A lone trailing description is dropped, and a
// leading \0 gives no pairs.
std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find('\0', start);
        if (end == std::string::npos) end = filter.size();
        if (end == start) break;  // the double \0 ends the list
        parts.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

bool GetOpenFileName(OpenFileName& ofn) { return Run(ofn, false); }
bool GetSaveFileName(OpenFileName& ofn) { return Run(ofn, true); }
// Describes only the latest GetOpenFileName or GetSaveFileName call, since Run clears the value at
// its start.
std::uint32_t CommDlgExtendedError() { return g_lastError; }

void ResetFileDialogState() { g_lastError = 0; }

}  // namespace forms
