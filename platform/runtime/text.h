// Windows-1252 text: case mapping and the conversion to and from UTF-8 at the host's edge.
// Windows-1252 is the program's own text. The conversions also know the single-byte code pages
// of the other keyboards the machine offers, for text typed under a keyboard of another
// character set: 1250 (Central European), 1251 (Cyrillic), 1253 (Greek), 1254 (Turkish) and
// 1257 (Baltic); a code page not among these is taken as 1252.
#pragma once
#include <string>
#include <string_view>

namespace rt {

// Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, as Windows does.
char32_t CodePoint1252(unsigned char c);

// Windows-1252 byte of a code point, or -1 when the code page has none.
int Byte1252(char32_t cp);

// The same for another code page (see the top): the code point of one of its bytes, and its
// byte of a code point (-1 when it has none).
char32_t CodePointIn(int codePage, unsigned char c);
int ByteIn(int codePage, char32_t cp);

// Windows-1252 bytes (or another code page's, see the top) to UTF-8. A byte the code page leaves
// undefined reads as the C1 control of its number (0x80..0x9F) or U+FFFD.
std::string ToUtf8(std::string_view bytes, int codePage = 1252);

// UTF-8 to Windows-1252 bytes (or another code page's); a character the code page lacks
// becomes '?', a malformed UTF-8 byte is taken as the code page's byte of the same value.
std::string FromUtf8(std::string_view utf8, int codePage = 1252);

// Text files people bring (comma and tab files, address-book exports) come in Windows-1252 or,
// from newer programs and from Linux, in UTF-8, often with a byte-order mark, and from a
// spreadsheet's "Unicode Text" export in UTF-16. The rule for reading them, in this one place:
// - a leading UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) marks a UTF-16
//   file: the rest is read as UTF-16 code units of that order, each character becoming its
//   Windows-1252 byte or '?' (so does a surrogate without its partner); an odd last byte is
//   no character and is dropped;
// - a leading UTF-8 byte-order mark (EF BB BF) marks the file and is no part of its text;
// - a file whose bytes are well-formed UTF-8 (shortest forms, no surrogates, nothing above
//   U+10FFFF, no character cut off at the end) and hold at least one byte above 0x7F is
//   UTF-8: its text is converted by FromUtf8, a character Windows-1252 lacks becoming '?';
// - any other file is Windows-1252 bytes, taken as they stand.
// The decision is the whole file's: one byte that cannot be UTF-8 makes every line code-page
// text. Line ends are ASCII, so a UTF-8 file may be converted line by line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeByteOrderMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeByteOrderMark = "\xFE\xFF";

// The bytes start with a UTF-16 byte-order mark of either order.
bool HasUtf16ByteOrderMark(std::string_view bytes);

// text without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// Tells, piece by piece, whether a file's bytes are UTF-8 text by the rule above. A piece may
// end inside a character; the next piece goes on with it.
class Utf8Detector {
public:
    // Adds the next piece; false once the bytes so far can no longer be UTF-8 (no later piece
    // changes that, so a caller may stop reading).
    bool Add(std::string_view piece);
    // After the last piece: the bytes were UTF-8 text (well-formed, complete, not all ASCII).
    bool IsUtf8() const { return !broken_ && pending_ == 0 && nonAscii_; }

private:
    int pending_ = 0;                         // continuation bytes still to come for the current character
    unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
    bool broken_ = false;
    bool nonAscii_ = false;
};

// The bytes are UTF-8 text (the whole of them, see Utf8Detector).
bool IsUtf8Text(std::string_view bytes);

// A whole text file's bytes as Windows-1252 text, by the rule above.
std::string TextFileTo1252(std::string_view bytes);

// Case mapping of Windows-1252 letters (a-z, the accented letters, š œ ž ÿ).
char UpperChar(char c);
char LowerChar(char c);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// A text without its leading / trailing blanks and tabs.
std::string_view TrimLeftBlanks(std::string_view s);
std::string_view TrimRightBlanks(std::string_view s);

// Comparison without regard to letter case.
bool EqualNoCase(std::string_view a, std::string_view b);

// Orders two texts the way the machine sorts names (its word sort for the Latin alphabets):
// negative when a comes first, 0 when they are the same text, positive when b comes first.
// - Letter case makes no difference ("ann" equals "Ann").
// - An accented letter sorts with its base letter ("\xC5ngstr\xF6m" among the A's, "Pe\xF1a"
//   among the N's); texts that differ only in accents follow their accents from the left, the
//   plain letter first. \xC6 \x8C \xDF \xDE sort as "ae", "oe", "ss", "th".
// - Hyphens and apostrophes count only between texts that are otherwise the same ("O'Neil"
//   with "ONeil", "co-op" right after "coop"): the text with fewer of them first.
// - Blanks and other signs come before digits, digits before letters.
int CompareText(std::string_view a, std::string_view b);

}  // namespace rt
