#include "install/hostlocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/runtime/text.h"

namespace inst {
namespace {

constexpr const char* kUsDecimal = ".";
constexpr const char* kUsShortDate = "M/d/yyyy";
constexpr const char* kUsTimeFormat = "h:mm:ss tt";
constexpr const char* kUsAm = "AM";
constexpr const char* kUsPm = "PM";
constexpr int kUsLanguage = 0x0409;

// Windows language ids of the common locales; a locale not listed takes the first entry of
// its language, a language not listed US English.
constexpr std::pair<const char*, int> kLanguageIds[] = {
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0C07},
    {"de_LU", 0x1007}, {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C},
    {"fr_LU", 0x140C}, {"it_IT", 0x0410}, {"it_CH", 0x0810}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A},
    {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"sv_SE", 0x041D},
    {"da_DK", 0x0406}, {"nb_NO", 0x0414}, {"nn_NO", 0x0814}, {"fi_FI", 0x040B}, {"pl_PL", 0x0415},
    {"cs_CZ", 0x0405}, {"sk_SK", 0x041B}, {"hu_HU", 0x040E}, {"ru_RU", 0x0419}, {"tr_TR", 0x041F},
    {"el_GR", 0x0408}, {"ja_JP", 0x0411}, {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"ko_KR", 0x0412},
};

// "C", "POSIX" and their variants ("C.UTF-8"): no region at all.
bool IsPlainLocale(const std::string& name) {
    const std::string base = name.substr(0, name.find_first_of(".@"));
    return base.empty() || base == "C" || base == "POSIX";
}

int LanguageId(const std::string& name) {
    const std::string region = name.substr(0, name.find_first_of(".@"));
    const std::string language = region.substr(0, region.find('_'));
    std::optional<int> ofLanguage;
    for (const auto& [locale, id] : kLanguageIds) {
        const std::string listed = locale;
        if (listed == region) return id;
        if (!ofLanguage && listed.substr(0, listed.find('_')) == language) ofLanguage = id;
    }
    return ofLanguage.value_or(kUsLanguage);
}

// A strftime date or time format as a Windows picture; nothing when it holds an element that
// has none (a name of a day or month, an era, a time zone).
std::optional<std::string> Picture(const std::string& format) {
    std::string picture, quoted;
    auto flushQuoted = [&] {
        if (quoted.empty()) return;
        picture += "'" + quoted + "'";
        quoted.clear();
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            if (c == '\'') {
                quoted += "''";
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                quoted += c;  // a letter would be read as an element
            } else {
                flushQuoted();
                picture += c;
            }
            continue;
        }
        if (++i == format.size()) return std::nullopt;
        flushQuoted();
        switch (format[i]) {
            case 'd':
                picture += "dd";
                break;
            case 'e':
                picture += "d";
                break;
            case 'm':
                picture += "MM";
                break;
            case 'Y':
                picture += "yyyy";
                break;
            case 'y':
                picture += "yy";
                break;
            case 'D':
                picture += "MM/dd/yy";
                break;
            case 'F':
                picture += "yyyy-MM-dd";
                break;
            case 'H':
                picture += "HH";
                break;
            case 'k':
                picture += "H";
                break;
            case 'I':
                picture += "hh";
                break;
            case 'l':
                picture += "h";
                break;
            case 'M':
                picture += "mm";
                break;
            case 'S':
                picture += "ss";
                break;
            case 'p':
            case 'P':
                picture += "tt";
                break;
            case 'T':
                picture += "HH:mm:ss";
                break;
            case 'R':
                picture += "HH:mm";
                break;
            case 'r':
                picture += "hh:mm:ss tt";
                break;
            case '%':
                picture += "%";
                break;
            default:
                return std::nullopt;
        }
    }
    flushQuoted();
    return picture;
}

std::string Hex8(int id) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(id));
    return text;
}

}  // namespace

HostLocale EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return HostLocaleNamed(value);
    }
    return {};
}

HostLocale HostLocaleNamed(const std::string& name) {
    HostLocale host;
    host.name = name;
    if (IsPlainLocale(name)) return host;
    locale_t locale = ::newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!locale) return host;
    host.decimal = ::nl_langinfo_l(RADIXCHAR, locale);
    host.dateFormat = ::nl_langinfo_l(D_FMT, locale);
    host.timeFormat = ::nl_langinfo_l(T_FMT, locale);
    host.am = ::nl_langinfo_l(AM_STR, locale);
    host.pm = ::nl_langinfo_l(PM_STR, locale);
    ::freelocale(locale);
    return host;
}

std::vector<std::pair<std::string, std::string>> RegionalSettings(const HostLocale& host) {
    const bool plain = IsPlainLocale(host.name);
    const std::string decimal = plain || host.decimal.empty() ? kUsDecimal : rt::FromUtf8(host.decimal);
    std::optional<std::string> date = plain ? std::nullopt : Picture(host.dateFormat);
    std::optional<std::string> time = plain ? std::nullopt : Picture(host.timeFormat);
    if (date && date->empty()) date.reset();
    if (time && time->empty()) time.reset();
    return {
        {"Locale", Hex8(plain ? kUsLanguage : LanguageId(host.name))},
        {"sDecimal", decimal},
        {"sList", decimal == "," ? ";" : ","},
        {"sShortDate", date ? rt::FromUtf8(*date) : kUsShortDate},
        {"sTimeFormat", time ? rt::FromUtf8(*time) : kUsTimeFormat},
        {"s1159", time ? rt::FromUtf8(host.am) : kUsAm},
        {"s2359", time ? rt::FromUtf8(host.pm) : kUsPm},
    };
}

}  // namespace inst
