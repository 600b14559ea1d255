// The fonts installed on the machine: a fixed list, as the font enumeration of the system
// reports it, one entry per face and character set, faces in alphabetical order.
#pragma once
#include <string>
#include <vector>

namespace sys {

// Character sets.
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int GREEK_CHARSET = 161;
constexpr int TURKISH_CHARSET = 162;
constexpr int HEBREW_CHARSET = 177;
constexpr int ARABIC_CHARSET = 178;
constexpr int BALTIC_CHARSET = 186;
constexpr int RUSSIAN_CHARSET = 204;
constexpr int EASTEUROPE_CHARSET = 238;

// The Windows code page of a character set's text (1253 for GREEK_CHARSET, ...); 1252 for the
// ANSI set and the sets without a code page of their own (DEFAULT_CHARSET, SYMBOL_CHARSET).
int CharsetCodePage(int charset);

// Font types of the enumeration.
constexpr int RASTER_FONTTYPE = 1;
constexpr int DEVICE_FONTTYPE = 2;
constexpr int TRUETYPE_FONTTYPE = 4;

struct FontEntry {
    std::string face;
    int charset = ANSI_CHARSET;
    int fontType = TRUETYPE_FONTTYPE;
};

// The entries of the font enumeration: every face in every character set it has when
// charset is DEFAULT_CHARSET, else only that character set's; only one face when face is
// not empty (compared without regard to letter case).
std::vector<FontEntry> EnumFontFamilies(int charset = DEFAULT_CHARSET, const std::string& face = "");

// The installed faces, each once, in enumeration order (the screen's and the printer's
// font list; the default printer offers the same fonts as the screen).
std::vector<std::string> FontFaceNames();

}  // namespace sys
