/*
 * Turns raw registry calls into text. String values are read up to their first NUL and written as
 * REG_SZ with a NUL appended, and an empty text deletes the value. DWORDs are rebuilt from their
 * low-byte-first bytes. Program settings are the default values of subkeys under SettingsKey plus
 * "Program\", stored with each Chr(0) as Chr(1) so that their NULs survive the cut at the first
 * NUL on reading.
 */
#include "engine/Registry.h"

#include "engine/wz_Kelto.h"

namespace kelto {
namespace {

// The text of registry data up to its first NUL.
std::string UpToNul(const std::string& data) {
    auto nul = data.find('\0');
    return nul == std::string::npos ? data : data.substr(0, nul);
}

// Built with a count so each holds exactly one character; a "\0" literal would make an empty
// string.
const std::string kChr0(1, '\0');
const std::string kChr1(1, '\1');

}  // namespace

std::string RegGetString(sys::HKEY root, const std::string& subKey, const std::string& valueName) {
    auto value = sys::RegQueryValue(root, subKey, valueName);
    if (!value) return "";
    if (value->type != sys::REG_SZ && value->type != sys::REG_EXPAND_SZ) return "";
    if (value->data.empty()) return "";
    return UpToNul(value->data);
}

bool RegEnumValues(sys::HKEY root, const std::string& subKey, std::string& names, std::string& data) {
    auto values = sys::RegEnumValueList(root, subKey);
    if (!values || values->empty()) return false;
    // Each value is read whole, however long its name or data.
    for (const auto& v : *values) {
        // Each name and each text ends in a NUL: values A = x and B = yz append A, NUL, B, NUL to
        // names and x, NUL, yz, NUL to data.
        names += v.name + kChr0;
        data += UpToNul(v.data) + kChr0;
    }
    return true;
}

bool RegSetString(sys::HKEY root, const std::string& subKey, const std::string& valueName,
                  const std::string& data) {
    if (!sys::RegCreateKey(root, subKey)) return false;
    // Deleting rather than storing "" means the value then reads back as "" through RegGetString,
    // the same as a value that was never set.
    if (data.empty()) return sys::RegDeleteValue(root, subKey, valueName);
    return sys::RegSetValue(root, subKey, valueName, sys::REG_SZ, data + kChr0);
}

std::int32_t RegGetDword(sys::HKEY root, const std::string& subKey, const std::string& valueName) {
    auto value = sys::RegQueryValue(root, subKey, valueName);
    if (!value || value->type != sys::REG_DWORD || value->data.empty()) return 0;
    std::uint32_t n = 0;
    // Bytes 10 27 00 00 give 0x2710 = 10000; shorter data fills only the low bytes.
    for (size_t i = 0; i < 4 && i < value->data.size(); ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(value->data[i])) << (8 * i);
    return static_cast<std::int32_t>(n);
}

bool WriteProgramSetting(const std::string& name, std::string& value) {
    // Reassigned in place, so the caller's string keeps the Chr(1) form after the call.
    value = ReplaceAll(value, kChr0, kChr1);
    return RegSetString(sys::HKEY_CURRENT_USER, SettingsKey + "Program\\" + name, "", value);
}

bool WriteProgramSetting(const std::string& name, const char* value) {
    std::string v = value ? value : "";
    return WriteProgramSetting(name, v);
}

std::string ReadProgramSetting(const std::string& name) {
    return ReplaceAll(RegGetString(sys::HKEY_CURRENT_USER, SettingsKey + "Program\\" + name, ""), kChr1,
                      kChr0);
}

std::string ReadRootSetting(const std::string& name) {
    return RegGetString(sys::HKEY_CURRENT_USER, SettingsKey + name, "");
}

}  // namespace kelto
