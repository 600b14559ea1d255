/*
 * Converts text between single-byte Windows code pages, UTF-8 and UTF-16, and does the byte-wise
 * case mapping, trimming and sorting that the run-time applies to Windows-1252 strings. Code page
 * 1252 goes through CodePoint1252 and Byte1252 over a 32-entry table for 0x80..0x9F. The other
 * supported pages use 128-entry tables picked by TableOf, and any page without a table falls back
 * to 1252. TextFileTo1252 decides how to read a file's bytes from its byte-order mark and a UTF-8
 * validity check. CompareText builds sort units for each character in two passes, first without
 * hyphens and apostrophes and then with them.
 */
#include "platform/runtime/text.h"

#include <algorithm>
#include <vector>

namespace rt {
namespace {

// 0x80..0x9F of Windows-1252.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The other single-byte code pages, 0x80..0xFF. A byte the code page leaves undefined holds the
// C1 control of its number (0x80..0x9F, as Windows reads it) or U+FFFD above; no character is
// written as U+FFFD.
using CodePageTable = char32_t[128];

// 1250, Central European.
constexpr CodePageTable k1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// 1251, Cyrillic.
constexpr CodePageTable k1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// 1253, Greek.
constexpr CodePageTable k1253 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x008A, 0x2039, 0x008C,
    0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0xFFFD, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x0384, 0x00B5, 0x00B6, 0x00B7, 0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F, 0x0390,
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D,
    0x039E, 0x039F, 0x03A0, 0x03A1, 0xFFFD, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9, 0x03AA,
    0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF, 0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4,
    0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFD,
};

// 1254, Turkish.
constexpr CodePageTable k1254 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

// 1257, Baltic.
constexpr CodePageTable k1257 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x008A, 0x2039, 0x008C,
    0x00A8, 0x02C7, 0x00B8, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x009A, 0x203A, 0x009C, 0x00AF, 0x02DB, 0x009F, 0x00A0, 0xFFFD, 0x00A2, 0x00A3, 0x00A4, 0xFFFD, 0x00A6,
    0x00A7, 0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6, 0x0104,
    0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112, 0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136,
    0x012A, 0x013B, 0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7, 0x0172, 0x0141, 0x015A,
    0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF, 0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C, 0x0161, 0x0144, 0x0146, 0x00F3, 0x014D,
    0x00F5, 0x00F6, 0x00F7, 0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,
};

// Pairs a code-page number with its table; kCodePages lists the pages besides 1252 that have one.
struct KnownCodePage {
    int number;
    const CodePageTable* table;
};
constexpr KnownCodePage kCodePages[] = {
    {1250, &k1250}, {1251, &k1251}, {1253, &k1253}, {1254, &k1254}, {1257, &k1257},
};

// The table of a code page other than 1252, or nullptr (1252 and code pages the runtime lacks).
const CodePageTable* TableOf(int codePage) {
    // A linear search over five entries. 1252 and any unlisted number find nothing, so the callers
    // fall back to the 1252 functions.
    for (const KnownCodePage& k : kCodePages) {
        if (k.number == codePage) return k.table;
    }
    return nullptr;
}

char32_t TableCodePoint(unsigned char c, const CodePageTable* table) {
    // Bytes below 0x80 go to CodePoint1252 even when there is a table, and it returns them
    // unchanged, so every code page shares ASCII.
    return table != nullptr && c >= 0x80 ? (*table)[c - 0x80] : CodePoint1252(c);
}

int TableByte(char32_t cp, const CodePageTable* table) {
    if (table == nullptr) return Byte1252(cp);
    if (cp < 0x80) return static_cast<int>(cp);
    // The tables hold U+FFFD for undefined bytes. Without this check, a real U+FFFD would come
    // back as the first such byte instead of failing.
    if (cp == 0xFFFD) return -1;
    // Returns the first matching position. -1 means the code page has no byte for the character,
    // and FromUtf8 turns that into '?'.
    for (int i = 0; i < 128; ++i) {
        if ((*table)[i] == cp) return 0x80 + i;
    }
    return -1;
}

// Encodes one code point in one to four bytes, chosen by its size. For example 0xE9 is below
// 0x800, so it gives 0xC0|(0xE9>>6) = 0xC3 and then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t CodePoint1252(unsigned char c) {
    // Only 0x80..0x9F need the table; every other byte equals its own code point.
    if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
    return c;
}

int Byte1252(char32_t cp) {
    // The reverse of CodePoint1252. ASCII and 0xA0..0xFF map to themselves, the rest are looked up
    // in kHigh, and -1 means no 1252 byte exists.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp) return 0x80 + i;
    }
    return -1;
}

// Both this and ByteIn pick the table by number, so an unknown code page behaves as 1252.
char32_t CodePointIn(int codePage, unsigned char c) { return TableCodePoint(c, TableOf(codePage)); }

int ByteIn(int codePage, char32_t cp) { return TableByte(cp, TableOf(codePage)); }

std::string ToUtf8(std::string_view bytes, int codePage) {
    const CodePageTable* table = TableOf(codePage);
    std::string out;
    // Each byte becomes one code point of at least one UTF-8 byte, so this reserve is exact for
    // all-ASCII text and a lower bound otherwise.
    out.reserve(bytes.size());
    for (unsigned char c : bytes) AppendUtf8(out, TableCodePoint(c, table));
    return out;
}

std::string FromUtf8(std::string_view s, int codePage) {
    const CodePageTable* table = TableOf(codePage);
    std::string out;
    out.reserve(s.size());
    // Decodes one sequence per step. The lead byte gives the length and the top bits, and each
    // continuation byte adds six more bits. For C3 A9, len is 2, cp starts at 0x03 and becomes
    // (0x03<<6)|0x29 = 0xE9.
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        // A stray continuation byte or a lead of 0xF8 and up leaves len at 0. A sequence cut off
        // by the end of the text fails here too.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // A byte that does not start a well-formed sequence is copied as it stands, and the scan
        // moves on by one byte only, so the bytes after it are still decoded.
        if (!ok) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const int b = TableByte(cp, table);
        // A character the code page lacks becomes one '?' for the whole sequence.
        out += b < 0 ? '?' : static_cast<char>(b);
        i += len;
    }
    return out;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    // Only a UTF-8 mark at the very start is dropped. The result is a view into the same text, so
    // nothing is copied.
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}

// The state lives in the detector, so a sequence split between two pieces is checked as one. Once
// the state is broken, later pieces are skipped and false is returned.
bool Utf8Detector::Add(std::string_view piece) {
    for (std::size_t i = 0; i < piece.size() && !broken_; ++i) {
        const unsigned char c = static_cast<unsigned char>(piece[i]);
        if (pending_ > 0) {
            // pending_ counts the continuation bytes still owed, and each must fall in
            // low_..high_. After the first one, the range goes back to 0x80..0xBF for the rest of
            // the sequence and for the next lead, which a two-byte lead relies on.
            if (c < low_ || c > high_) {
                broken_ = true;
                break;
            }
            low_ = 0x80;
            high_ = 0xBF;
            --pending_;
            continue;
        }
        if (c < 0x80) continue;
        nonAscii_ = true;
        // The lead byte sets the length and the range of the first continuation byte, which
        // shuts out overlong forms, surrogates and code points above U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            // 0xC0, 0xC1, 0xF5 and above, and continuation bytes met where a lead is expected all
            // fall to the final branch and break the text.
            pending_ = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            pending_ = 2;
            // Only E0 and ED narrow the first continuation byte (to A0..BF and 80..9F); the other
            // three-byte leads keep the full range.
            if (c == 0xE0) low_ = 0xA0;
            if (c == 0xED) high_ = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            pending_ = 3;
            if (c == 0xF0) low_ = 0x90;
            if (c == 0xF4) high_ = 0x8F;
        } else {
            broken_ = true;
        }
    }
    return !broken_;
}

// Feeds the whole text to a fresh detector; the verdict is whatever IsUtf8 makes of its final
// state.
bool IsUtf8Text(std::string_view bytes) {
    Utf8Detector detector;
    detector.Add(bytes);
    return detector.IsUtf8();
}

bool HasUtf16ByteOrderMark(std::string_view bytes) {
    // Either mark counts. TextFileTo1252 checks this before any UTF-8 handling.
    return bytes.starts_with(kUtf16LeByteOrderMark) || bytes.starts_with(kUtf16BeByteOrderMark);
}

namespace {

// UTF-16 text after its byte-order mark as Windows-1252 bytes ('?' for what the code page
// lacks and for a surrogate without its partner).
std::string Utf16To1252(std::string_view bytes) {
    // Only the big-endian mark selects big-endian; the little-endian mark leaves bigEndian false.
    const bool bigEndian = bytes.starts_with(kUtf16BeByteOrderMark);
    // Relies on the caller having found a two-byte mark, as TextFileTo1252 does.
    bytes.remove_prefix(2);
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        // For the little-endian bytes 41 00 the unit is 0x0041; big-endian input stores the same
        // unit as 00 41.
        return bigEndian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a;
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    // An odd final byte is left out, because units counts whole pairs only.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        char32_t cp = unit(2 * k);
        // A high surrogate followed by a low one is a single character and gives one '?'. A lone
        // surrogate of either kind also gives '?'.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            const bool paired =
                cp <= 0xDBFF && k + 1 < units && unit(2 * k + 2) >= 0xDC00 && unit(2 * k + 2) <= 0xDFFF;
            if (paired) ++k;  // a character beyond the code page either way
            out += '?';
            continue;
        }
        const int b = Byte1252(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace

std::string TextFileTo1252(std::string_view bytes) {
    // The order matters. A UTF-16 mark is tested first, then a UTF-8 mark is dropped, and text
    // that is not valid UTF-8 is kept as raw bytes, taken as already in Windows-1252.
    if (HasUtf16ByteOrderMark(bytes)) return Utf16To1252(bytes);
    bytes = WithoutByteOrderMark(bytes);
    return IsUtf8Text(bytes) ? FromUtf8(bytes) : std::string(bytes);
}

char UpperChar(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    // Accented lower-case letters 0xE0..0xFE sit 32 above their capitals, as ASCII letters do.
    // 0xF7 is excluded because it has no case. For example 0xE9 becomes 0xC9.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
    // The remaining pairs are not 32 apart, so each one is mapped on its own.
    switch (c) {
        case 0x9A:
            return static_cast<char>(0x8A);
        case 0x9C:
            return static_cast<char>(0x8C);
        case 0x9E:
            return static_cast<char>(0x8E);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return ch;
    }
}

char LowerChar(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    // Mirrors UpperChar: 0xC0..0xDE except 0xD7 move up by 32, and the same four pairs are listed
    // the other way round.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
    switch (c) {
        case 0x8A:
            return static_cast<char>(0x9A);
        case 0x8C:
            return static_cast<char>(0x9C);
        case 0x8E:
            return static_cast<char>(0x9E);
        case 0x9F:
            return static_cast<char>(0xFF);
        default:
            return ch;
    }
}

// Works byte by byte, so the length never changes; bytes outside the case pairs stay as they are.
std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = UpperChar(c);
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowerChar(c);
    return out;
}

std::string_view TrimLeftBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

std::string_view TrimRightBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Case folding here maps one byte to one byte, so strings of different lengths can never
    // match. For example 0xC9 equals 0xE9 because LowerChar maps both to 0xE9.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerChar(a[i]) != LowerChar(b[i])) return false;
    }
    return true;
}

namespace {

// A character's place in the sort: its primary weight (signs, then digits, then letters by
// their base letter) and, between texts of the same primary weights, its accent.
struct SortUnit {
    int primary;
    int accent;
};

// Bytes that are neither letters nor digits keep their own value, which is below 0x100. So signs
// sort before digits at 0x200, and digits before letters at 0x300.
constexpr int kDigitWeight = 0x200;
constexpr int kLetterWeight = 0x300;

// The base letters of the code page's accented letters from 0xC0 on (lower case; two for a
// ligature); "" for the signs among them (multiplication and division).
constexpr const char* kBaseLetters[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// The letters a byte sorts as ("" for no letter).
std::string_view BaseLetters(unsigned char c) {
    // Upper and lower case give the same letter, so case plays no part in the primary weight.
    static const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
    if (c >= 'A' && c <= 'Z') return std::string_view(kLetters).substr(static_cast<std::size_t>(c - 'A'), 1);
    if (c >= 'a' && c <= 'z') return std::string_view(kLetters).substr(static_cast<std::size_t>(c - 'a'), 1);
    switch (c) {
        case 0x83:
            return "f";
        case 0x8A:
        case 0x9A:
            return "s";
        case 0x8C:
        case 0x9C:
            return "oe";
        case 0x8E:
        case 0x9E:
            return "z";
        case 0x9F:
            return "y";
        default:
            // From 0xC0 on, the table gives the base letters. Other bytes not listed here are not
            // letters.
            return c >= 0xC0 ? kBaseLetters[c - 0xC0] : "";
    }
}

// Each byte yields zero, one or two units. Letters yield one unit per base letter, and digits and
// signs yield their own weights.
void SortUnits(std::string_view s, bool withIgnorable, std::vector<SortUnit>& out) {
    out.clear();
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        const std::string_view letters = BaseLetters(c);
        if (!letters.empty()) {
            // A plain letter has no accent; an accented one (or a ligature) its lower-case byte.
            const auto lower = static_cast<unsigned char>(LowerChar(ch));
            // 0xC9 and 0xE9 both give accent 0xE9, so case is ignored in the accent too, while
            // different accents on one base letter still differ. A ligature gives each of its
            // letters the same accent.
            const int accent = lower >= 'a' && lower <= 'z' ? 0 : lower;
            for (const char l : letters) out.push_back({kLetterWeight + (l - 'a'), accent});
        } else if (c >= '0' && c <= '9') {
            out.push_back({kDigitWeight + (c - '0'), 0});
        } else if (withIgnorable || (c != '-' && c != '\'' && c != 0xAD)) {
            out.push_back({c, 0});
        }
    }
}

// Primary weights decide first over the common length, then the shorter text wins, and only then
// do accents count. So "resume" with an accented final e sorts before "resumes", while plain "e"
// sorts before its accented form because accent 0 is below 0xE9.
int CompareUnits(const std::vector<SortUnit>& a, const std::vector<SortUnit>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].primary != b[i].primary) return a[i].primary < b[i].primary ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].accent != b[i].accent) return a[i].accent < b[i].accent ? -1 : 1;
    }
    return 0;
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
    // thread_local vectors keep their storage between calls without being shared between threads;
    // SortUnits clears them first.
    thread_local std::vector<SortUnit> ua, ub;
    SortUnits(a, false, ua);
    SortUnits(b, false, ub);
    // For example, "coop" and "co-op" tie here because the hyphen is skipped.
    if (const int r = CompareUnits(ua, ub); r != 0) return r;
    // The same but for hyphens and apostrophes: fewer first, then by where they stand.
    SortUnits(a, true, ua);
    SortUnits(b, true, ub);
    // In the second pass "coop" has 4 units against 5 for "co-op", so "coop" comes first. Equal
    // counts fall through to a full comparison where the hyphen's place decides.
    if (ua.size() != ub.size()) return ua.size() < ub.size() ? -1 : 1;
    return CompareUnits(ua, ub);
}

}  // namespace rt
