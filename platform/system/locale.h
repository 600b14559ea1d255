// Code page, keyboard layout and locale of the machine. The defaults are those of a US
// English system (code page 1252, keyboard and locale 1033, list separator ","); tests set
// others to see how the program behaves under them.
#pragma once
#include <cstdint>
#include <string>

namespace sys {

// The ANSI code page.
int GetACP();
void SetACP(int codePage);

// A lead byte of a double-byte character in the ANSI code page (932, 936, 949, 950);
// always false under the single-byte code pages.
bool IsDBCSLeadByte(unsigned char c);

// The current thread's keyboard layout: the language id in the low 16 bits and the device
// in the high 16 bits (0x04090409 for US English).
std::uint32_t GetKeyboardLayout();
int KeyboardLanguage();
void SetKeyboardLanguage(int languageId);

// GetLocaleInfo over the user's locale for LOCALE_SLIST (the list separator). Copies the
// value and its terminating NUL into a buffer of bufferChars characters: returns the number
// of characters with the NUL, 0 when the buffer is too small (data then empty) or the
// type is unknown. bufferChars 0 asks for the size needed.
constexpr std::uint32_t LOCALE_USER_DEFAULT = 0x0400;
constexpr std::uint32_t LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr std::uint32_t LOCALE_SLIST = 0x000C;
int GetLocaleInfo(std::uint32_t locale, std::uint32_t type, std::string& data, int bufferChars);
std::string LocaleListSeparator();
void SetLocaleListSeparator(const std::string& separator);

// The user's language id: the value "Locale" of HKEY_CURRENT_USER "Control Panel\International"
// read as hexadecimal text ("00000409" is 1033), low 16 bits. 1033 when the value is absent,
// empty, not text or not hexadecimal.
int UserLocaleId();

// Code page 1252, language 1033, list separator ",".
void ResetLocaleState();

}  // namespace sys
