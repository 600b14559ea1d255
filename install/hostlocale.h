// The host's locale as the regional settings of the machine's user, as a Windows setup sets
// them from the region its user picks. The installer writes them into HKEY_CURRENT_USER
// "Control Panel\International", where the machine answers the program's locale questions
// from (platform/system/locale.h), and a user may change them there.
//
// The locale is the one the environment names for numbers (LC_ALL, else LC_NUMERIC, else
// LANG). "C" and "POSIX" give the US English settings, so a machine laid out in a bare
// environment is the same everywhere; a locale the host does not have gives its language and
// the US English conventions.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace inst {

// A host locale's name and conventions; an empty convention is one the host does not tell.
struct HostLocale {
    std::string name;        // as the environment names it: "de_DE.UTF-8"
    std::string decimal;     // the decimal separator
    std::string dateFormat;  // the date in strftime's form: "%d.%m.%Y"
    std::string timeFormat;  // the time of day in strftime's form: "%H:%M:%S", "%r"
    std::string am, pm;      // the markers of the 12-hour clock
};

// The locale named by the environment, with the C library's conventions for it (only the name
// when the host does not have it).
HostLocale EnvironmentLocale();
// The locale of that name, with the C library's conventions for it.
HostLocale HostLocaleNamed(const std::string& name);

// The user's regional settings for a host locale, as value name and text: "Locale" (the
// language id as eight hexadecimal digits), "sDecimal", "sList" (";" where the decimal
// separator is a comma, else ","), "sShortDate", "sTimeFormat", "s1159" and "s2359" (the
// formats as Windows pictures). What the host does not tell, or a format that has no picture
// (names of days or months, eras), is the US English setting.
std::vector<std::pair<std::string, std::string>> RegionalSettings(const HostLocale& host);

}  // namespace inst
