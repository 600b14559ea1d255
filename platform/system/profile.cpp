/*
 * Reads and writes profile files made of sections and key=value lines. Each call loads the whole
 * file into lines and finds the section and key by trimmed names, compared without regard to case.
 * Writes then rebuild the file and replace it whole with CRLF line ends; nothing is cached between
 * calls. A bare file name is taken from the Windows folder while a machine is open. Only the first
 * section with a given name, and the first matching key in it, is ever seen.
 */
#include "platform/system/profile.h"

#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/machine.h"

namespace sys {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool HasLineBreakOrNul(std::string_view s) {
    // The length 3 keeps the NUL in the set; a plain literal would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The file's lines, without their ends.
struct Profile {
    std::vector<std::string> lines;
};

bool IsHeader(std::string_view line, std::string_view* name = nullptr) {
    line = Trim(line);
    // A trimmed line starting with "[" is a header even without "]". The name runs to the first
    // "]", so "[ Boot ] x" gives "Boot".
    if (line.empty() || line.front() != '[') return false;
    if (name) {
        std::size_t close = line.find(']');
        *name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return true;
}

bool IsEntry(std::string_view line) {
    line = Trim(line);
    // Any other non-blank line is an entry, even one without "=". Lines beginning with ";" are
    // comments.
    return !line.empty() && line.front() != ';' && line.front() != '[';
}

std::string_view EntryKey(std::string_view line) {
    line = Trim(line);
    std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? line : Trim(line.substr(0, eq));
}

std::string_view EntryValue(std::string_view line) {
    line = Trim(line);
    std::size_t eq = line.find('=');
    // The split is at the first "=", so "a=b=c" has the value "b=c". Without "=" the value is
    // empty.
    return eq == std::string_view::npos ? std::string_view() : Trim(line.substr(eq + 1));
}

// Host path of a profile file; a bare file name lies in the Windows folder of an open machine.
std::string ProfileHostPath(const std::string& programPath) {
    std::string path = programPath;
    // For example, "WIN.INI" is looked up after WindowsFolder(), while anything with "\", "/" or
    // ":" is used as given. LoadProfile catches an RtError raised on the way.
    if (MachineIsOpen() && path.find_first_of("\\/:") == std::string::npos) path = WindowsFolder() + path;
    return rt::HostPath(path);
}

// Reads the file; a missing file is an empty profile. False when it exists but cannot be read,
// or when the path cannot be placed on the machine.
bool LoadProfile(const std::string& programPath, Profile& profile, std::string* hostPath = nullptr) {
    profile.lines.clear();
    std::string host;
    try {
        host = ProfileHostPath(programPath);
    } catch (const rt::RtError&) {
        return false;
    }
    if (hostPath) *hostPath = host;
    struct stat st;
    // A path that cannot be stat'ed counts as a missing file, giving an empty profile.
    if (::stat(host.c_str(), &st) != 0) return true;
    std::optional<std::string> text = ReadHostBytes(host);
    if (!text) return false;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // CRLF, a lone CR and a lone LF each end a line. "a\n\nb" gives "a", "" and "b", and a
        // final line end adds no empty line.
        std::size_t end = rest.find_first_of("\r\n");
        if (end == std::string_view::npos) end = rest.size();
        profile.lines.emplace_back(rest.substr(0, end));
        if (end < rest.size() && rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') ++end;
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return true;
}

bool SaveProfile(const std::string& hostPath, const Profile& profile) {
    std::string text;
    // Every line, the last included, ends in CRLF, whatever line ends the file had before.
    for (const auto& line : profile.lines) text += line + "\r\n";
    return ReplaceHostFile(hostPath, text);
}

// The section's lines: [header, end) where header is the header's index; false when missing.
bool FindSection(const Profile& profile, std::string_view section, std::size_t& header, std::size_t& end) {
    section = Trim(section);
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        std::string_view name;
        if (!IsHeader(profile.lines[i], &name) || !rt::EqualNoCase(name, section)) continue;
        header = i;
        // The section runs up to the next header or the end of the file, blank and comment lines
        // included.
        end = i + 1;
        while (end < profile.lines.size() && !IsHeader(profile.lines[end])) ++end;
        return true;
    }
    return false;
}

// Index of key's line in [from, to), or to when missing.
std::size_t FindKey(const Profile& profile, std::string_view key, std::size_t from, std::size_t to) {
    key = Trim(key);
    for (std::size_t i = from; i < to; ++i) {
        if (IsEntry(profile.lines[i]) && rt::EqualNoCase(EntryKey(profile.lines[i]), key)) return i;
    }
    return to;
}

// The key's value without enclosing quotes, or nullopt when the file, section or key is missing.
std::optional<std::string> ReadValue(const std::string& section, const std::string& key,
                                     const std::string& programPath) {
    Profile profile;
    std::size_t header = 0, end = 0;
    if (!LoadProfile(programPath, profile) || !FindSection(profile, section, header, end))
        return std::nullopt;
    std::size_t line = FindKey(profile, key, header + 1, end);
    if (line == end) return std::nullopt;
    std::string_view value = EntryValue(profile.lines[line]);
    // A value quoted at both ends with the same mark, "x" or 'x', loses the marks. One that starts
    // with " and ends with ' keeps both.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& programPath) {
    std::optional<std::string> value = ReadValue(section, key, programPath);
    return value ? *value : std::string(Trim(defaultValue));
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& programPath) {
    std::optional<std::string> text = ReadValue(section, key, programPath);
    if (!text) return defaultValue;
    // A present value is parsed even when it is not a number: an optional sign, then digits up to
    // the first other character. So "12ab" gives 12, and "abc" or "" gives 0 rather than the
    // default.
    std::string_view s = *text;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long number = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        // The magnitude stops at 2147483647, so "99999999999" gives 2147483647 and "-99999999999"
        // gives -2147483647.
        if (number > 0x7FFFFFFFLL) number = 0x7FFFFFFFLL;
    }
    return static_cast<int>(negative ? -number : number);
}

std::vector<std::string> GetPrivateProfileSection(const std::string& section,
                                                  const std::string& programPath) {
    std::vector<std::string> entries;
    Profile profile;
    std::size_t header = 0, end = 0;
    if (!LoadProfile(programPath, profile) || !FindSection(profile, section, header, end)) return entries;
    for (std::size_t i = header + 1; i < end; ++i) {
        const std::string& line = profile.lines[i];
        if (!IsEntry(line)) continue;
        // Entries are rebuilt without blanks around "=", so " k = v " yields "k=v". A line without
        // "=" is kept, trimmed.
        if (line.find('=') == std::string::npos) {
            entries.emplace_back(Trim(line));
        } else {
            entries.push_back(std::string(EntryKey(line)) + "=" + std::string(EntryValue(line)));
        }
    }
    return entries;
}

int GetPrivateProfileSectionBuffer(const std::string& section, std::string& buffer, int size,
                                   const std::string& programPath) {
    // The buffer is size NULs (empty for size 0 or less); these supply the NUL after the last
    // entry.
    buffer.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size < 2) return 0;
    std::string all;
    for (const auto& entry : GetPrivateProfileSection(section, programPath)) {
        all += entry;
        all += '\0';
    }
    // Entries "a=1" and "b=2" give 8 characters, each followed by a NUL. They fit when size is 9
    // or more, and 8 is returned.
    if (all.size() + 1 <= static_cast<std::size_t>(size)) {
        std::memcpy(buffer.data(), all.data(), all.size());
        return static_cast<int>(all.size());
    }
    // Otherwise size - 2 characters are copied and returned. Size 6 gives "a=1" and its NUL,
    // leaving two NULs at the end.
    std::memcpy(buffer.data(), all.data(), static_cast<std::size_t>(size - 2));
    return size - 2;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::optional<std::string>& value, const std::string& programPath) {
    std::string_view sectionName = Trim(section);
    std::string_view keyName = Trim(key);
    if (sectionName.empty() || keyName.empty() || HasLineBreakOrNul(sectionName) ||
        HasLineBreakOrNul(keyName)) {
        return false;
    }
    // A "]" would end the header early and "=" would split the key. A key starting with "[" or ";"
    // would read back as a header or comment.
    if (sectionName.find(']') != std::string_view::npos || keyName.find('=') != std::string_view::npos ||
        keyName.front() == '[' || keyName.front() == ';') {
        return false;
    }
    if (value && HasLineBreakOrNul(*value)) return false;

    Profile profile;
    std::string hostPath;
    if (!LoadProfile(programPath, profile, &hostPath)) return false;
    std::size_t header = 0, end = 0;
    if (!FindSection(profile, sectionName, header, end)) {
        if (!value) return true;  // nothing to delete
        // A blank line separates the new section from a last line that is not blank.
        if (!profile.lines.empty() && !Trim(profile.lines.back()).empty()) profile.lines.emplace_back();
        profile.lines.push_back("[" + std::string(sectionName) + "]");
        profile.lines.push_back(std::string(keyName) + "=" + *value);
        return SaveProfile(hostPath, profile);
    }
    std::size_t line = FindKey(profile, keyName, header + 1, end);
    if (line < end) {
        if (value) {
            // The key keeps its spelling from the file, trimmed. The value is written as given,
            // with no quotes added.
            profile.lines[line] = std::string(EntryKey(profile.lines[line])) + "=" + *value;
        } else {
            profile.lines.erase(profile.lines.begin() + static_cast<std::ptrdiff_t>(line));
        }
        return SaveProfile(hostPath, profile);
    }
    if (!value) return true;
    // A new key goes after the section's last line that is not blank.
    std::size_t at = end;
    while (at > header + 1 && Trim(profile.lines[at - 1]).empty()) --at;
    // With lines "[A]", "a=1", "", "[B]", the new key goes in at index 2, before the blank line.
    profile.lines.insert(profile.lines.begin() + static_cast<std::ptrdiff_t>(at),
                         std::string(keyName) + "=" + *value);
    return SaveProfile(hostPath, profile);
}

bool DeletePrivateProfileSection(const std::string& section, const std::string& programPath) {
    Profile profile;
    std::string hostPath;
    if (!LoadProfile(programPath, profile, &hostPath)) return false;
    std::size_t header = 0, end = 0;
    // A missing section counts as success, and the file is not written.
    if (!FindSection(profile, section, header, end)) return true;
    // This removes everything from the header up to the next header, blank and comment lines
    // included.
    profile.lines.erase(profile.lines.begin() + static_cast<std::ptrdiff_t>(header),
                        profile.lines.begin() + static_cast<std::ptrdiff_t>(end));
    return SaveProfile(hostPath, profile);
}

}  // namespace sys
