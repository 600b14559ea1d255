#include "platform/system/regstore.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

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

struct Hive {
    const char* rootName;  // as REGEDIT4 names it
    const char* fileName;  // in the prefix
    Key root;
    bool locked = false;  // its file exists but could not be read: never written over
};

Hive g_machine{"HKEY_LOCAL_MACHINE", "HKLM.reg", {}, false};
Hive g_user{"HKEY_CURRENT_USER", "HKCU.reg", {}, false};
std::string g_prefix;  // where the hives are written through; "" keeps them in memory only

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

// Opens the key, making every missing level; nullptr when a name cannot be stored.
Key* CreatePath(Key& from, const std::vector<std::string>& path, bool& made) {
    made = false;
    Key* key = &from;
    for (const auto& name : path) {
        Key* sub = FindSubkey(*key, name);
        if (!sub) {
            if (!StorableName(name)) return nullptr;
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

void AppendKey(std::string& out, const Key& key, const std::string& fullName, bool header) {
    if (header) {
        out += "[" + fullName + "]\r\n";
        for (const auto& value : key.values) AppendValue(out, value);
        out += "\r\n";
    }
    for (const auto& sub : key.subkeys) AppendKey(out, *sub, fullName + "\\" + sub->name, true);
}

// The tree below key as REGEDIT4; the top key gets its own section only when it holds values
// (a hive's root always exists).
std::string ExportTree(const Key& top, const std::string& topName) {
    std::string out = "REGEDIT4\r\n\r\n";
    AppendKey(out, top, topName, !top.values.empty());
    return out;
}

std::string HiveText(const Hive& hive) { return ExportTree(hive.root, hive.rootName); }

bool WriteHive(const Hive& hive) {
    if (g_prefix.empty()) return true;
    if (hive.locked) return false;
    return ReplaceHostFile(g_prefix + "/" + hive.fileName, HiveText(hive));
}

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

struct ImportResult {
    bool changedMachine = false;
    bool changedUser = false;
    int badLines = 0;
};

void NoteChange(ImportResult& result, const Hive* hive) {
    if (hive == &g_machine) result.changedMachine = true;
    if (hive == &g_user) result.changedUser = true;
}

// Applies the sections and values of a REGEDIT4 text (its first line already checked). Lines
// that cannot be read are counted and skipped; values under an unknown or unreadable section
// are skipped with it.
ImportResult ApplyRegText(const std::vector<std::string_view>& lines, std::size_t first) {
    ImportResult result;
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
            if (!target) {
                ++result.badLines;
                continue;
            }
            if (remove) {
                if (DeletePath(target->root, path)) NoteChange(result, target);
                continue;
            }
            bool made = false;
            key = CreatePath(target->root, path, made);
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
    return result;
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

// Reads a hive's file: what can be read is kept; a file with lines that could not be read is
// first copied beside itself (<file>.bad), since the next write-through leaves them out. A
// missing file is made; a file that cannot be read at all is left alone, and its hive is not
// written through.
void LoadHiveFile(Hive& hive) {
    std::string path = g_prefix + "/" + hive.fileName;
    std::optional<std::string> text = ReadHostBytes(path);
    if (!text) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec) {
            hive.locked = true;
        } else {
            WriteHive(hive);
        }
        return;
    }
    auto lines = SplitLines(WithoutBom(*text));
    std::size_t first = AfterHeader(lines);
    bool headerOk = first <= lines.size();
    ImportResult result = ApplyRegText(lines, headerOk ? first : 0);
    if (!headerOk || result.badLines > 0) ReplaceHostFile(path + ".bad", *text);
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
    if (root == HKEY_CLASSES_ROOT && SplitKeyPath(subKey).empty()) return true;
    return OpenKey(t.hive->root, t.path) != nullptr;
}

bool RegCreateKey(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return false;
    bool made = false;
    if (!CreatePath(t.hive->root, t.path, made)) return false;
    return !made || WriteHive(*t.hive);
}

bool RegDeleteKey(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive || SplitKeyPath(subKey).empty()) return false;
    if (!DeletePath(t.hive->root, t.path)) return false;
    return WriteHive(*t.hive);
}

std::optional<RegValue> RegQueryValue(HKEY root, const std::string& subKey, const std::string& name) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return std::nullopt;
    Key* key = OpenKey(t.hive->root, t.path);
    if (!key) return std::nullopt;
    if (RegValue* value = FindValue(*key, name)) return *value;
    return std::nullopt;
}

bool RegSetValue(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t type,
                 const std::string& data) {
    Target t = TargetOf(root, subKey);
    if (!t.hive || !StorableName(name)) return false;
    bool made = false;
    Key* key = CreatePath(t.hive->root, t.path, made);
    if (!key) return false;
    PutValue(*key, name, type, data);
    return WriteHive(*t.hive);
}

bool RegDeleteValue(HKEY root, const std::string& subKey, const std::string& name) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return false;
    Key* key = OpenKey(t.hive->root, t.path);
    if (!key || !RemoveValue(*key, name)) return false;
    return WriteHive(*t.hive);
}

std::optional<std::vector<RegValue>> RegEnumValueList(HKEY root, const std::string& subKey) {
    Target t = TargetOf(root, subKey);
    if (!t.hive) return std::nullopt;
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
    ImportResult result = ApplyRegText(lines, first);
    bool ok = true;
    if (result.changedMachine) ok = WriteHive(g_machine) && ok;
    if (result.changedUser) ok = WriteHive(g_user) && ok;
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
    LoadHiveFile(g_machine);
    LoadHiveFile(g_user);
}

void RegistryReset() {
    g_machine.root = Key{};
    g_user.root = Key{};
    g_machine.locked = false;
    g_user.locked = false;
    g_prefix.clear();
}

}  // namespace sys
