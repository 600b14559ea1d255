/*
 * Opens and closes the simulated machine and handles its host files. MachineOpen turns the prefix
 * into a normalized absolute path, creates drive_c and the program folders, loads the registry,
 * and routes the run-time's paths and current folder through the drive layer. MachineClose removes
 * those hooks and resets the system modules. g_prefix is the state they share: a non-empty value
 * means a machine is open.
 */
#include "platform/system/machine.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/system/drives.h"
#include "platform/system/regstore.h"

namespace sys {
namespace {

std::string g_prefix;  // host path of the open machine, "" when none is open

std::string HomeFolder() {
    // An empty HOME counts as unset. The password entry of the real user id comes next, and "/tmp"
    // is used when neither gives a folder.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// Makes the program folder when it is missing (in whatever letter case it exists).
void EnsureProgramFolder(const std::string& programPath) {
    std::error_code ec;
    std::string host = ResolvePath(programPath);
    // Errors are held in ec rather than thrown. What decides is whether the folder exists
    // afterwards, so a folder that is already there passes.
    std::filesystem::create_directories(host, ec);
    if (!std::filesystem::is_directory(host, ec)) rt::Raise(76, "Cannot make the folder " + host);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes where it stopped. A call cut
    // short by a signal (EINTR) is retried.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string DefaultPrefix() {
    if (const char* prefix = std::getenv("KELTO_PREFIX"); prefix && *prefix) return prefix;
    return HomeFolder() + "/.local/share/kelto";
}

void MachineOpen(const std::string& hostPrefix) {
    if (MachineIsOpen()) MachineClose();
    std::error_code ec;
    // From /home/u, "bar/../kelto/" gives "/home/u/kelto/". The loop below then strips the
    // trailing "/" but leaves "/" itself.
    std::string prefix = std::filesystem::absolute(hostPrefix, ec).lexically_normal().string();
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    std::filesystem::create_directories(prefix + "/drive_c", ec);
    if (!std::filesystem::is_directory(prefix + "/drive_c", ec)) {
        rt::Raise(76, "Cannot make the machine's folder " + prefix + "/drive_c");
    }
    // The prefix is set before the folders are made and cleared again if any of them raises, so a
    // failed open leaves no machine open.
    g_prefix = prefix;
    try {
        EnsureProgramFolder(WindowsFolder());
        EnsureProgramFolder(TempFolder());
        EnsureProgramFolder(ProgramFilesFolder());
    } catch (...) {
        g_prefix.clear();
        throw;
    }
    RegistryLoad(prefix);
    rt::SetPathResolver([](const std::string& programPath) { return ResolvePath(programPath); });
    rt::CurrentFolderHooks hooks;
    hooks.get = [] {
        std::string folder = CurrentFolder();
        if (folder.size() > 3) folder.pop_back();  // CurDir ends in "\" only at a root
        return folder;
    };
    hooks.set = [](const std::string& programPath) { SetCurrentFolder(programPath); };
    rt::SetCurrentFolderHooks(std::move(hooks));
}

std::string MachinePrefix() { return g_prefix; }

bool MachineIsOpen() { return !g_prefix.empty(); }

void MachineClose() {
    rt::ResetFilesState();
    rt::ResetPathResolver();
    rt::ResetCurrentFolderHooks();
    ResetSystemState();
    g_prefix.clear();
}

bool ReplaceHostFile(const std::string& hostPath, const std::string& bytes) {
    std::filesystem::path target(hostPath);
    std::filesystem::path folder = target.parent_path();
    // The temporary file sits in the target's own folder, so the final rename stays within one
    // file system. mkstemp fills in the XXXXXX.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;

    struct stat st;
    mode_t mode;
    if (::stat(hostPath.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put straight back. A new
        // file then gets the bits open would give, e.g. 0644 under mask 022.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The descriptor is closed even when an earlier step failed, and a failed close also counts as
    // failure.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), hostPath.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

std::optional<std::string> ReadHostBytes(const std::string& hostPath) {
    std::error_code ec;
    if (std::filesystem::is_directory(hostPath, ec)) return std::nullopt;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace sys
