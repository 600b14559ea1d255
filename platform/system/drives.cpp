#include "platform/system/drives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/machine.h"

namespace sys {
namespace {

// A program path taken apart: its drive letter (upper case), its folders and name in order,
// and whether it ended in a separator.
struct PathParts {
    char drive = 'C';
    std::vector<std::string> names;
    bool trailing = false;
};

PathParts CurrentAtOpen() { return PathParts{'C', {}, true}; }

PathParts g_current = CurrentAtOpen();
unsigned g_nextTempNumber = 0;  // 0 until the first temporary file is made

bool AsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The drive letters of the machine; C: needs an open machine to be reached on the host.
bool KnownDrive(char drive) { return drive == 'C' || drive == 'Z'; }

// Adds the names of rest ("\"-separated) to parts, taking out "." and "..".
void AppendNames(PathParts& parts, std::string_view rest) {
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view name = rest.substr(start, end - start);
        if (name == "..") {
            if (!parts.names.empty()) parts.names.pop_back();
        } else if (!name.empty() && name != ".") {
            parts.names.emplace_back(name);
        }
        start = end + 1;
    }
    parts.trailing = !rest.empty() && rest.back() == '\\';
}

PathParts ParsePath(const std::string& programPath) {
    if (programPath.empty()) rt::Raise(52);
    std::string path = programPath;
    for (char& c : path) {
        if (static_cast<unsigned char>(c) < 0x20) rt::Raise(52);
        if (c == '/') c = '\\';
    }
    // Network names (\\server\share) have no place on this machine.
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') rt::Raise(52);

    PathParts parts;
    std::string_view rest = path;
    if (path.size() >= 2 && path[1] == ':') {
        if (!AsciiLetter(path[0])) rt::Raise(52);
        char drive = AsciiUpper(path[0]);
        if (!KnownDrive(drive)) rt::Raise(68);
        rest.remove_prefix(2);
        // "C:name" is relative to the current folder when that is on the same drive.
        if ((rest.empty() || rest[0] != '\\') && drive == g_current.drive) parts = g_current;
        parts.drive = drive;
    } else if (path[0] == '\\') {
        parts.drive = g_current.drive;
    } else {
        parts = g_current;
    }
    if (rest.find(':') != std::string_view::npos) rt::Raise(52);
    AppendNames(parts, rest);
    return parts;
}

std::string JoinProgramPath(const PathParts& parts) {
    std::string out(1, parts.drive);
    out += ":\\";
    for (std::size_t i = 0; i < parts.names.size(); ++i) {
        if (i > 0) out += '\\';
        out += parts.names[i];
    }
    if (parts.trailing && !parts.names.empty()) out += '\\';
    return out;
}

// Host folder of a drive's root, without a trailing "/" ("" for Z:, which is the host's "/").
std::string DriveHostRoot(char drive) {
    if (drive == 'Z') return "";
    if (drive == 'C' && MachineIsOpen()) return MachinePrefix() + "/drive_c";
    rt::Raise(68);
}

// The host name in hostFolder that stands for the program name: the same bytes when such an
// entry exists, otherwise the first (in byte order) whose Windows-1252 form equals name without
// regard to case. Host names that have no exact Windows-1252 form are never matched.
std::optional<std::string> FindInFolder(const std::string& hostFolder, const std::string& name) {
    std::string exact = rt::ToUtf8(name);
    struct stat st;
    if (::lstat((hostFolder + "/" + exact).c_str(), &st) == 0) return exact;
    DIR* dir = ::opendir(hostFolder.empty() ? "/" : hostFolder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* entry = ::readdir(dir)) {
        std::string hostName = entry->d_name;
        if (hostName == "." || hostName == "..") continue;
        std::string ansi = rt::FromUtf8(hostName);
        if (rt::ToUtf8(ansi) != hostName) continue;
        if (!rt::EqualNoCase(ansi, name)) continue;
        if (!best || hostName < *best) best = hostName;
    }
    ::closedir(dir);
    return best;
}

std::string HostPathOf(const PathParts& parts) {
    std::string host = DriveHostRoot(parts.drive);
    bool existing = true;
    for (const std::string& name : parts.names) {
        if (existing) {
            if (auto found = FindInFolder(host, name)) {
                host += "/" + *found;
                continue;
            }
            existing = false;  // nothing lies below a missing name
        }
        host += "/" + rt::ToUtf8(name);
    }
    if (host.empty()) return "/";
    if (parts.trailing || parts.names.empty()) host += "/";
    return host;
}

bool HostStat(const std::string& hostPath, struct stat& st) { return ::stat(hostPath.c_str(), &st) == 0; }

// "C:" or "C:\" (either separator) of a known drive; the upper-case letter, or 0.
char RootDrive(const std::string& root) {
    if (root.size() < 2 || root.size() > 3 || root[1] != ':' || !AsciiLetter(root[0])) return 0;
    if (root.size() == 3 && root[2] != '\\' && root[2] != '/') return 0;
    return AsciiUpper(root[0]);
}

// Host path to program text: "/" becomes "\", UTF-8 becomes Windows-1252. A host name holding
// a "\" has no program path (it would read as a folder and name another file): RtError 52.
std::string HostToProgramNames(const std::string& hostRest) {
    if (hostRest.find('\\') != std::string::npos)
        rt::Raise(52, "The host file name " + hostRest + " holds a \\, which no Windows path can name");
    std::string out = rt::FromUtf8(hostRest);
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    return out;
}

// rest receives the part of full below base when full lies in base.
bool LiesIn(const std::string& full, const std::string& base, std::string& rest) {
    if (full == base) {
        rest.clear();
        return true;
    }
    if (full.size() > base.size() && full.compare(0, base.size(), base) == 0 && full[base.size()] == '/') {
        rest = full.substr(base.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

std::string ResolvePath(const std::string& programPath) { return HostPathOf(ParsePath(programPath)); }

std::string FullPath(const std::string& programPath) { return JoinProgramPath(ParsePath(programPath)); }

std::string ProgramPath(const std::string& hostPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(hostPath);
    if (path.is_relative()) path = fs::absolute(path, ec);
    std::string full = path.lexically_normal().string();
    if (MachineIsOpen()) {
        fs::path driveC = fs::path(MachinePrefix()) / "drive_c";
        std::string rest;
        if (LiesIn(full, driveC.lexically_normal().string(), rest)) return "C:\\" + HostToProgramNames(rest);
        // The prefix may be reached through a link (/tmp and /private/tmp, a linked home).
        std::string realFull = fs::weakly_canonical(path, ec).string();
        std::string realDrive = fs::weakly_canonical(driveC, ec).string();
        if (!ec && LiesIn(realFull, realDrive, rest)) return "C:\\" + HostToProgramNames(rest);
    }
    return "Z:\\" + HostToProgramNames(full.size() > 1 ? full.substr(1) : "");
}

std::string PathRoot(const std::string& programPath) {
    if (programPath.size() < 2 || programPath[1] != ':' || !AsciiLetter(programPath[0])) return "";
    return programPath.substr(0, 2) + "\\";
}

int GetDriveType(const std::string& root) {
    if (root.empty()) return DRIVE_FIXED;  // the current folder's drive
    char drive = RootDrive(root);
    return KnownDrive(drive) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

bool GetVolumeMaxComponentLength(const std::string& root, int& maxLength) {
    if (!KnownDrive(RootDrive(root))) return false;
    maxLength = 255;
    return true;
}

std::string WindowsFolder() { return "C:\\Windows\\"; }
std::string ProgramFilesFolder() { return "C:\\Program Files\\"; }
std::string TempFolder() { return "C:\\Windows\\Temp\\"; }

std::string MakeTempFile(const std::string& prefix, const std::string& folder) {
    std::string programFolder = folder.empty() ? TempFolder() : folder;
    if (programFolder.back() != '\\' && programFolder.back() != '/') programFolder += '\\';
    std::string hostFolder;
    try {
        hostFolder = ResolvePath(programFolder);
    } catch (const rt::RtError&) {
        return "";
    }
    struct stat st;
    if (!HostStat(hostFolder, st) || !S_ISDIR(st.st_mode)) return "";

    if (g_nextTempNumber == 0) {
        auto ticks = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        g_nextTempNumber = (ticks ^ (static_cast<unsigned>(::getpid()) * 2654435761u)) % 0xFFFF + 1;
    }
    std::string stem = prefix.substr(0, 3);
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        unsigned number = g_nextTempNumber;
        g_nextTempNumber = g_nextTempNumber % 0xFFFF + 1;  // 1 to FFFF, as 0 asks for a unique name
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number);
        std::string programPath = programFolder + stem + digits + ".tmp";
        std::string hostPath;
        try {
            hostPath = ResolvePath(programPath);
        } catch (const rt::RtError&) {
            return "";
        }
        // The name may exist in another letter case, which is the same file to the program.
        if (::lstat(hostPath.c_str(), &st) == 0) continue;
        int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return programPath;
        }
        if (errno != EEXIST) return "";
    }
    return "";
}

std::string CurrentFolder() {
    PathParts parts = g_current;
    parts.trailing = true;
    return JoinProgramPath(parts);
}

void SetCurrentFolder(const std::string& programPath) {
    PathParts parts = ParsePath(programPath);
    struct stat st;
    if (!HostStat(HostPathOf(parts), st) || !S_ISDIR(st.st_mode)) rt::Raise(76);
    parts.trailing = true;
    g_current = parts;
}

std::string GetShortPathName(const std::string& programPath) {
    try {
        struct stat st;
        if (HostStat(ResolvePath(programPath), st)) return programPath;
    } catch (const rt::RtError&) {
    }
    return "";
}

bool ProgramFileExists(const std::string& programPath) {
    try {
        struct stat st;
        return HostStat(ResolvePath(programPath), st) && !S_ISDIR(st.st_mode);
    } catch (const rt::RtError&) {
        return false;
    }
}

bool ProgramFolderExists(const std::string& programPath) {
    try {
        struct stat st;
        return HostStat(ResolvePath(programPath), st) && S_ISDIR(st.st_mode);
    } catch (const rt::RtError&) {
        return false;
    }
}

void ResetDriveState() { g_current = CurrentAtOpen(); }

}  // namespace sys
