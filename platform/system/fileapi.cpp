#include "platform/system/fileapi.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"

namespace sys {
namespace {

struct Search {
    std::vector<FindData> entries;
    std::size_t next = 0;
};

std::map<HFIND, Search> g_searches;
HFIND g_nextSearch = 1;

// The host path of a program path, or "" when it cannot be placed.
std::string Host(const std::string& programPath) {
    try {
        return ResolvePath(programPath);
    } catch (const rt::RtError&) {
        return "";
    }
}

std::uint32_t AttributesOf(const std::string& hostPath, const std::string& hostName) {
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) != 0) return 0;
    std::uint32_t attributes = 0;
    if (S_ISLNK(st.st_mode)) {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target;
        if (::stat(hostPath.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
    } else {
        if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    }
    if (hostName.size() > 1 && hostName[0] == '.' && hostName != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

HFIND FindFirstFile(const std::string& pattern, FindData& found) {
    const std::size_t lastSep = pattern.find_last_of("\\/");
    std::string folder = lastSep == std::string::npos ? CurrentFolder() : pattern.substr(0, lastSep + 1);
    const std::string namePattern = lastSep == std::string::npos ? pattern : pattern.substr(lastSep + 1);
    if (namePattern.empty()) return INVALID_FIND_HANDLE;
    const bool root = !PathRoot(folder).empty() && PathRoot(folder).size() == folder.size();
    const std::string hostFolder = Host(folder);
    if (hostFolder.empty()) return INVALID_FIND_HANDLE;

    DIR* d = ::opendir(hostFolder.c_str());
    if (!d) return INVALID_FIND_HANDLE;
    const std::string prefix = hostFolder.back() == '/' ? hostFolder : hostFolder + "/";
    Search search;
    while (dirent* entry = ::readdir(d)) {
        const std::string hostName = entry->d_name;
        if (hostName == "." || hostName == "..") continue;
        const std::string name = rt::FromUtf8(hostName);
        if (!rt::LikeWindowsPattern(name, namePattern)) continue;
        const std::uint32_t attributes = AttributesOf(prefix + hostName, hostName);
        if (attributes) search.entries.push_back({name, attributes});
    }
    ::closedir(d);
    std::sort(search.entries.begin(), search.entries.end(), [](const FindData& a, const FindData& b) {
        const std::string ua = rt::UCase(a.name), ub = rt::UCase(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    if (!root) {
        std::vector<FindData> dots;
        for (const char* dot : {".", ".."}) {
            if (rt::LikeWindowsPattern(dot, namePattern)) dots.push_back({dot, FILE_ATTRIBUTE_DIRECTORY});
        }
        search.entries.insert(search.entries.begin(), dots.begin(), dots.end());
    }
    if (search.entries.empty()) return INVALID_FIND_HANDLE;

    const HFIND handle = g_nextSearch++;
    g_searches[handle] = std::move(search);
    FindNextFile(handle, found);
    return handle;
}

bool FindNextFile(HFIND search, FindData& found) {
    const auto it = g_searches.find(search);
    if (it == g_searches.end() || it->second.next >= it->second.entries.size()) return false;
    found = it->second.entries[it->second.next++];
    return true;
}

bool FindClose(HFIND search) { return g_searches.erase(search) > 0; }

bool DeleteFile(const std::string& path) {
    const std::string host = Host(path);
    struct stat st;
    if (host.empty() || ::lstat(host.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return false;
    if (!S_ISLNK(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return ::unlink(host.c_str()) == 0;
}

bool RemoveDirectory(const std::string& path) {
    const std::string host = Host(path);
    return !host.empty() && ::rmdir(host.c_str()) == 0;
}

void ResetFileApiState() {
    g_searches.clear();
    g_nextSearch = 1;
}

}  // namespace sys
