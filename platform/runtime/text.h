// Windows-1252 text: case mapping and the conversion to and from UTF-8 at the host's edge.
#pragma once
#include <string>
#include <string_view>

namespace rt {

// Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, as Windows does.
char32_t CodePoint1252(unsigned char c);

// Windows-1252 byte of a code point, or -1 when the code page has none.
int Byte1252(char32_t cp);

// Windows-1252 bytes to UTF-8.
std::string ToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252 bytes; a character the code page lacks becomes '?', a malformed
// UTF-8 byte is taken as the Windows-1252 byte of the same value.
std::string FromUtf8(std::string_view utf8);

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

}  // namespace rt
