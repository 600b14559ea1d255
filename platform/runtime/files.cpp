/*
 * Emulates the run-time's numbered file statements, whole-file reads and writes, Dir, and folder
 * statements on a POSIX host. Program paths with Windows separators and drive letters are joined
 * onto a current folder and turned into host paths. The current folder is g_curDir, or the
 * current-folder hooks when they are set. Host errno values become run-time error numbers. Open
 * files sit in a table indexed by file number, each with its own position and a read-ahead that
 * any write to the same device and inode clears. Whole-file writes and copies go through a
 * temporary sibling that replaces the target by rename only after a full write and fsync.
 */
#include "platform/runtime/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace rt {
namespace {

// Valid file numbers run from 1 to kMaxFileNo; slot 0 of g_files stays unused.
constexpr int kMaxFileNo = 511;      // numbers a caller may pass to FileOpen
// FreeFile hands out only 1 to 255, though FileOpen accepts numbers up to 511.
constexpr int kMaxFreeFileNo = 255;  // numbers FreeFile hands out
// Size of each read-ahead refill, and of the chunks used by copies and by whole-file reads past
// the first size.
constexpr std::size_t kReadAhead = 64 * 1024;
// The largest record number, the top of a 32-bit signed integer. (recordNo - 1) * recordLength
// stays below 2^62 in 64 bits for any int record length.
constexpr std::int64_t kMaxRecordNo = 2147483647;

// One numbered file: its host descriptor, the mode and access it was opened with, and the device
// and inode that identify it among other handles on the same file.
struct OpenFile {
    int fd = -1;
    OpenMode mode = OpenMode::Input;
    bool canRead = false;
    bool canWrite = false;
    // Only Random mode keeps the caller's length; every other mode keeps 1, so record and byte
    // positions coincide.
    std::int64_t recordLength = 1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::int64_t pos = 0;  // 0-based offset of the next byte
    // Bytes read ahead for sequential reading, starting at offset bufferStart.
    std::string buffer;
    // Offset in the file of buffer[0]; the buffer says nothing about offsets outside bufferStart
    // to bufferStart + size.
    std::int64_t bufferStart = 0;
};

// Indexed directly by file number; a null slot means the number is free.
std::array<std::unique_ptr<OpenFile>, kMaxFileNo + 1> g_files;

// A Dir search kept between calls: the names the last Dir(pattern) found and the index of the next
// one to return.
struct DirSearch {
    bool active = false;
    std::vector<std::string> names;
    std::size_t next = 0;
};
DirSearch g_dir;

// The current directory as a program path; empty means the host's working directory.
std::string g_curDir;

// ---- errors -------------------------------------------------------------------------------

bool IsHostDir(const std::string& host) {
    // stat follows symbolic links, so a link to a folder counts as a folder; any stat failure
    // reads as no folder.
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Cuts at the last slash: "a" gives ".", "/a" gives "/", "a/b" gives "a". A trailing slash is not
// stripped, so "a/b/" gives "a/b".
std::string HostParent(const std::string& host) {
    std::size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

// The run-time's number for a failed host call on host path. A missing entry is "file not
// found" when its folder exists, else "path not found".
[[noreturn]] void RaiseErrno(int err, const std::string& host) {
    // Every case raises, so none falls through into the next label.
    switch (err) {
        case ENOENT:
            // Opening "/x/y.txt" raises 53 when "/x" is a folder and 76 when it is not.
            Raise(IsHostDir(HostParent(host)) ? 53 : 76);
        case ENOTDIR:
            Raise(76);
        case EEXIST:
            Raise(58);
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        case EDQUOT:
#endif
            Raise(61);
        case EMFILE:
        case ENFILE:
            Raise(67);
        case EXDEV:
            Raise(74);
        case EBUSY:
        case ETXTBSY:
            Raise(70);
        case EIO:
            Raise(57);
        case ENAMETOOLONG:
            Raise(52);
        default:
            // Every other errno, EACCES and EPERM among them, becomes the path/file access error
            // 75.
            Raise(75);
    }
}

// ---- program paths ------------------------------------------------------------------------

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A drive letter and colon count as absolute even without a separator after them, so "C:name" is
// not joined onto the current folder.
bool IsAbsoluteProgramPath(const std::string& p) {
    if (p.empty()) return false;
    if (IsSeparator(p[0])) return true;
    unsigned char d = static_cast<unsigned char>(p[0]);
    return p.size() >= 2 && p[1] == ':' && ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'));
}

// A drive root ("C:\", "C:") or the root of the host ("/", "\").
bool IsRootProgramPath(const std::string& p) {
    // The drive letter itself is not checked here: any two characters ending in ':' count, and any
    // three with ':' then a separator.
    if (p.size() == 1 && IsSeparator(p[0])) return true;
    if (p.size() == 2 && p[1] == ':') return true;
    return p.size() == 3 && p[1] == ':' && IsSeparator(p[2]);
}

// Joins a relative path onto the current directory, resolving "." and ".." there.
std::string FullProgramPath(const std::string& path) {
    // The path comes back as given when hooks are set, when no current folder was set, or when it
    // is absolute; "." and ".." in it are then left to the host.
    if (GetCurrentFolderHooks() || g_curDir.empty() || IsAbsoluteProgramPath(path)) return path;
    // New parts are joined with the separator the current folder already uses, a backslash if it
    // holds any.
    char sep = g_curDir.find('\\') != std::string::npos ? '\\' : '/';
    std::string out = g_curDir;
    // rootLength is the prefix ".." may never remove: a whole root, three characters for a drive
    // path, one for a path that starts with a separator, else none.
    std::size_t rootLength = IsRootProgramPath(out) ? out.size() : 0;
    if (rootLength == 0 && out.size() > 2 && out[1] == ':') rootLength = 3;
    if (rootLength == 0 && !out.empty() && IsSeparator(out[0])) rootLength = 1;
    std::size_t i = 0;
    // Going up to i == size lets a final pass see the empty part after a trailing separator.
    while (i <= path.size()) {
        std::size_t end = i;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        std::string part = path.substr(i, end - i);
        if (part == "..") {
            std::size_t cut = out.find_last_of("\\/");
            if (out.size() > rootLength)
                out.erase(cut == std::string::npos ? rootLength : std::max(cut, rootLength));
        } else if (!part.empty() && part != ".") {
            if (!out.empty() && !IsSeparator(out.back())) out += sep;
            out += part;
        } else if (part.empty() && end == path.size() && end > 0 && IsSeparator(path[end - 1])) {
            if (!out.empty() && !IsSeparator(out.back())) out += sep;
        }
        i = end + 1;
    }
    return out;
}

// The host path of a program path, after it has been joined onto the current folder.
std::string Host(const std::string& programPath) { return HostPath(FullProgramPath(programPath)); }

// Characters Windows never allows in a path. With allowWild, '*' and '?' may stand in the
// last component.
void CheckPathText(const std::string& path, bool allowWild) {
    // Only the part after the last separator may hold wildcards, and only with allowWild.
    std::size_t lastSep = path.find_last_of("\\/");
    std::size_t nameStart = lastSep == std::string::npos ? 0 : lastSep + 1;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // Control characters below 32 and the characters < > | " raise 52, the bad file name
        // error.
        if (c < 32 || c == '<' || c == '>' || c == '|' || c == '"') Raise(52);
        // A colon is allowed only at index 1, right after a drive letter.
        if (c == ':' && i != 1) Raise(52);
        if ((c == '*' || c == '?') && (!allowWild || i < nameStart)) Raise(52);
    }
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Windows' read-only attribute is a file without any write permission bit on the host.
bool IsReadOnlyMode(mode_t m) { return (m & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// A host dot file reads as hidden; "." and ".." never do.
bool IsHiddenName(std::string_view name) {
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// Trailing slashes are dropped first, so "/a/b/" gives "b".
std::string HostBaseName(const std::string& host) {
    std::string h = host;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    std::size_t slash = h.find_last_of('/');
    return slash == std::string::npos ? h : h.substr(slash + 1);
}

// ---- open files ---------------------------------------------------------------------------

OpenFile& Handle(int fileNo) {
    // Every statement on a numbered file goes through here: a number out of range or not open
    // raises 52.
    if (fileNo < 1 || fileNo > kMaxFileNo || !g_files[fileNo]) Raise(52);
    return *g_files[fileNo];
}

// Scans every slot. Matching by device and inode finds the same file under two spellings or
// through a link.
OpenFile* FindOpen(dev_t dev, ino_t ino) {
    for (auto& f : g_files) {
        if (f && f->dev == dev && f->ino == ino) return f.get();
    }
    return nullptr;
}

// The size is asked of the host each time, so it includes writes made through other handles.
std::int64_t FileSize(const OpenFile& f) {
    struct stat st;
    if (::fstat(f.fd, &st) != 0) Raise(57);
    return st.st_size;
}

// Reads up to count bytes at offset; fewer only at the end of the file.
std::string ReadAt(int fd, std::int64_t offset, std::size_t count) {
    // pread reads at an absolute offset and leaves the descriptor's own offset alone. Positions
    // are kept in OpenFile instead.
    std::string out(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = ::pread(fd, out.data() + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            // An interrupted read is retried; a read of 0 bytes is the end of the file and ends
            // the loop short.
            if (errno == EINTR) continue;
            Raise(57);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

// pwrite may write fewer bytes than asked, so it repeats until all are out. hostForErrors is the
// path RaiseErrno uses to choose between 53 and 76 on ENOENT.
void WriteAll(int fd, std::int64_t offset, std::string_view data, const std::string& hostForErrors) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(errno, hostForErrors);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Writes through one handle; read-ahead of every handle on the same file is dropped.
void WriteAtPos(OpenFile& f, std::int64_t offset, std::string_view data) {
    for (auto& other : g_files) {
        if (other && other->dev == f.dev && other->ino == f.ino) other->buffer.clear();
    }
    WriteAll(f.fd, offset, data, "");
    // The position moves past the written bytes, so consecutive Prints append in order.
    f.pos = offset + static_cast<std::int64_t>(data.size());
}

// Bytes available in the read-ahead from offset on, refilling it when offset lies outside.
std::size_t Fill(OpenFile& f, std::int64_t offset) {
    // end is one past the last buffered byte; an empty buffer has end == bufferStart, so every
    // offset refills it.
    std::int64_t end = f.bufferStart + static_cast<std::int64_t>(f.buffer.size());
    if (offset >= f.bufferStart && offset < end) return static_cast<std::size_t>(end - offset);
    // A refill at or past the end of the file leaves the buffer empty and returns 0, which callers
    // read as the end of the file.
    f.buffer = ReadAt(f.fd, offset, kReadAhead);
    f.bufferStart = offset;
    return f.buffer.size();
}

// A statement used in a mode that does not allow it raises 54, the bad file mode error.
void RequireMode(const OpenFile& f, std::initializer_list<OpenMode> modes) {
    if (std::find(modes.begin(), modes.end(), f.mode) == modes.end()) Raise(54);
}

// The mode allows reading but the access clause does not: 75; RequireWrite does the same for
// writing.
void RequireRead(const OpenFile& f) {
    if (!f.canRead) Raise(75);
}

void RequireWrite(const OpenFile& f) {
    if (!f.canWrite) Raise(75);
}

// Record 0 means the current position; others count from 1, so with a length of 100 record 3
// starts at offset 200.
std::int64_t RecordOffset(const OpenFile& f, std::int64_t recordNo) {
    if (recordNo < 0 || recordNo > kMaxRecordNo) Raise(63);
    if (recordNo == 0) return f.pos;
    return (recordNo - 1) * f.recordLength;
}

// ---- replacing a whole file ---------------------------------------------------------------

// A temporary sibling of a file being replaced, removed on every way out unless kept.
class TempSibling {
public:
    // The temporary file lies in the target's own folder, behind a dot and the target's name cut
    // to 180 characters. The rename into place then stays within one file system. mkostemp
    // replaces the six Xs and creates the file exclusively.
    explicit TempSibling(const std::string& target) {
        std::string base = HostBaseName(target);
        if (base.size() > 180) base.resize(180);
        path_ = HostParent(target) + "/." + base + ".kelto-XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            // errno is saved before anything else can change it, and path_ is cleared so the
            // destructor unlinks nothing it did not create.
            int err = errno;
            path_.clear();
            RaiseErrno(err, target);
        }
    }
    // The temporary file is removed unless Commit cleared path_ after the rename.
    ~TempSibling() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempSibling(const TempSibling&) = delete;
    TempSibling& operator=(const TempSibling&) = delete;

    int fd() const { return fd_; }

    // Makes the written content durable and puts it in place of target.
    void Commit(const std::string& target, mode_t mode) {
        // The permission bits are set before fsync and rename, so the file never appears in place
        // with the temporary file's own mode.
        if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) RaiseErrno(errno, target);
        int rc = ::close(fd_);
        // fd_ is reset before the close result is checked, so the destructor never closes the
        // descriptor a second time.
        fd_ = -1;
        if (rc != 0) RaiseErrno(errno, target);
        // rename replaces the target in one step: a reader sees either the old content or the new,
        // never part of it.
        if (::rename(path_.c_str(), target.c_str()) != 0) RaiseErrno(errno, target);
        path_.clear();
    }

private:
    std::string path_;
    int fd_ = -1;
};

// The umask can only be read by setting it, so it is set to 0 and put back at once; 0666 under a
// mask of 022 gives 0644.
mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The host file that a whole-file write replaces: a symbolic link is followed, so the link
// stays. Raises when the target cannot be replaced the way Windows would refuse it.
std::string ReplaceTarget(const std::string& host, mode_t& mode) {
    // A directory, a read-only file or a file held open under any number is refused before
    // anything is written.
    std::string target = host;
    struct stat st;
    if (::stat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Raise(75);
        if (IsReadOnlyMode(st.st_mode)) Raise(75);
        if (FindOpen(st.st_dev, st.st_ino)) Raise(70);
        char resolved[PATH_MAX];
        // realpath resolves symbolic links, so the rename replaces the link's target and the link
        // itself stays; when it fails the given path is used.
        if (::realpath(host.c_str(), resolved)) target = resolved;
        // The existing permission bits carry over to the replacement.
        mode = st.st_mode & 07777;
    } else {
        // Only a missing file may be created, and only inside an existing folder, else 76.
        if (errno != ENOENT) RaiseErrno(errno, host);
        if (!IsHostDir(HostParent(host))) Raise(76);
        mode = NewFileMode();
    }
    return target;
}

// ---- Dir ----------------------------------------------------------------------------------

struct Match {
    std::string name;  // Windows-1252
    std::string host;  // host path
    bool directory = false;
};

// The entries of a folder that match a pattern and the wanted attributes, sorted the way
// Dir returns them. An unreadable or missing folder gives none.
std::vector<Match> ListMatches(const std::string& pattern, int attributes) {
    // A pattern over kMaxPathLength raises 52. Longer ones would also never match in
    // LikeWindowsPattern.
    if (pattern.size() > kMaxPathLength)
        Raise(52, "The path is longer than " + std::to_string(kMaxPathLength) + " characters");
    CheckPathText(pattern, true);
    std::string full = FullProgramPath(pattern);
    std::size_t lastSep = full.find_last_of("\\/");
    // folder keeps its trailing separator. A pattern without a separator is all name, and an empty
    // name part after one means "*".
    std::string folder = lastSep == std::string::npos ? "" : full.substr(0, lastSep + 1);
    std::string namePattern = lastSep == std::string::npos ? full : full.substr(lastSep + 1);
    if (namePattern.empty()) namePattern = "*";
    if (folder.empty() && full.size() >= 2 && full[1] == ':') {
        // "C:name" names the drive's current folder; only its root is known here.
        folder = full.substr(0, 2) + "\\";
        namePattern = full.substr(2);
    }
    const CurrentFolderHooks* hooks = GetCurrentFolderHooks();
    // With hooks set, a bare name is looked up in the hooks' current folder rather than the host's
    // working directory.
    if (folder.empty() && hooks) {
        folder = hooks->get();
        if (!folder.empty() && !IsSeparator(folder.back())) folder += '\\';
    }
    std::string folderPath = folder;
    if (folderPath.size() > 1 && !IsRootProgramPath(folderPath)) folderPath.pop_back();
    bool root = IsRootProgramPath(folderPath);

    std::string hostFolder;
    try {
        // A folder whose host form raises 76 lists nothing; any other error is passed on.
        hostFolder = folderPath.empty() ? HostPath(".") : HostPath(folderPath);
    } catch (const RtError& e) {
        if (e.number == 76) return {};
        throw;
    }
    if (hostFolder.empty()) hostFolder = ".";
    // The host root lists no "." or ".." entries, as a drive root does not.
    if (hostFolder == "/") root = true;

    std::vector<Match> found;
    DIR* d = ::opendir(hostFolder.c_str());
    if (!d) return {};
    std::string prefix = hostFolder.back() == '/' ? hostFolder : hostFolder + "/";
    // readdir returns entries in no fixed order; the sort below sets the order Dir reports.
    while (dirent* entry = ::readdir(d)) {
        std::string hostName = entry->d_name;
        if (hostName == "." || hostName == "..") continue;
        // A "\" (legal in a host name) would read as a folder in the program's path.
        if (hostName.find('\\') != std::string::npos) continue;
        // The host name is turned into program text before matching, so the pattern is compared
        // against what Dir will return.
        std::string name = FromUtf8(hostName);
        if (!LikeWindowsPattern(name, namePattern)) continue;
        struct stat st;
        // stat follows links; an entry that vanished meanwhile or a broken link is skipped.
        if (::stat((prefix + hostName).c_str(), &st) != 0) continue;
        bool directory = S_ISDIR(st.st_mode);
        // Plain files are always listed; folders only with vbDirectory and dot files only with
        // vbHidden.
        if (directory && !(attributes & vbDirectory)) continue;
        if (IsHiddenName(hostName) && !(attributes & vbHidden)) continue;
        found.push_back({name, prefix + hostName, directory});
    }
    ::closedir(d);

    // Upper-cased names give a case-insensitive order, and exact bytes break ties, so "A.txt"
    // comes before "a.txt".
    std::sort(found.begin(), found.end(), [](const Match& a, const Match& b) {
        std::string ua = UCase(a.name), ub = UCase(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    // A folder other than a root lists itself and its parent first, as Windows does.
    if ((attributes & vbDirectory) && !root) {
        std::vector<Match> dots;
        // The dots are matched against the name pattern too: "*.*" lists both, "x*" neither.
        for (const char* dot : {".", ".."}) {
            if (LikeWindowsPattern(dot, namePattern)) dots.push_back({dot, prefix + dot, true});
        }
        found.insert(found.begin(), dots.begin(), dots.end());
    }
    return found;
}

// ---- Windows wildcards --------------------------------------------------------------------

// Windows turns a file-name pattern into these tokens before matching: '?' becomes a
// question mark that matches nothing at a dot or at the end of the name; '*' before a dot
// becomes a star that stops before the name's last dot; a dot before '*', '?' or the end
// becomes a dot that also matches the end of the name.
enum class Tok { Literal, Star, Qm, DosStar, DosDot };

struct Token {
    Tok kind;
    char c;
};

// A token depends only on its character and the one after it. In "*.txt" the star is a DosStar,
// and in "a." the final dot is a DosDot.
Token TokenAt(std::string_view pattern, std::size_t i) {
    char c = pattern[i];
    char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    bool atEnd = i + 1 == pattern.size();
    if (c == '?') return {Tok::Qm, c};
    if (c == '*') return {next == '.' ? Tok::DosStar : Tok::Star, c};
    if (c == '.' && (atEnd || next == '*' || next == '?')) return {Tok::DosDot, c};
    return {Tok::Literal, c};
}

// The pattern positions (0 to its length) a match can stand at, before one name character.
using PatternStates = std::bitset<kMaxPathLength + 1>;

// Adds the positions reached from those in states without taking a character at name
// position j: past a star (which may take none), past a '?' or a Windows dot at a dot or at
// the end of the name.
void CloseOverEmpty(PatternStates& states, std::string_view pattern, std::string_view name, std::size_t j) {
    // One ascending pass is enough, because an empty step always moves from t to t + 1.
    bool atEnd = j == name.size();
    for (std::size_t t = 0; t < pattern.size(); ++t) {
        if (!states[t]) continue;
        Token tok = TokenAt(pattern, t);
        bool empty = tok.kind == Tok::Star || tok.kind == Tok::DosStar ||
                     (tok.kind == Tok::Qm && (atEnd || name[j] == '.')) || (tok.kind == Tok::DosDot && atEnd);
        if (empty) states[t + 1] = true;  // t + 1 > t: this pass visits it later
    }
}

}  // namespace

// The pattern runs as a set of positions over the name, one character at a time: time grows
// with pattern times name, memory is fixed, and no call nests.
bool LikeWindowsPattern(std::string_view name, std::string_view pattern) {
    // A pattern longer than the fixed state size never matches.
    if (pattern.size() > kMaxPathLength) return false;
    // npos when the name has no dot, so a DosStar then takes every character.
    const std::size_t lastDot = name.rfind('.');
    PatternStates states;
    states[0] = true;
    // For each name character, the positions reachable without a character are added first, then
    // every live position advances by that character into next.
    for (std::size_t j = 0; j < name.size(); ++j) {
        CloseOverEmpty(states, pattern, name, j);
        PatternStates next;
        const char c = name[j];
        for (std::size_t t = 0; t < pattern.size(); ++t) {
            if (!states[t]) continue;
            Token tok = TokenAt(pattern, t);
            switch (tok.kind) {
                case Tok::Literal:
                    if (LowerChar(c) == LowerChar(tok.c)) next[t + 1] = true;
                    break;
                case Tok::Star:
                    // A star stays where it is after taking the character, so it can take more.
                    next[t] = true;
                    break;
                case Tok::DosStar:
                    // Any run that does not take the name's last dot.
                    if (j != lastDot) next[t] = true;
                    break;
                case Tok::Qm:
                    // A '?' takes any one character but a dot.
                    if (c != '.') next[t + 1] = true;
                    break;
                case Tok::DosDot:
                    if (c == '.') next[t + 1] = true;
                    break;
            }
        }
        states = next;
        // With no live position left, no later character can revive one, so the match fails early.
        if (states.none()) return false;
    }
    CloseOverEmpty(states, pattern, name, name.size());
    // "a?" matches "a": the literal takes the character, then the '?' may take nothing at the end,
    // reaching the pattern's end.
    return states[pattern.size()];
}

// ---- numbered files ---------------------------------------------------------------------

int FreeFile() {
    // Hands out the lowest free number from 1 to kMaxFreeFileNo; raises 67 when all of those are
    // taken, whatever 256 to 511 hold.
    for (int i = 1; i <= kMaxFreeFileNo; ++i) {
        if (!g_files[i]) return i;
    }
    Raise(67);
}

void FileOpen(int fileNo, const std::string& path, OpenMode mode, int recordLength, OpenAccess access) {
    // Checks run in order: number range (52), number already open (55), record length (59), empty
    // path (75), then the path's characters.
    if (fileNo < 1 || fileNo > kMaxFileNo) Raise(52);
    if (g_files[fileNo]) Raise(55);
    if (recordLength <= 0) Raise(59);
    if (path.empty()) Raise(75);
    CheckPathText(path, false);
    std::string host = Host(path);

    bool read = false, write = false;
    // Input reads only. Output and Append write, and also read with ReadWrite access. Random and
    // Binary read unless the access is Write and write unless it is Read, so Default gives both.
    switch (mode) {
        case OpenMode::Input:
            read = true;
            break;
        case OpenMode::Output:
        case OpenMode::Append:
            write = true;
            read = access == OpenAccess::ReadWrite;
            break;
        case OpenMode::Random:
        case OpenMode::Binary:
            read = access != OpenAccess::Write;
            write = access != OpenAccess::Read;
            break;
    }

    struct stat st;
    bool exists = ::stat(host.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) Raise(75);
        if (IsReadOnlyMode(st.st_mode) && write) {
            // Without an access clause a read-only file opens for reading only.
            if ((mode == OpenMode::Random || mode == OpenMode::Binary) && access == OpenAccess::Default) {
                write = false;
            } else {
                Raise(75);
            }
        }
        // A file open for sequential output cannot be opened again, and vice versa.
        bool sequentialOut = mode == OpenMode::Output || mode == OpenMode::Append;
        // A second handle on the same file is refused when either side is Output or Append; Input,
        // Random and Binary handles may share a file.
        for (auto& f : g_files) {
            if (f && f->dev == st.st_dev && f->ino == st.st_ino &&
                (sequentialOut || f->mode == OpenMode::Output || f->mode == OpenMode::Append)) {
                Raise(55);
            }
        }
    } else if (errno != ENOENT) {
        RaiseErrno(errno, host);
    } else if (!write) {
        // Only modes that write may create a missing file; a missing file for reading raises 53 or
        // 76.
        RaiseErrno(ENOENT, host);
    }

    // O_CREAT goes only with writing and O_TRUNC only with Output, so Append, Random and Binary
    // keep existing content.
    int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
    if (write) flags |= O_CREAT;
    if (mode == OpenMode::Output) flags |= O_TRUNC;
    // The 0666 for a new file is narrowed by the umask.
    int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0) RaiseErrno(errno, host);

    auto f = std::make_unique<OpenFile>();
    f->fd = fd;
    f->mode = mode;
    f->canRead = read;
    f->canWrite = write;
    f->recordLength = mode == OpenMode::Random ? recordLength : 1;
    struct stat opened;
    // Identity is taken from the opened descriptor, not the earlier stat, which saw nothing when
    // the file was just created.
    if (::fstat(fd, &opened) != 0) {
        ::close(fd);
        Raise(57);
    }
    f->dev = opened.st_dev;
    f->ino = opened.st_ino;
    // Append starts at the size as opened and then moves only with its own writes.
    f->pos = mode == OpenMode::Append ? opened.st_size : 0;
    g_files[fileNo] = std::move(f);
}

// Closing a free number within range does nothing; a number out of range raises 52.
void FileClose(int fileNo) {
    if (fileNo < 1 || fileNo > kMaxFileNo) Raise(52);
    if (!g_files[fileNo]) return;
    ::close(g_files[fileNo]->fd);
    g_files[fileNo].reset();
}

void CloseAll() {
    for (int i = 1; i <= kMaxFileNo; ++i) {
        if (g_files[i]) FileClose(i);
    }
}

bool FileIsOpen(int fileNo) { return fileNo >= 1 && fileNo <= kMaxFileNo && g_files[fileNo] != nullptr; }

int OpenFileCount() {
    int count = 0;
    for (auto& f : g_files) count += f ? 1 : 0;
    return count;
}

std::int64_t Lof(int fileNo) { return FileSize(Handle(fileNo)); }

// A position inside the read-ahead is not at the end, which spares a host call per test; otherwise
// the current size decides.
bool Eof(int fileNo) {
    OpenFile& f = Handle(fileNo);
    if (f.pos >= f.bufferStart && f.pos < f.bufferStart + static_cast<std::int64_t>(f.buffer.size()))
        return false;
    return f.pos >= FileSize(f);
}

std::int64_t Seek(int fileNo) {
    OpenFile& f = Handle(fileNo);
    // Random mode reports the 1-based record the position lies in: offset 250 with length 100
    // gives 3. Other modes report the 1-based byte.
    if (f.mode == OpenMode::Random) return f.pos / f.recordLength + 1;
    return f.pos + 1;
}

void SeekTo(int fileNo, std::int64_t position) {
    OpenFile& f = Handle(fileNo);
    // Positions count from 1, so position 1 is offset 0. Random is capped at kMaxRecordNo, other
    // modes at INT64_MAX / 2.
    if (position <= 0 || position > (f.mode == OpenMode::Random ? kMaxRecordNo : INT64_MAX / 2)) Raise(63);
    f.pos = (position - 1) * f.recordLength;
}

std::string LineInput(int fileNo) {
    std::string line;
    LineInput(fileNo, line);
    return line;
}

// A read at the end raises 62 only when no byte is left at all; a last line without an end comes
// back as read.
void LineInput(int fileNo, std::string& line) {
    OpenFile& f = Handle(fileNo);
    RequireMode(f, {OpenMode::Input, OpenMode::Binary});
    RequireRead(f);
    if (Fill(f, f.pos) == 0) Raise(62);
    line.clear();
    for (;;) {
        std::size_t avail = Fill(f, f.pos);
        if (avail == 0) return;  // the last line has no end
        // start points at f.pos inside the read-ahead, with avail bytes after it.
        const char* start = f.buffer.data() + (f.pos - f.bufferStart);
        // The line's end: the first LF, or a CR before it.
        const char* p = static_cast<const char*>(std::memchr(start, '\n', avail));
        const std::size_t upToLf = p ? static_cast<std::size_t>(p - start) : avail;
        // A CR before the first LF ends the line there, so CR LF, a lone LF and a lone CR each end
        // a line.
        if (const void* cr = std::memchr(start, '\r', upToLf)) p = static_cast<const char*>(cr);
        if (!p) p = start + avail;
        line.append(start, p);
        f.pos += p - start;
        // No line end in this block: all of it joined the line, and the loop refills from the new
        // position.
        if (p == start + avail) continue;
        f.pos += 1;
        // An LF right after a CR, even one in the next block, belongs to the same line end.
        if (*p == '\r' && Fill(f, f.pos) > 0 &&
            f.buffer[static_cast<std::size_t>(f.pos - f.bufferStart)] == '\n') {
            f.pos += 1;
        }
        return;
    }
}

std::string InputBytes(int fileNo, std::size_t count) {
    OpenFile& f = Handle(fileNo);
    RequireMode(f, {OpenMode::Input, OpenMode::Binary});
    RequireRead(f);
    if (count == 0) return {};
    std::string out;
    // Served from the read-ahead when it holds count bytes; otherwise read directly, and a short
    // read raises 62 without moving the position.
    if (Fill(f, f.pos) >= count) {
        out = f.buffer.substr(static_cast<std::size_t>(f.pos - f.bufferStart), count);
    } else {
        out = ReadAt(f.fd, f.pos, count);
        if (out.size() < count) Raise(62);
    }
    f.pos += static_cast<std::int64_t>(count);
    return out;
}

void PrintText(int fileNo, std::string_view text) {
    OpenFile& f = Handle(fileNo);
    // Output and Append always open with writing allowed, so no access check follows.
    RequireMode(f, {OpenMode::Output, OpenMode::Append});
    WriteAtPos(f, f.pos, text);
}

void PrintLine(int fileNo, std::string_view text) {
    std::string line(text);
    // Lines end in CR LF, which LineInput reads back as one line end.
    line += "\r\n";
    PrintText(fileNo, line);
}

std::string GetRecord(int fileNo, std::int64_t recordNo) {
    OpenFile& f = Handle(fileNo);
    RequireMode(f, {OpenMode::Random});
    RequireRead(f);
    std::int64_t offset = RecordOffset(f, recordNo);
    // A record past the end of the file reads as zero bytes, padded out to the full record length.
    std::string out = ReadAt(f.fd, offset, static_cast<std::size_t>(f.recordLength));
    out.resize(static_cast<std::size_t>(f.recordLength), '\0');
    // The position moves to the next record, so repeated reads of record 0 go through the records
    // in order.
    f.pos = offset + f.recordLength;
    return out;
}

void PutRecord(int fileNo, std::int64_t recordNo, std::string_view data) {
    OpenFile& f = Handle(fileNo);
    RequireMode(f, {OpenMode::Random});
    RequireWrite(f);
    // Data longer than a record raises 59; shorter data is padded with zero bytes.
    if (static_cast<std::int64_t>(data.size()) > f.recordLength) Raise(59);
    std::int64_t offset = RecordOffset(f, recordNo);
    std::string record(data);
    record.resize(static_cast<std::size_t>(f.recordLength), '\0');
    // Writing past the end leaves a gap that the host reads back as zero bytes.
    WriteAtPos(f, offset, record);
}

std::string GetBytes(int fileNo, std::int64_t position, std::size_t count) {
    OpenFile& f = Handle(fileNo);
    RequireMode(f, {OpenMode::Binary});
    RequireRead(f);
    // Positions count from 1 and 0 means the current one. Bytes past the end come back as zero
    // bytes and still move the position by count.
    if (position < 0) Raise(63);
    std::int64_t offset = position == 0 ? f.pos : position - 1;
    std::string out = ReadAt(f.fd, offset, count);
    out.resize(count, '\0');
    f.pos = offset + static_cast<std::int64_t>(count);
    return out;
}

void PutBytes(int fileNo, std::int64_t position, std::string_view data) {
    OpenFile& f = Handle(fileNo);
    RequireMode(f, {OpenMode::Binary});
    RequireWrite(f);
    if (position < 0) Raise(63);
    // Numbered as in GetBytes: position 0 writes at the current position.
    WriteAtPos(f, position == 0 ? f.pos : position - 1, data);
}

// ---- whole files ----------------------------------------------------------------------

std::string ReadAllBytes(const std::string& path) {
    // Independent of the numbered files: it opens its own descriptor and closes it on every way
    // out.
    if (path.empty()) Raise(75);
    CheckPathText(path, false);
    std::string host = Host(path);
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseErrno(errno, host);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        Raise(75);
    }
    std::string out;
    try {
        // The size fstat gave is read first.
        out = ReadAt(fd, 0, static_cast<std::size_t>(st.st_size));
        // A file that grew meanwhile is read to its end.
        for (;;) {
            std::string more = ReadAt(fd, static_cast<std::int64_t>(out.size()), kReadAhead);
            if (more.empty()) break;
            out += more;
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return out;
}

// The target is never written in place: the data goes into a temporary sibling that rename then
// puts in place of the resolved target. A failure leaves the old file whole, and the temporary is
// removed.
void WriteAllBytes(const std::string& path, std::string_view data) {
    if (path.empty()) Raise(75);
    CheckPathText(path, false);
    mode_t mode = 0;
    // mode comes back as the old file's permission bits or, for a new file, 0666 under the umask.
    std::string target = ReplaceTarget(Host(path), mode);
    TempSibling temp(target);
    WriteAll(temp.fd(), 0, data, target);
    temp.Commit(target, mode);
}

// ---- file-system statements -------------------------------------------------------------

void Kill(const std::string& path) {
    if (path.empty()) Raise(52);
    std::vector<std::string> hosts;
    std::size_t lastSep = path.find_last_of("\\/");
    std::string name = lastSep == std::string::npos ? path : path.substr(lastSep + 1);
    // Only the name part decides whether wildcards apply; wildcards in folders are refused by
    // CheckPathText inside ListMatches.
    if (HasWildcard(name)) {
        // With vbNormal only plain files are listed, so folders and dot files are never deleted by
        // a wildcard.
        for (const Match& m : ListMatches(path, vbNormal)) hosts.push_back(m.host);
        if (hosts.empty()) {
            // No match: the folder may be missing too.
            std::string folder = lastSep == std::string::npos ? "" : path.substr(0, lastSep + 1);
            // The folder loses its trailing separator unless it is a root.
            if (!folder.empty() && !IsRootProgramPath(folder) && folder.size() > 1) folder.pop_back();
            if (!folder.empty()) {
                std::string hostFolder;
                try {
                    hostFolder = Host(folder);
                } catch (const RtError&) {
                    Raise(76);
                }
                if (!IsHostDir(hostFolder)) Raise(76);
            }
            // The folder exists, or none was given, but nothing matched: 53.
            Raise(53);
        }
    } else {
        CheckPathText(path, false);
        std::string host = Host(path);
        struct stat st;
        if (::stat(host.c_str(), &st) != 0) RaiseErrno(errno, host);
        // A folder named without wildcards raises 53, since only files are deleted.
        if (S_ISDIR(st.st_mode)) Raise(53);
        hosts.push_back(host);
    }
    // Each file is checked again just before it is deleted. An error stops the loop and leaves
    // earlier matches deleted.
    for (const std::string& host : hosts) {
        struct stat st;
        if (::stat(host.c_str(), &st) != 0) RaiseErrno(errno, host);
        // A file open under any number raises 55, a read-only one 75.
        if (FindOpen(st.st_dev, st.st_ino)) Raise(55);
        if (IsReadOnlyMode(st.st_mode)) Raise(75);
        if (::unlink(host.c_str()) != 0) RaiseErrno(errno, host);
    }
}

void MkDir(const std::string& path) {
    if (path.empty()) Raise(76);
    CheckPathText(path, false);
    std::string host = Host(path);
    // The 0777 is narrowed by the umask.
    if (::mkdir(host.c_str(), 0777) != 0) {
        // An existing entry raises 75 and a missing parent 76, in place of what RaiseErrno would
        // give.
        if (errno == EEXIST) Raise(75);
        if (errno == ENOENT) Raise(76);
        RaiseErrno(errno, host);
    }
}

void RmDir(const std::string& path) {
    if (path.empty()) Raise(76);
    CheckPathText(path, false);
    std::string host = Host(path);
    if (::rmdir(host.c_str()) != 0) {
        // A missing folder, or a file named as one, raises 76; a folder that is not empty falls
        // through to RaiseErrno and gives 75.
        if (errno == ENOENT || errno == ENOTDIR) Raise(76);
        RaiseErrno(errno, host);
    }
}

// Copying a file onto itself, by device and inode, raises 70. The copy gets the source's
// permission bits, not the old target's.
void FileCopy(const std::string& source, const std::string& target) {
    if (source.empty() || target.empty()) Raise(52);
    CheckPathText(source, false);
    CheckPathText(target, false);
    std::string from = Host(source);
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) RaiseErrno(errno, from);
    // On any failure the source descriptor is closed and the temporary is removed before the error
    // passes on.
    try {
        struct stat st;
        if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) Raise(75);
        std::string to = Host(target);
        struct stat tst;
        if (::stat(to.c_str(), &tst) == 0 && tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) Raise(70);
        mode_t ignored = 0;
        // ReplaceTarget still refuses a folder, a read-only target or one held open; its mode is
        // not used, as the source's is.
        std::string finalTarget = ReplaceTarget(to, ignored);
        // The copy is made beside the target and takes its place only when complete.
        TempSibling temp(finalTarget);
        std::int64_t offset = 0;
        for (;;) {
            std::string chunk = ReadAt(in, offset, kReadAhead);
            if (chunk.empty()) break;
            WriteAll(temp.fd(), offset, chunk, finalTarget);
            offset += static_cast<std::int64_t>(chunk.size());
        }
        temp.Commit(finalTarget, st.st_mode & 07777);
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

void Name(const std::string& oldPath, const std::string& newPath) {
    if (oldPath.empty() || newPath.empty()) Raise(52);
    CheckPathText(oldPath, false);
    CheckPathText(newPath, false);
    std::string from = Host(oldPath);
    std::string to = Host(newPath);
    struct stat st;
    // lstat renames a symbolic link itself, not its target. An existing entry at the new name, of
    // any kind, raises 58, and a missing target folder 76.
    if (::lstat(from.c_str(), &st) != 0) RaiseErrno(errno, from);
    // A file open under any number cannot be renamed: 55.
    if (FindOpen(st.st_dev, st.st_ino)) Raise(55);
    struct stat tst;
    if (::lstat(to.c_str(), &tst) == 0) Raise(58);
    if (!IsHostDir(HostParent(to))) Raise(76);
    if (::rename(from.c_str(), to.c_str()) != 0) RaiseErrno(errno, to);
}

std::int64_t FileLen(const std::string& path) {
    if (path.empty()) Raise(53);
    CheckPathText(path, false);
    std::string host = Host(path);
    struct stat st;
    // A missing file raises 53, or 76 when its folder is missing too.
    if (::stat(host.c_str(), &st) != 0) RaiseErrno(errno, host);
    return st.st_size;
}

int GetAttr(const std::string& path) {
    if (path.empty()) Raise(53);
    CheckPathText(path, false);
    std::string host = Host(path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) RaiseErrno(errno, host);
    // Derived from the host: the folder bit from the file type, read-only from absent write bits,
    // hidden from a leading dot in the name.
    int attributes = vbNormal;
    if (S_ISDIR(st.st_mode)) attributes |= vbDirectory;
    if (IsReadOnlyMode(st.st_mode)) attributes |= vbReadOnly;
    if (IsHiddenName(HostBaseName(host))) attributes |= vbHidden;
    return attributes;
}

void SetAttr(const std::string& path, int attributes) {
    // vbDirectory and vbVolume cannot be set and raise 5, checked before the path.
    if (attributes & (vbDirectory | vbVolume)) Raise(5);
    if (path.empty()) Raise(53);
    CheckPathText(path, false);
    std::string host = Host(path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) RaiseErrno(errno, host);
    if (FindOpen(st.st_dev, st.st_ino)) Raise(55);
    // Only the read-only bit has a host form; hidden, system and archive are not kept.
    mode_t mode = st.st_mode & 07777;
    if (attributes & vbReadOnly) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (IsReadOnlyMode(mode)) {
        // Clearing read-only restores the owner's write bit and whatever group and other write
        // bits the umask allows; a file already writable is left as it is.
        mode |= S_IWUSR | (NewFileMode() & (S_IWGRP | S_IWOTH));
    }
    if (::chmod(host.c_str(), mode) != 0) RaiseErrno(errno, host);
}

std::string Dir(const std::string& pattern, int attributes) {
    // A new pattern always restarts the search. When listing raises, no search stays active, since
    // active is set only after it succeeds.
    g_dir = DirSearch{};
    std::vector<Match> matches = ListMatches(pattern, attributes);
    g_dir.active = true;
    for (Match& m : matches) g_dir.names.push_back(std::move(m.name));
    // Returns the first match, or, when nothing matched, an empty string that also ends the
    // search.
    return Dir();
}

std::string Dir() {
    // Without an active search, including after one has returned its final empty string, Dir()
    // raises 5.
    if (!g_dir.active) Raise(5);
    if (g_dir.next >= g_dir.names.size()) {
        // The search is over; a further Dir() without a pattern is an error.
        g_dir = DirSearch{};
        return "";
    }
    return g_dir.names[g_dir.next++];
}

// Hooks come first, then the folder set by ChDir, then the host's working directory as program
// text, or "" when getcwd fails.
std::string CurDir() {
    if (const CurrentFolderHooks* hooks = GetCurrentFolderHooks()) {
        // Without the trailing separator, except at a root.
        std::string folder = hooks->get();
        while (folder.size() > 1 && IsSeparator(folder.back()) && !IsRootProgramPath(folder))
            folder.pop_back();
        return folder;
    }
    if (!g_curDir.empty()) return g_curDir;
    std::string buf(PATH_MAX, '\0');
    if (!::getcwd(buf.data(), buf.size())) return "";
    buf.resize(std::strlen(buf.c_str()));
    return FromUtf8(buf);
}

void ChDir(const std::string& path) {
    if (path.empty()) Raise(76);
    CheckPathText(path, false);
    // With hooks the path is handed to them without a host check. Otherwise it must name an
    // existing host folder, else 76, and is kept without a trailing separator.
    if (const CurrentFolderHooks* hooks = GetCurrentFolderHooks()) {
        hooks->set(path);
        return;
    }
    std::string full = FullProgramPath(path);
    if (!IsHostDir(HostPath(full))) Raise(76);
    while (full.size() > 1 && IsSeparator(full.back()) && !IsRootProgramPath(full)) full.pop_back();
    g_curDir = full;
}

// Closes every numbered file and forgets the Dir search and the current folder, so paths resolve
// against the host's working directory again.
void ResetFilesState() {
    CloseAll();
    g_dir = DirSearch{};
    g_curDir.clear();
}

}  // namespace rt
