#include "platform/system/fonts.h"

#include <initializer_list>

#include "platform/runtime/text.h"

namespace sys {
namespace {

// The character sets of the big TrueType faces of a western system.
constexpr std::initializer_list<int> kWideSets = {ANSI_CHARSET,   EASTEUROPE_CHARSET, RUSSIAN_CHARSET,
                                                  GREEK_CHARSET,  TURKISH_CHARSET,    HEBREW_CHARSET,
                                                  ARABIC_CHARSET, BALTIC_CHARSET};
constexpr std::initializer_list<int> kWesternSets = {ANSI_CHARSET,  EASTEUROPE_CHARSET, RUSSIAN_CHARSET,
                                                     GREEK_CHARSET, TURKISH_CHARSET,    BALTIC_CHARSET};
constexpr std::initializer_list<int> kAnsiOnly = {ANSI_CHARSET};
constexpr std::initializer_list<int> kSymbolOnly = {SYMBOL_CHARSET};

struct Face {
    const char* name;
    std::initializer_list<int> sets;
    int fontType;
};

const std::vector<Face>& Faces() {
    static const std::vector<Face> faces = {
        {"Arial", kWideSets, TRUETYPE_FONTTYPE},
        {"Arial Black", kWesternSets, TRUETYPE_FONTTYPE},
        {"Arial Narrow", kWesternSets, TRUETYPE_FONTTYPE},
        {"Book Antiqua", kWesternSets, TRUETYPE_FONTTYPE},
        {"Bookman Old Style", kWesternSets, TRUETYPE_FONTTYPE},
        {"Century Gothic", kWesternSets, TRUETYPE_FONTTYPE},
        {"Comic Sans MS", kWesternSets, TRUETYPE_FONTTYPE},
        {"Courier", kAnsiOnly, RASTER_FONTTYPE},
        {"Courier New", kWideSets, TRUETYPE_FONTTYPE},
        {"Garamond", kWesternSets, TRUETYPE_FONTTYPE},
        {"Georgia", kWesternSets, TRUETYPE_FONTTYPE},
        {"Impact", kWesternSets, TRUETYPE_FONTTYPE},
        {"MS Sans Serif", kAnsiOnly, RASTER_FONTTYPE},
        {"MS Serif", kAnsiOnly, RASTER_FONTTYPE},
        {"Symbol", kSymbolOnly, TRUETYPE_FONTTYPE},
        {"Tahoma", kWideSets, TRUETYPE_FONTTYPE},
        {"Times New Roman", kWideSets, TRUETYPE_FONTTYPE},
        {"Trebuchet MS", kWesternSets, TRUETYPE_FONTTYPE},
        {"Verdana", kWesternSets, TRUETYPE_FONTTYPE},
        {"Wingdings", kSymbolOnly, TRUETYPE_FONTTYPE},
    };
    return faces;
}

}  // namespace

int CharsetCodePage(int charset) {
    switch (charset) {
        case EASTEUROPE_CHARSET:
            return 1250;
        case RUSSIAN_CHARSET:
            return 1251;
        case GREEK_CHARSET:
            return 1253;
        case TURKISH_CHARSET:
            return 1254;
        case HEBREW_CHARSET:
            return 1255;
        case ARABIC_CHARSET:
            return 1256;
        case BALTIC_CHARSET:
            return 1257;
        default:
            return 1252;
    }
}

std::vector<FontEntry> EnumFontFamilies(int charset, const std::string& face) {
    std::vector<FontEntry> out;
    for (const Face& f : Faces()) {
        if (!face.empty() && !rt::EqualNoCase(face, f.name)) continue;
        for (int set : f.sets) {
            if (charset == DEFAULT_CHARSET || charset == set)
                out.push_back(FontEntry{f.name, set, f.fontType});
        }
    }
    return out;
}

std::vector<std::string> FontFaceNames() {
    std::vector<std::string> names;
    for (const Face& f : Faces()) names.emplace_back(f.name);
    return names;
}

}  // namespace sys
