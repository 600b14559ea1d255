// Private profile (INI) files, read and written as the system does: "[section]" headers and
// "key=value" lines, with sections and keys found without regard to letter case. Files are
// Windows-1252 text with CR LF line ends; a path without a folder names a file in the Windows
// folder. Blanks around section names, keys and values are not part of them; lines starting
// with ';' are comments. When a section or key occurs twice, the first one counts.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sys {

// The value of key in section, or defaultValue (without trailing blanks) when the file, the
// section or the key is missing. A value enclosed in matching quotes ("..." or '...') comes
// back without them.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& programPath);

// The value read as a whole number (its leading digits, with a sign; 0 when it does not start
// with one), or defaultValue when the key is missing.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& programPath);

// The entries of a section in file order: "key=value" for each entry, the line as it stands for
// a line without "=" (blank lines and comments are left out). Empty when the section is missing.
std::vector<std::string> GetPrivateProfileSection(const std::string& section, const std::string& programPath);

// The same entries in the system's buffer form: each entry followed by a NUL, then one more NUL
// (two NULs for an empty section). When the entries take more than size bytes, as many bytes as
// fit before two final NULs are kept and size - 2 is returned, as the system does; otherwise
// the count of bytes before the final NUL. buffer is resized to size.
int GetPrivateProfileSectionBuffer(const std::string& section, std::string& buffer, int size,
                                   const std::string& programPath);

// Writes key=value into section, replacing the key's value when it exists (the key keeps its
// spelling in the file), adding it at the end of the section otherwise; the file and section
// are made when missing. value nullopt deletes the key. The rest of the file is kept line for
// line. The file is replaced whole (written beside it and renamed), so a failure leaves the old
// file as it was. False when the file could not be read or written (e.g. its folder does not
// exist), and for names or values that would not read back the same: an empty section or key,
// a line break or NUL anywhere, "]" in a section name, "=" in a key.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::optional<std::string>& value, const std::string& programPath);

// Deletes a section with its entries. True also when there was nothing to delete.
bool DeletePrivateProfileSection(const std::string& section, const std::string& programPath);

}  // namespace sys
