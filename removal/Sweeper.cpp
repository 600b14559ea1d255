#include "removal/Sweeper.h"

#include <new>

#include "platform/runtime/error.h"
#include "platform/system/drives.h"
#include "platform/system/fileapi.h"
#include "platform/system/profile.h"

namespace kelto {
namespace {

constexpr const char* kRegistrationFile = "VER.DAT";
constexpr const char* kUsersSection = "Users";
constexpr const char* kWizPattern = "\\*.wiz";
constexpr const char* kScratchPattern = "\\KeltoWZ?.dat";
constexpr int kSectionBufferStep = 200;

// True when a path of that many bytes fits a path buffer with its terminating NUL.
bool FitsPath(std::size_t length) { return length + 1 <= kSweeperMaxPath; }

// A recorded folder that may be cleaned: a full path with a drive ("X:\" and a name), which
// does not name the drive's root once "." and ".." are taken out.
bool IsCleanableFolder(const std::string& folder) {
    const std::string root = sys::PathRoot(folder);
    if (root.empty() || folder.size() <= root.size() || (folder[2] != '\\' && folder[2] != '/')) return false;
    std::string full;
    try {
        full = sys::FullPath(folder);
    } catch (const rt::RtError&) {
        return false;  // malformed, or a drive the machine does not have
    }
    return full.find_first_not_of("\\/", root.size()) != std::string::npos;
}

}  // namespace

int SweeperInitialize() {
    try {
        std::string folder;
        if (ReadRegistryString(sys::HKEY_LOCAL_MACHINE, kSweeperAppPathsKey, "Path", folder,
                               kSweeperMaxPath) != kRegDone)
            return 0;
        if (folder.empty()) return 0;  // no program folder recorded
        if (folder.back() != '\\') folder += '\\';
        const std::string file = folder + kRegistrationFile;
        if (!FitsPath(file.size())) return 0;

        std::string section;
        if (ReadIniSection(kUsersSection, section, file) != kIniDone) return 0;
        std::size_t cursor = 0;
        std::size_t next = 0;
        std::string value;
        while (NextSectionValue(section, cursor, next, value) == kValueCopied) {
            CleanUserFolder(value);
            cursor = next;
        }
    } catch (...) {
        // Silent, whatever happened.
    }
    return 0;
}

int ReadRegistryString(sys::HKEY root, const std::string& subKey, const std::string& valueName,
                       std::string& buffer, std::size_t size) {
    buffer.clear();
    if (!sys::RegKeyExists(root, subKey)) return kRegOpenFailed;
    const auto value = sys::RegQueryValue(root, subKey, valueName);
    if (!value || value->data.size() > size) return kRegReadFailed;
    const std::size_t end = value->data.find('\0');
    if (end == std::string::npos && value->data.size() == size) return kRegReadFailed;  // no room to end it
    buffer = value->data.substr(0, end);
    return kRegDone;
}

int ReadIniSection(const std::string& section, std::string& buffer, const std::string& file) {
    try {
        for (int size = kSectionBufferStep;; size += kSectionBufferStep) {
            int count = 0;
            try {
                count = sys::GetPrivateProfileSectionBuffer(section, buffer, size, file);
            } catch (const rt::RtError&) {
                buffer.assign(2, '\0');  // a file the machine cannot place reads as no section
                return kIniDone;
            }
            if (count != size - 2) return kIniDone;
        }
    } catch (const std::bad_alloc&) {
        buffer.clear();
        return kIniOutOfMemory;
    }
}

int NextSectionValue(std::string_view section, std::size_t cursor, std::size_t& next, std::string& value) {
    std::size_t entry = cursor;
    while (entry < section.size() && section[entry] != '\0') {
        std::size_t end = section.find('\0', entry);
        if (end == std::string_view::npos) end = section.size();
        const std::size_t equals = section.substr(entry, end - entry).find('=');
        if (equals != std::string_view::npos) {
            const std::string_view text = section.substr(entry + equals + 1, end - entry - equals - 1);
            if (FitsPath(text.size())) {
                value.assign(text);
                next = end + 1;
                return kValueCopied;
            }
        }
        entry = end + 1;
    }
    next = cursor;
    return kSectionEnd;
}

void CleanUserFolder(const std::string& folder) {
    if (!IsCleanableFolder(folder)) return;
    if (!FitsPath(folder.size() + std::string_view(kWizPattern).size()) ||
        !FitsPath(folder.size() + std::string_view(kScratchPattern).size()))
        return;
    DeleteMatchingFiles(folder, kWizPattern);
    DeleteMatchingFiles(folder, kScratchPattern);
    sys::RemoveDirectory(folder);  // only when nothing is left in it
}

int DeleteMatchingFiles(const std::string& folder, const std::string& pattern) {
    if (!FitsPath(folder.size() + pattern.size())) return kDeleteNoMatch;
    sys::FindData found;
    const sys::HFIND search = sys::FindFirstFile(folder + pattern, found);
    if (search == sys::INVALID_FIND_HANDLE) return kDeleteNoMatch;
    bool matched = false;
    bool failed = false;
    do {
        if (found.attributes & (sys::FILE_ATTRIBUTE_DIRECTORY | sys::FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        matched = true;
        const std::string path = folder + "\\" + found.name;
        if (!FitsPath(path.size()) || !sys::DeleteFile(path)) failed = true;
    } while (sys::FindNextFile(search, found));
    sys::FindClose(search);
    if (failed) return kDeleteFailed;
    return matched ? kDeleteDone : kDeleteNoMatch;
}

}  // namespace kelto
