#include "platform/system/locale.h"

#include "platform/system/regstore.h"

namespace sys {
namespace {

constexpr int kDefaultCodePage = 1252;
constexpr int kDefaultLanguage = 1033;

int g_codePage = kDefaultCodePage;
int g_keyboardLanguage = kDefaultLanguage;
std::string g_listSeparator = ",";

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

int GetLocaleInfo(std::uint32_t locale, std::uint32_t type, std::string& data, int bufferChars) {
    data.clear();
    if (type != LOCALE_SLIST) return 0;
    const int needed = static_cast<int>(g_listSeparator.size()) + 1;
    if (bufferChars == 0) return needed;
    if (bufferChars < needed) return 0;
    data = g_listSeparator;
    return needed;
}

std::string LocaleListSeparator() { return g_listSeparator; }
void SetLocaleListSeparator(const std::string& separator) { g_listSeparator = separator; }

int UserLocaleId() {
    const auto value = RegQueryValue(HKEY_CURRENT_USER, "Control Panel\\International", "Locale");
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) return kDefaultLanguage;
    std::string text = value->data.substr(0, value->data.find('\0'));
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
    g_listSeparator.assign(1, ',');
}

}  // namespace sys
