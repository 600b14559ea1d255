#include "platform/system/regstore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/system/machine.h"

namespace sys {
namespace {

struct Key {
    std::string name;
    std::vector<RegValue> values;               // in the order they were first set
    std::vector<std::unique_ptr<Key>> subkeys;  // in the order they were made
};

// What a hive's file was when it was last read or written: a change by another program shows
// in the file's identity, size or time, or in the hive's generation in the lock file.
struct FileStamp {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // ns
    std::uint64_t generation = 0;
    bool operator==(const FileStamp&) const = default;
};

struct Hive {
    const char* rootName;  // as REGEDIT4 names it
    const char* fileName;  // in the prefix
    int slot;              // of its generation in the lock file
    Key root;              // as the file was at `stamp`
    FileStamp stamp;
    bool loaded = false;
    bool locked = false;  // its file exists but cannot be read: never written over
};

Hive g_machine{"HKEY_LOCAL_MACHINE", "HKLM.reg", 0, {}, {}, false, false};
Hive g_user{"HKEY_CURRENT_USER", "HKCU.reg", 1, {}, {}, false, false};
std::string g_prefix;  // where the hives are written through; "" keeps them in memory only

// Every program of the machine shares the hive files: a change takes this file's lock, reads
// the hive again when another program changed it, and writes it whole. The file holds one
// generation number per hive, counted up after every write.
constexpr const char* kLockFile = "registry.lock";

// Windows nests keys at most this deep; a deeper key cannot be made or read from a file.
constexpr std::size_t kMaxKeyDepth = 512;
// Nor can a key name be longer (it bounds the size of a written hive).
constexpr std::size_t kMaxKeyName = 255;

constexpr std::string_view kClassesRoot = "HKEY_CLASSES_ROOT";
constexpr std::string_view kClassesPath = "Software\\Classes";

// ---- keys ----------------------------------------------------------------------------------

// Names that a REGEDIT4 file can hold: no line breaks or NULs (and no "\" in a key name).
bool StorableName(std::string_view name) {
    return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Splits a "\"-separated key path; empty parts (doubled or trailing "\") are dropped.
std::vector<std::string> SplitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Key* FindSubkey(Key& key, std::string_view name) {
    for (auto& sub : key.subkeys) {
        if (rt::EqualNoCase(sub->name, name)) return sub.get();
    }
    return nullptr;
}

// The hive of a root handle and the path inside it (HKEY_CLASSES_ROOT lies in the machine
// hive under Software\Classes); nullptr for an unknown root.
Hive* HiveOf(HKEY root, std::vector<std::string>& path, std::string_view subKey) {
    path.clear();
    Hive* hive = nullptr;
    switch (root) {
        case HKEY_LOCAL_MACHINE:
            hive = &g_machine;
            break;
        case HKEY_CURRENT_USER:
            hive = &g_user;
            break;
        case HKEY_CLASSES_ROOT:
            hive = &g_machine;
            path = SplitKeyPath(kClassesPath);
            break;
        default:
            return nullptr;
    }
    for (auto& part : SplitKeyPath(subKey)) path.push_back(std::move(part));
    return hive;
}

Key* OpenKey(Key& from, const std::vector<std::string>& path) {
    Key* key = &from;
    for (const auto& name : path) {
        key = FindSubkey(*key, name);
        if (!key) return nullptr;
    }
    return key;
}

// Opens the key, making every missing level; nullptr when a name cannot be stored or the key
// would lie deeper than keys nest.
Key* CreatePath(Key& from, const std::vector<std::string>& path, bool& made) {
    made = false;
    if (path.size() > kMaxKeyDepth) return nullptr;
    Key* key = &from;
    for (const auto& name : path) {
        Key* sub = FindSubkey(*key, name);
        if (!sub) {
            if (!StorableName(name) || name.size() > kMaxKeyName) return nullptr;
            key->subkeys.push_back(std::make_unique<Key>());
            sub = key->subkeys.back().get();
            sub->name = name;
            made = true;
        }
        key = sub;
    }
    return key;
}

bool DeletePath(Key& from, const std::vector<std::string>& path) {
    if (path.empty()) return false;  // a hive itself stays
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Key* parent = OpenKey(from, parentPath);
    if (!parent) return false;
    for (auto it = parent->subkeys.begin(); it != parent->subkeys.end(); ++it) {
        if (rt::EqualNoCase((*it)->name, path.back())) {
            parent->subkeys.erase(it);
            return true;
        }
    }
    return false;
}

RegValue* FindValue(Key& key, std::string_view name) {
    for (auto& value : key.values) {
        if (rt::EqualNoCase(value.name, name)) return &value;
    }
    return nullptr;
}

// Sets a value; a value that exists keeps its place and the letter case of its name.
void PutValue(Key& key, const std::string& name, std::uint32_t type, const std::string& data) {
    if (RegValue* value = FindValue(key, name)) {
        value->type = type;
        value->data = data;
        return;
    }
    key.values.push_back(RegValue{name, type, data});
}

bool RemoveValue(Key& key, std::string_view name) {
    for (auto it = key.values.begin(); it != key.values.end(); ++it) {
        if (rt::EqualNoCase(it->name, name)) {
            key.values.erase(it);
            return true;
        }
    }
    return false;
}

// ---- REGEDIT4 out --------------------------------------------------------------------------

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// A REG_SZ that reads back the same from "text": one terminating NUL and no line break.
bool PlainText(const std::string& data) {
    if (data.empty() || data.back() != '\0') return false;
    std::string_view text(data.data(), data.size() - 1);
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void AppendHexBytes(std::string& out, std::size_t lineStart, const std::string& data) {
    static const char* digits = "0123456789abcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
        auto byte = static_cast<unsigned char>(data[i]);
        out += digits[byte >> 4];
        out += digits[byte & 15];
        if (i + 1 == data.size()) break;
        out += ',';
        // Long lists go on over several lines, as regedit writes them.
        if (out.size() - lineStart > 76) {
            out += "\\\r\n  ";
            lineStart = out.size() - 2;
        }
    }
}

void AppendValue(std::string& out, const RegValue& value) {
    std::size_t lineStart = out.size();
    out += value.name.empty() ? std::string("@") : Quoted(value.name);
    out += '=';
    if (value.type == REG_SZ && PlainText(value.data)) {
        out += Quoted(std::string_view(value.data.data(), value.data.size() - 1));
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value.data[i]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", static_cast<unsigned>(number));
        out += text;
    } else {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            char text[24];
            std::snprintf(text, sizeof text, "hex(%x):", static_cast<unsigned>(value.type));
            out += text;
        }
        AppendHexBytes(out, lineStart, value.data);
    }
    out += "\r\n";
}

void AppendSection(std::string& out, const Key& key, const std::string& fullName) {
    out += "[" + fullName + "]\r\n";
    for (const auto& value : key.values) AppendValue(out, value);
    out += "\r\n";
}

// The tree below key as REGEDIT4, each key before its subkeys; the top key gets its own section
// only when it holds values (a hive's root always exists). Walks with a stack of its own.
std::string ExportTree(const Key& top, const std::string& topName) {
    std::string out = "REGEDIT4\r\n\r\n";
    if (!top.values.empty()) AppendSection(out, top, topName);
    struct Level {
        const Key* key;
        std::size_t next;        // index of the subkey to write next
        std::size_t nameLength;  // of the key's full name
    };
    std::string fullName = topName;
    std::vector<Level> stack{{&top, 0, fullName.size()}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.key->subkeys.size()) {
            stack.pop_back();
            continue;
        }
        const Key& sub = *level.key->subkeys[level.next++];
        fullName.resize(level.nameLength);
        fullName += '\\';
        fullName += sub.name;
        AppendSection(out, sub, fullName);
        stack.push_back({&sub, 0, fullName.size()});
    }
    return out;
}

// A copy of a whole tree, made with a stack of its own.
Key CopyTree(const Key& from) {
    Key copy;
    copy.name = from.name;
    copy.values = from.values;
    std::vector<std::pair<const Key*, Key*>> pending{{&from, &copy}};
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        target->subkeys.reserve(source->subkeys.size());
        for (const auto& sub : source->subkeys) {
            target->subkeys.push_back(std::make_unique<Key>());
            Key& made = *target->subkeys.back();
            made.name = sub->name;
            made.values = sub->values;
            pending.emplace_back(sub.get(), &made);
        }
    }
    return copy;
}

std::string HiveText(const Hive& hive) { return ExportTree(hive.root, hive.rootName); }

// ---- REGEDIT4 in ---------------------------------------------------------------------------

using rt::TrimLeftBlanks;
using rt::TrimRightBlanks;

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// Reads a quoted text at the start of s (which begins with '"'), undoing \\ and \"; other
// backslashes stand for themselves. s is left after the closing quote. False when unclosed.
bool ReadQuoted(std::string_view& s, std::string& text) {
    text.clear();
    std::size_t i = 1;
    while (i < s.size()) {
        char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            text += s[i + 1];
            i += 2;
            continue;
        }
        text += c;
        ++i;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHexNumber(std::string_view s, std::uint32_t& number) {
    if (s.empty() || s.size() > 8) return false;
    number = 0;
    for (char c : s) {
        int digit = HexDigit(c);
        if (digit < 0) return false;
        number = (number << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

// "01,02,ff" (blanks allowed around the bytes, a final comma allowed) into bytes.
bool ReadHexBytes(std::string_view s, std::string& bytes) {
    bytes.clear();
    s = TrimRightBlanks(TrimLeftBlanks(s));
    if (s.empty()) return true;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(',', start);
        if (end == std::string_view::npos) end = s.size();
        std::string_view item = TrimRightBlanks(TrimLeftBlanks(s.substr(start, end - start)));
        if (item.empty()) return end == s.size() && end == start && start > 0;  // only a final comma
        std::uint32_t byte = 0;
        if (item.size() > 2 || !ReadHexNumber(item, byte)) return false;
        bytes += static_cast<char>(byte);
        if (end == s.size()) break;
        start = end + 1;
    }
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view head) {
    return s.size() >= head.size() && rt::EqualNoCase(s.substr(0, head.size()), head);
}

struct ValueLine {
    std::string name;
    bool remove = false;
    std::uint32_t type = REG_NONE;
    std::string data;
};

bool ParseValueLine(std::string_view line, ValueLine& out) {
    if (line.empty()) return false;
    if (line.front() == '@') {
        out.name.clear();
        line.remove_prefix(1);
    } else if (line.front() == '"') {
        if (!ReadQuoted(line, out.name)) return false;
    } else {
        return false;
    }
    line = TrimLeftBlanks(line);
    if (line.empty() || line.front() != '=') return false;
    line = TrimRightBlanks(TrimLeftBlanks(line.substr(1)));
    if (line == "-") {
        out.remove = true;
        return true;
    }
    if (!line.empty() && line.front() == '"') {
        if (!ReadQuoted(line, out.data) || !TrimLeftBlanks(line).empty()) return false;
        out.type = REG_SZ;
        out.data += '\0';
        return true;
    }
    if (StartsWithNoCase(line, "dword:")) {
        std::uint32_t number = 0;
        if (!ReadHexNumber(TrimLeftBlanks(line.substr(6)), number)) return false;
        out.type = REG_DWORD;
        out.data.clear();
        for (int i = 0; i < 4; ++i) out.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (StartsWithNoCase(line, "hex:")) {
        out.type = REG_BINARY;
        return ReadHexBytes(line.substr(4), out.data);
    }
    if (StartsWithNoCase(line, "hex(")) {
        std::size_t close = line.find(')');
        if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ':')
            return false;
        if (!ReadHexNumber(line.substr(4, close - 4), out.type)) return false;
        return ReadHexBytes(line.substr(close + 2), out.data);
    }
    return false;
}

// The hive and the path inside it of a full key name such as HKEY_CURRENT_USER\Software\X.
Hive* HiveOfName(std::string_view fullName, std::vector<std::string>& path) {
    std::size_t slash = fullName.find('\\');
    std::string_view rootName = fullName.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : fullName.substr(slash + 1);
    HKEY root = 0;
    if (rt::EqualNoCase(rootName, g_machine.rootName)) {
        root = HKEY_LOCAL_MACHINE;
    } else if (rt::EqualNoCase(rootName, g_user.rootName)) {
        root = HKEY_CURRENT_USER;
    } else if (rt::EqualNoCase(rootName, kClassesRoot)) {
        root = HKEY_CLASSES_ROOT;
    } else {
        return nullptr;
    }
    return HiveOf(root, path, rest);
}

// The trees a REGEDIT4 text is applied to, one per hive (nullptr: sections of that hive are
// not taken), and what applying it did.
struct ImportTarget {
    Key* machine = nullptr;
    Key* user = nullptr;
    bool changedMachine = false;
    bool changedUser = false;
    int badLines = 0;

    Key* TreeOf(const Hive* hive) const { return hive == &g_machine ? machine : user; }
};

void NoteChange(ImportTarget& result, const Hive* hive) {
    if (hive == &g_machine) result.changedMachine = true;
    if (hive == &g_user) result.changedUser = true;
}

// Applies the sections and values of a REGEDIT4 text (its first line already checked). Lines
// that cannot be read are counted and skipped; values under an unknown, refused or unreadable
// section are skipped with it.
void ApplyRegText(const std::vector<std::string_view>& lines, std::size_t first, ImportTarget& result) {
    Hive* hive = nullptr;
    Key* key = nullptr;
    for (std::size_t i = first; i < lines.size(); ++i) {
        std::string_view line = TrimLeftBlanks(lines[i]);
        if (TrimRightBlanks(line).empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            std::string_view header = TrimRightBlanks(line);
            hive = nullptr;
            key = nullptr;
            if (header.back() != ']') {
                ++result.badLines;
                continue;
            }
            header = header.substr(1, header.size() - 2);
            bool remove = !header.empty() && header.front() == '-';
            if (remove) header.remove_prefix(1);
            std::vector<std::string> path;
            Hive* target = HiveOfName(header, path);
            Key* tree = target ? result.TreeOf(target) : nullptr;
            if (!tree) {
                ++result.badLines;
                continue;
            }
            if (remove) {
                if (DeletePath(*tree, path)) NoteChange(result, target);
                continue;
            }
            bool made = false;
            key = CreatePath(*tree, path, made);
            if (!key) {
                ++result.badLines;
                continue;
            }
            hive = target;
            if (made) NoteChange(result, hive);
            continue;
        }
        // A value line; a trailing "\" carries it on to the next line.
        std::string joined(TrimRightBlanks(line));
        while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size()) {
            joined.pop_back();
            joined += TrimRightBlanks(TrimLeftBlanks(lines[++i]));
        }
        ValueLine value;
        if (!ParseValueLine(joined, value) || !StorableName(value.name)) {
            ++result.badLines;
            continue;
        }
        if (!key) continue;  // under a section that was not taken
        if (value.remove) {
            if (RemoveValue(*key, value.name)) NoteChange(result, hive);
        } else {
            PutValue(*key, value.name, value.type, value.data);
            NoteChange(result, hive);
        }
    }
}

// Index of the line after the "REGEDIT4" line, or lines.size() + 1 when the text is not one.
std::size_t AfterHeader(const std::vector<std::string_view>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = TrimRightBlanks(TrimLeftBlanks(lines[i]));
        if (line.empty()) continue;
        return rt::EqualNoCase(line, "REGEDIT4") ? i + 1 : lines.size() + 1;
    }
    return lines.size() + 1;
}

std::string_view WithoutBom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// ---- the files shared by every program -------------------------------------------------------

std::string HivePath(const Hive& hive) { return g_prefix + "/" + hive.fileName; }
std::string LockPath() { return g_prefix + "/" + kLockFile; }

std::uint64_t ReadGeneration(int fd, const Hive& hive) {
    std::uint64_t generation = 0;
    off_t at = static_cast<off_t>(hive.slot * sizeof generation);
    if (::pread(fd, &generation, sizeof generation, at) != static_cast<ssize_t>(sizeof generation)) return 0;
    return generation;
}

// The generation of a hive as the lock file holds it now (0 when it cannot be read).
std::uint64_t CurrentGeneration(const Hive& hive) {
    int fd = ::open(LockPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::uint64_t generation = ReadGeneration(fd, hive);
    ::close(fd);
    return generation;
}

FileStamp StampOf(const struct stat& st, std::uint64_t generation) {
    FileStamp stamp;
    stamp.present = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.generation = generation;
    return stamp;
}

// The lock every change of the hive files takes, held while the object lives.
class RegistryLock {
public:
    RegistryLock() {
        fd_ = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~RegistryLock() {
        if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

    bool held() const { return fd_ >= 0; }

    // Counts the hive's generation up after its file was written; the new number.
    std::uint64_t NextGeneration(const Hive& hive) {
        std::uint64_t generation = ReadGeneration(fd_, hive) + 1;
        off_t at = static_cast<off_t>(hive.slot * sizeof generation);
        if (::pwrite(fd_, &generation, sizeof generation, at) != static_cast<ssize_t>(sizeof generation))
            return 0;
        return generation;
    }

private:
    int fd_ = -1;
};

// Parses a hive's file text into a tree: what can be read is kept; a file with lines that
// could not be read (or sections of another hive) is first copied beside itself (<file>.bad),
// since the next write leaves them out.
Key ReadHiveText(const Hive& hive, const std::string& text) {
    Key tree;
    auto lines = SplitLines(WithoutBom(text));
    std::size_t first = AfterHeader(lines);
    bool headerOk = first <= lines.size();
    ImportTarget target;
    (&hive == &g_machine ? target.machine : target.user) = &tree;
    ApplyRegText(lines, headerOk ? first : 0, target);
    if (!headerOk || target.badLines > 0) ReplaceHostFile(HivePath(hive) + ".bad", text);
    return tree;
}

// Brings a hive up to its file as it is now, reading it again when another program (or
// anything else) changed it since. A missing file is an empty hive; a file that exists but
// cannot be read keeps the hive as last read and locks it against writing.
void SyncHive(Hive& hive) {
    if (g_prefix.empty()) return;
    std::uint64_t generation = CurrentGeneration(hive);
    int fd = ::open(HivePath(hive).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            if (hive.stamp.present || !hive.loaded) hive.root = Key{};
            hive.stamp = FileStamp{};
            hive.stamp.generation = generation;
            hive.locked = false;
        } else {
            hive.locked = true;
        }
        hive.loaded = true;
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        hive.locked = true;
        return;
    }
    FileStamp stamp = StampOf(st, generation);
    if (hive.loaded && !hive.locked && stamp == hive.stamp) {
        ::close(fd);
        return;
    }
    std::string text;
    char buffer[65536];
    bool readOk = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readOk = false;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!readOk) {
        hive.locked = true;
        return;
    }
    hive.root = ReadHiveText(hive, text);
    hive.stamp = stamp;
    hive.loaded = true;
    hive.locked = false;
}

// The working copies of the hives one change edits: a hive is copied when the change first
// needs it, and its copy becomes the hive only once its file is written.
struct Change {
    Key machine;
    Key user;
    bool haveMachine = false;
    bool haveUser = false;

    Key& TreeOf(Hive& hive) {
        bool& have = &hive == &g_machine ? haveMachine : haveUser;
        Key& tree = &hive == &g_machine ? machine : user;
        if (!have) {
            tree = CopyTree(hive.root);
            have = true;
        }
        return tree;
    }
};

// Writes a hive's new tree and makes it the hive; a hive left as it was when anything fails.
bool CommitHive(Hive& hive, Key&& tree, RegistryLock* lock) {
    if (!g_prefix.empty()) {
        if (!lock || !lock->held() || hive.locked) return false;
        std::string path = HivePath(hive);
        if (!ReplaceHostFile(path, ExportTree(tree, hive.rootName))) return false;
        std::uint64_t generation = lock->NextGeneration(hive);
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            hive.stamp = StampOf(st, generation);
        } else {
            hive.stamp = FileStamp{};  // read again at the next use
            hive.loaded = false;
        }
    }
    hive.root = std::move(tree);
    return true;
}

// What an edit of one hive did.
enum class Edit { Refused, Unchanged, Changed };

// Applies one edit to a hive as its file is now, under the lock, and writes it.
bool ChangeHive(Hive& hive, const std::function<Edit(Key&)>& edit) {
    std::optional<RegistryLock> lock;
    if (!g_prefix.empty()) {
        lock.emplace();
        if (!lock->held()) return false;
    }
    SyncHive(hive);
    Change change;
    switch (edit(change.TreeOf(hive))) {
        case Edit::Refused:
            return false;
        case Edit::Unchanged:
            return true;
        case Edit::Changed:
            break;
    }
    return CommitHive(hive, std::move(&hive == &g_machine ? change.machine : change.user),
                      lock ? &*lock : nullptr);
}

// Makes a hive's file when it is missing, so that a new machine has both; taken under the lock
// so that programs starting together on a new machine make it once.
void EnsureHiveFile(Hive& hive) {
    RegistryLock lock;
    SyncHive(hive);
    if (hive.locked || hive.stamp.present) return;
    CommitHive(hive, Key{}, &lock);
}

struct Target {
    Hive* hive = nullptr;
    std::vector<std::string> path;
};

Target TargetOf(HKEY root, const std::string& subKey) {
    Target target;
    target.hive = HiveOf(root, target.path, subKey);
    return target;
}

}  // namespace

bool RegKeyExists(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return false;
    SyncHive(*t.hive);
    if (root == HKEY_CLASSES_ROOT && SplitKeyPath(subKey).empty()) return true;
    return OpenKey(t.hive->root, t.path) != nullptr;
}

bool RegCreateKey(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return false;
    return ChangeHive(*t.hive, [&](Key& tree) {
        bool made = false;
        if (!CreatePath(tree, t.path, made)) return Edit::Refused;
        return made ? Edit::Changed : Edit::Unchanged;
    });
}

bool RegDeleteKey(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive || SplitKeyPath(subKey).empty()) return false;
    return ChangeHive(*t.hive,
                      [&](Key& tree) { return DeletePath(tree, t.path) ? Edit::Changed : Edit::Refused; });
}

std::optional<RegValue> RegQueryValue(HKEY root, const std::string& subKey, const std::string& name) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return std::nullopt;
    SyncHive(*t.hive);
    Key* key = OpenKey(t.hive->root, t.path);
    if (!key) return std::nullopt;
    if (RegValue* value = FindValue(*key, name)) return *value;
    return std::nullopt;
}

bool RegSetValue(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t type,
                 const std::string& data) {
    Target t = TargetOf(root, subKey);
    if (!t.hive || !StorableName(name)) return false;
    return ChangeHive(*t.hive, [&](Key& tree) {
        bool made = false;
        Key* key = CreatePath(tree, t.path, made);
        if (!key) return Edit::Refused;
        PutValue(*key, name, type, data);
        return Edit::Changed;
    });
}

bool RegDeleteValue(HKEY root, const std::string& subKey, const std::string& name) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return false;
    return ChangeHive(*t.hive, [&](Key& tree) {
        Key* key = OpenKey(tree, t.path);
        return key && RemoveValue(*key, name) ? Edit::Changed : Edit::Refused;
    });
}

std::optional<std::vector<RegValue>> RegEnumValueList(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return std::nullopt;
    SyncHive(*t.hive);
    Key* key = OpenKey(t.hive->root, t.path);
    if (!key) {
        if (root == HKEY_CLASSES_ROOT && SplitKeyPath(subKey).empty()) return std::vector<RegValue>{};
        return std::nullopt;
    }
    return key->values;
}

std::optional<std::vector<std::string>> RegEnumKeyList(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return std::nullopt;
    SyncHive(*t.hive);
    Key* key = OpenKey(t.hive->root, t.path);
    if (!key) {
        if (root == HKEY_CLASSES_ROOT && SplitKeyPath(subKey).empty()) return std::vector<std::string>{};
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& sub : key->subkeys) names.push_back(sub->name);
    return names;
}

bool RegSetText(HKEY root, const std::string& subKey, const std::string& name, const std::string& text) {
    return RegSetValue(root, subKey, name, REG_SZ, text + '\0');
}

bool RegSetDword(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t value) {
    std::string data;
    for (int i = 0; i < 4; ++i) data += static_cast<char>((value >> (8 * i)) & 0xFF);
    return RegSetValue(root, subKey, name, REG_DWORD, data);
}

bool RegImportText(const std::string& text) {
    auto lines = SplitLines(WithoutBom(text));
    std::size_t first = AfterHeader(lines);
    if (first > lines.size()) return false;
    std::optional<RegistryLock> lock;
    if (!g_prefix.empty()) lock.emplace();
    SyncHive(g_machine);
    SyncHive(g_user);
    Change change;
    ImportTarget target;
    target.machine = &change.TreeOf(g_machine);
    target.user = &change.TreeOf(g_user);
    ApplyRegText(lines, first, target);
    RegistryLock* held = lock ? &*lock : nullptr;
    bool ok = true;
    if (target.changedMachine) ok = CommitHive(g_machine, std::move(change.machine), held) && ok;
    if (target.changedUser) ok = CommitHive(g_user, std::move(change.user), held) && ok;
    return ok;
}

bool RegImportFile(const std::string& programPath) {
    std::string hostPath;
    try {
        hostPath = rt::HostPath(programPath);
    } catch (const rt::RtError&) {
        return false;
    }
    std::optional<std::string> text = ReadHostBytes(hostPath);
    if (!text) return false;
    return RegImportText(*text);
}

std::string RegExportHive(HKEY root) {
    SyncHive(g_machine);
    SyncHive(g_user);
    switch (root) {
        case HKEY_LOCAL_MACHINE:
            return HiveText(g_machine);
        case HKEY_CURRENT_USER:
            return HiveText(g_user);
        case HKEY_CLASSES_ROOT: {
            Key* classes = OpenKey(g_machine.root, SplitKeyPath(kClassesPath));
            return classes ? ExportTree(*classes, std::string(kClassesRoot)) : ExportTree(Key{}, "");
        }
        default:
            return "";
    }
}

void RegistryLoad(const std::string& hostPrefix) {
    RegistryReset();
    g_prefix = hostPrefix;
    EnsureHiveFile(g_machine);
    EnsureHiveFile(g_user);
}

void RegistryReset() {
    for (Hive* hive : {&g_machine, &g_user}) {
        hive->root = Key{};
        hive->stamp = FileStamp{};
        hive->loaded = false;
        hive->locked = false;
    }
    g_prefix.clear();
}

}  // namespace sys
