// Code page, keyboard layout and locale of the machine. The defaults are those of a US
// English system (code page 1252, keyboard and locale 1033, list separator ","); tests set
// others to see how the program behaves under them, the regional settings through the
// registry as a user would.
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

// The user's regional settings: the values of HKEY_CURRENT_USER "Control Panel\International",
// which the installer sets from the host's locale and a user may change. GetLocaleInfo
// answers from them for the user's and the system's locale alike, a missing value (or one
// that is not text) by the US English default:
//   LOCALE_SLIST        sList        ","
//   LOCALE_SDECIMAL     sDecimal     "."
//   LOCALE_SSHORTDATE   sShortDate   "M/d/yyyy"
//   LOCALE_STIMEFORMAT  sTimeFormat  "h:mm:ss tt"
//   LOCALE_S1159        s1159        "AM"
//   LOCALE_S2359        s2359        "PM"
// It copies the value and its terminating NUL into a buffer of bufferChars characters:
// returns the number of characters with the NUL, 0 when the buffer is too small (data then
// empty) or the type is unknown. bufferChars 0 asks for the size needed.
constexpr std::uint32_t LOCALE_USER_DEFAULT = 0x0400;
constexpr std::uint32_t LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr std::uint32_t LOCALE_SLIST = 0x000C;
constexpr std::uint32_t LOCALE_SDECIMAL = 0x000E;
constexpr std::uint32_t LOCALE_SSHORTDATE = 0x001F;
constexpr std::uint32_t LOCALE_S1159 = 0x0028;
constexpr std::uint32_t LOCALE_S2359 = 0x0029;
constexpr std::uint32_t LOCALE_STIMEFORMAT = 0x1003;
int GetLocaleInfo(std::uint32_t locale, std::uint32_t type, std::string& data, int bufferChars);
// The user's answer for one of the types above, whole ("" for an unknown type).
std::string UserLocaleInfo(std::uint32_t type);
// The list separator as the readers of delimited text files take it: the user's LOCALE_SLIST
// asked with a buffer of three characters, so "," when it is empty or longer than two.
std::string ListSeparator();

// A date in the user's short date format and a time of day in the user's time format, as
// GetDateFormat and GetTimeFormat write them. The pictures' elements: d dd (day), M MM
// (month), y yy yyyy (year), h hh (12-hour), H HH (24-hour), m mm, s ss, t tt (the first
// character of s1159/s2359, or all of it); text in single quotes ('' is one quote) and any
// other character stand as they are.
std::string FormatShortDate(int year, int month, int day);
std::string FormatTimeOfDay(int hour, int minute, int second);

// The user's language id: the value "Locale" of HKEY_CURRENT_USER "Control Panel\International"
// read as hexadecimal text ("00000409" is 1033), low 16 bits. 1033 when the value is absent,
// empty, not text or not hexadecimal.
int UserLocaleId();

// Code page 1252 and keyboard language 1033.
void ResetLocaleState();

}  // namespace sys
