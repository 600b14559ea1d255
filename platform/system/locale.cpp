#include "platform/system/locale.h"

#include <algorithm>
#include <optional>

#include "platform/system/regstore.h"

namespace sys {
namespace {

constexpr int kDefaultCodePage = 1252;
constexpr int kDefaultLanguage = 1033;

int g_codePage = kDefaultCodePage;
int g_keyboardLanguage = kDefaultLanguage;

constexpr const char* kInternational = "Control Panel\\International";

struct LocaleValue {
    std::uint32_t type;
    const char* name;
    const char* fallback;
};
constexpr LocaleValue kLocaleValues[] = {
    {LOCALE_SLIST, "sList", ","},
    {LOCALE_SDECIMAL, "sDecimal", "."},
    {LOCALE_SSHORTDATE, "sShortDate", "M/d/yyyy"},
    {LOCALE_STIMEFORMAT, "sTimeFormat", "h:mm:ss tt"},
    {LOCALE_S1159, "s1159", "AM"},
    {LOCALE_S2359, "s2359", "PM"},
};

// A text value of the user's regional settings, without its terminating NUL.
std::optional<std::string> InternationalText(const std::string& name) {
    const auto value = RegQueryValue(HKEY_CURRENT_USER, kInternational, name);
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return std::nullopt;
    return value->data.substr(0, value->data.find('\0'));
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Writes a date or time picture: each run of one letter is an element that element(letter,
// count) writes (nothing when the letter is no element, and the run then stands as it is).
template <typename Element>
std::string FormatPicture(const std::string& picture, Element element) {
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            // Quoted text; two quotes in a row are one quote.
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != '\'') {
                    out += picture[i];
                } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    out += picture[++i];
                } else {
                    break;
                }
            }
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        const std::optional<std::string> written = element(c, run);
        out += written ? *written : picture.substr(i, run);
        i += run;
    }
    return out;
}

std::string Number(int n, std::size_t count) { return count >= 2 ? TwoDigits(n) : std::to_string(n); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int GetACP() { return g_codePage; }
void SetACP(int codePage) { g_codePage = codePage; }

bool IsDBCSLeadByte(unsigned char c) {
    switch (g_codePage) {
        case 932:  // Japanese
            return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        case 936:  // Simplified Chinese
        case 949:  // Korean
        case 950:  // Traditional Chinese
            return c >= 0x81 && c <= 0xFE;
        default:
            return false;
    }
}

std::uint32_t GetKeyboardLayout() {
    const std::uint32_t lang = static_cast<std::uint32_t>(g_keyboardLanguage) & 0xFFFFu;
    return (lang << 16) | lang;
}

int KeyboardLanguage() { return g_keyboardLanguage; }
void SetKeyboardLanguage(int languageId) { g_keyboardLanguage = languageId & 0xFFFF; }

std::string UserLocaleInfo(std::uint32_t type) {
    for (const LocaleValue& v : kLocaleValues) {
        if (v.type == type) return InternationalText(v.name).value_or(v.fallback);
    }
    return "";
}

int GetLocaleInfo(std::uint32_t, std::uint32_t type, std::string& data, int bufferChars) {
    data.clear();
    const bool known = std::any_of(std::begin(kLocaleValues), std::end(kLocaleValues),
                                   [&](const LocaleValue& v) { return v.type == type; });
    if (!known) return 0;
    const std::string value = UserLocaleInfo(type);
    const int needed = static_cast<int>(value.size()) + 1;
    if (bufferChars == 0) return needed;
    if (bufferChars < needed) return 0;
    data = value;
    return needed;
}

std::string ListSeparator() {
    std::string sep;
    if (GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SLIST, sep, 3) == 0) return ",";
    if (const std::size_t nul = sep.find('\0'); nul != std::string::npos) sep.resize(nul);
    // An empty separator would split nothing; it is not a usable delimiter.
    return sep.empty() ? "," : sep;
}

std::string FormatShortDate(int year, int month, int day) {
    return FormatPicture(UserLocaleInfo(LOCALE_SSHORTDATE),
                         [&](char c, std::size_t count) -> std::optional<std::string> {
                             switch (c) {
                                 case 'd':
                                     if (count > 2) return std::nullopt;
                                     return Number(day, count);
                                 case 'M':
                                     if (count > 2) return std::nullopt;
                                     return Number(month, count);
                                 case 'y':
                                     if (count == 2) return TwoDigits(year % 100);
                                     return count == 1 ? std::to_string(year % 100) : std::to_string(year);
                                 default:
                                     return std::nullopt;
                             }
                         });
}

std::string FormatTimeOfDay(int hour, int minute, int second) {
    const std::string marker = UserLocaleInfo(hour < 12 ? LOCALE_S1159 : LOCALE_S2359);
    return FormatPicture(UserLocaleInfo(LOCALE_STIMEFORMAT),
                         [&](char c, std::size_t count) -> std::optional<std::string> {
                             switch (c) {
                                 case 'h':
                                     return Number(hour % 12 == 0 ? 12 : hour % 12, count);
                                 case 'H':
                                     return Number(hour, count);
                                 case 'm':
                                     return Number(minute, count);
                                 case 's':
                                     return Number(second, count);
                                 case 't':
                                     return count == 1 ? marker.substr(0, 1) : marker;
                                 default:
                                     return std::nullopt;
                             }
                         });
}

int UserLocaleId() {
    const std::string text = InternationalText("Locale").value_or("");
    if (text.empty() || text.size() > 8) return kDefaultLanguage;
    unsigned id = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return kDefaultLanguage;
        id = id * 16 + static_cast<unsigned>(d);
    }
    return static_cast<int>(id & 0xFFFFu);
}

void ResetLocaleState() {
    g_codePage = kDefaultCodePage;
    g_keyboardLanguage = kDefaultLanguage;
}

}  // namespace sys
