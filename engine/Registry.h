// The program's settings in the registry: four primitives every registry access goes
// through, and the Program settings under SettingsKey & "Program\".
#pragma once
#include <cstdint>
#include <string>

#include "platform/system/regstore.h"

namespace kelto {

using sys::HKEY_CURRENT_USER;
using sys::HKEY_LOCAL_MACHINE;

// Under HKEY_CURRENT_USER; every setting is a subkey whose default value holds its text.
inline const std::string SettingsKey = "Software\\Kelto\\Kelto Wizard\\2.1 MSW2000\\";

// The text of a REG_SZ or REG_EXPAND_SZ value (as stored, unexpanded) up to its first NUL;
// "" for a missing key or value, another type or empty data. An empty valueName is the
// key's default value.
std::string RegGetString(sys::HKEY root, const std::string& subKey, const std::string& valueName);

// Appends each value's name & Chr(0) to names and its data as text & Chr(0) to data, in
// registry order. False (nothing appended) when the key is missing or has no values.
bool RegEnumValues(sys::HKEY root, const std::string& subKey, std::string& names, std::string& data);

// Sets valueName to data as REG_SZ, creating the key; an empty data deletes the value.
bool RegSetString(sys::HKEY root, const std::string& subKey, const std::string& valueName,
                  const std::string& data);

// A REG_DWORD value, 0 when missing or of another type.
std::int32_t RegGetDword(sys::HKEY root, const std::string& subKey, const std::string& valueName);

// Program settings. Writing stores every Chr(0) of value as Chr(1) (the caller's variable is
// changed too); an empty text deletes the value. Reading turns Chr(1) back into Chr(0).
bool WriteProgramSetting(const std::string& name, std::string& value);
bool WriteProgramSetting(const std::string& name, const char* value);
std::string ReadProgramSetting(const std::string& name);

// A root setting: the default value of SettingsKey & name.
std::string ReadRootSetting(const std::string& name);

}  // namespace kelto
