// The registry of the simulated machine: hives HKCU and HKLM in REGEDIT4 files
// (<prefix>/HKCU.reg, <prefix>/HKLM.reg), one store shared by every program of the machine.
// A change takes the lock <prefix>/registry.lock, is made to the hive as its file is then, and
// writes the file whole; a change whose write fails leaves the hive as it was, on disk and
// here. A read sees what another program wrote since: a hive is read again when its file
// changed. Keys nest at most 512 deep below a hive and their names hold at most 255 bytes.
// Keys and value names are case-insensitive and case-preserving; values keep their type and
// raw bytes; enumeration is in insertion order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sys {

using HKEY = std::uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

constexpr std::uint32_t REG_NONE = 0;
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_MULTI_SZ = 7;

struct RegValue {
    std::string name;  // "" is the key's default value
    std::uint32_t type = REG_NONE;
    std::string data;  // raw bytes, REG_SZ with its terminating NUL
};

// Key paths are relative to the hive, "\"-separated; a trailing "\" is ignored.
bool RegKeyExists(HKEY root, const std::string& subKey);
bool RegCreateKey(HKEY root, const std::string& subKey);  // makes every missing level
bool RegDeleteKey(HKEY root, const std::string& subKey);  // with its subkeys
std::optional<RegValue> RegQueryValue(HKEY root, const std::string& subKey, const std::string& name);
// Sets a value, creating the key. False for an unknown hive, a key that cannot be made or a
// failed write.
bool RegSetValue(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t type,
                 const std::string& data);
bool RegDeleteValue(HKEY root, const std::string& subKey, const std::string& name);
// nullopt when the key does not exist.
std::optional<std::vector<RegValue>> RegEnumValueList(HKEY root, const std::string& subKey);
std::optional<std::vector<std::string>> RegEnumKeyList(HKEY root, const std::string& subKey);

// Text and number helpers over RegSetValue.
bool RegSetText(HKEY root, const std::string& subKey, const std::string& name, const std::string& text);
bool RegSetDword(HKEY root, const std::string& subKey, const std::string& name, std::uint32_t value);

// REGEDIT4 import, as "regedit /s" does it: "REGEDIT4" first, [HKEY_...\key] sections,
// [-HKEY_...\key] deletions, @= and "name"= with "text", dword:, hex:, hex(n):, =- deletions,
// \\ and \" escapes, lines continued by a trailing "\". False (and nothing imported) when the
// text is not a REGEDIT4 file or the file cannot be read.
bool RegImportText(const std::string& text);
bool RegImportFile(const std::string& programPath);
// One hive as REGEDIT4 text, as written to its file.
std::string RegExportHive(HKEY root);

// Loads the hives from the prefix's files (MachineOpen calls this) and forgets them.
void RegistryLoad(const std::string& hostPrefix);
void RegistryReset();

}  // namespace sys
