/*
 * Keeps the running program's properties in process-wide globals: its name, optional overrides for
 * folder, title and user name, and a cached answer about another instance. Each getter falls back
 * when its override is unset: the folder comes from the machine's App Paths registry entry, the
 * title from the exe name. AppPrevInstance takes a non-blocking exclusive flock on a file under
 * the machine prefix at its first call and caches the answer. ResetAppState releases that lock and
 * clears everything except the exe name.
 */
#include "platform/system/app.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/runtime/text.h"
#include "platform/system/machine.h"
#include "platform/system/regstore.h"

namespace sys {
namespace {

// NetworkUserName gives "" for a name of 255 characters or more.
constexpr std::size_t kLongestUserName = 254;  // a 255-character buffer with its NUL

constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

std::string g_exeName;
std::optional<std::string> g_path;
std::optional<std::string> g_title;
std::string g_helpFile;
std::optional<bool> g_prevInstance;
// -1 means no lock is held, which ReleaseLock relies on.
int g_lockFd = -1;
std::optional<std::string> g_userOverride;

void ReleaseLock() {
    if (g_lockFd >= 0) {
        flock(g_lockFd, LOCK_UN);
        close(g_lockFd);
        g_lockFd = -1;
    }
}

// True when another holder has the lock; false when this instance took it or there is
// no lock to take.
bool LockTakenByOther() {
    const std::string prefix = MachinePrefix();
    if (prefix.empty() || g_exeName.empty()) return false;
    const std::string lockPath = prefix + "/" + g_exeName + ".lock";
    // O_CLOEXEC keeps the descriptor, and the lock it carries, out of programs started by exec.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;  // a lock that cannot be made is no sign of another instance
    int rc;
    do {
        // LOCK_NB makes the call fail at once instead of waiting; it is retried only when a signal
        // interrupted it.
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Only EWOULDBLOCK means someone else holds the lock; any other failure answers false.
        const bool busy = errno == EWOULDBLOCK;
        close(fd);
        return busy;
    }
    // The descriptor stays open so the lock lasts until ReleaseLock.
    g_lockFd = fd;
    return false;
}

std::string HostLoginName() {
    // Tried in order: the session's login name, then $USER, then the password entry of the real
    // user id; empty names are skipped.
    if (const char* login = getlogin(); login && *login) return login;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    return "";
}

std::string RegisteredText(const std::string& key, const std::string& name) {
    const auto v = RegQueryValue(HKEY_LOCAL_MACHINE, key, name);
    if (!v || (v->type != REG_SZ && v->type != REG_EXPAND_SZ)) return "";
    // Registry strings may carry their terminator, so the value is cut at its first NUL.
    return v->data.substr(0, v->data.find('\0'));
}

// The program's folder as the machine's App Paths entry records it; "" when it does not.
std::string RegisteredAppPath() {
    if (g_exeName.empty() || !MachineIsOpen()) return "";
    const std::string key = kAppPathsKey + g_exeName + ".exe";
    std::string folder = RegisteredText(key, "Path");
    if (folder.empty()) {
        // The default value holds the program's full path; e.g. "C:\Prog\app.exe" gives "C:\Prog",
        // and a path without a backslash gives "".
        const std::string exe = RegisteredText(key, "");
        const std::size_t slash = exe.rfind('\\');
        if (slash != std::string::npos) folder = exe.substr(0, slash);
    }
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

}  // namespace

std::string AppExeName() { return g_exeName; }
void SetAppExeName(const std::string& name) { g_exeName = name; }

// Without an override the registry is read again at every call.
std::string AppPath() { return g_path ? *g_path : RegisteredAppPath(); }
void SetAppPath(const std::string& path) { g_path = path; }

std::string AppTitle() { return g_title ? *g_title : g_exeName; }
void SetAppTitle(const std::string& title) { g_title = title; }

std::string AppHelpFile() { return g_helpFile; }
void SetAppHelpFile(const std::string& helpFile) { g_helpFile = helpFile; }

bool AppPrevInstance() {
    // Only the first call takes the lock; later calls repeat its answer even if the other instance
    // has ended.
    if (!g_prevInstance) g_prevInstance = LockTakenByOther();
    return *g_prevInstance;
}

std::string NetworkUserName() {
    // An override is used as it stands; only the host's name is converted from UTF-8.
    const std::string name = g_userOverride ? *g_userOverride : rt::FromUtf8(HostLoginName());
    return name.size() > kLongestUserName ? std::string() : name;
}

void SetNetworkUserName(const std::string& name) { g_userOverride = name; }

void ResetAppState() {
    // The lock is released before the cached answer is cleared, so the next AppPrevInstance tries
    // to take it afresh.
    ReleaseLock();
    g_prevInstance.reset();
    g_path.reset();
    g_title.reset();
    g_helpFile.clear();
    g_userOverride.reset();
}

}  // namespace sys
