// Text to RTF and back: the one escaper every RTF writer calls, and its inverse.
//
// Escape: "\", "{" and "}" get a backslash; bytes above 0x7F and control characters become
// "\'hh" (lower-case hex); the caller chooses what line breaks (CR LF, a lone CR, a lone LF
// alike) and TAB become (one that ends in a control word without its blank gets the blank)
// and whether characters 0 and 1 are dropped. With a double-byte code
// page the byte after a lead byte is written as "\'hh" as well, so a trail byte 0x5C, 0x7B
// or 0x7D can never be read as a backslash or a brace. Plain runs are appended as whole
// chunks, so escaping is linear and cheap on long texts.
//
// Unescape: the inverse. "\\", "\{", "\}" and "\'hh" give their characters, "\tab" and
// "\line" / "\par" give the caller's TAB and line break; anything else (another control
// word or symbol, a damaged "\'", a backslash at the end) stays as it stands. It accepts any
// bytes and is linear in its input.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rtf {

struct EscapeOptions {
    // What CR LF, a lone CR and a lone LF become; nullopt: each CR and LF as "\'0d" / "\'0a".
    std::optional<std::string_view> lineBreak = "\\par ";
    // What TAB becomes; nullopt: "\'09".
    std::optional<std::string_view> tab = "\\tab ";
    bool dropNulAndSoh = false;  // drop characters 0 and 1 instead of writing "\'00" / "\'01"
    int codePage = 0;            // double-byte code page: trail bytes written as "\'hh" too
    // The text goes into a field's instruction: first each "\" and '"' gets the backslash
    // that field syntax requires ("\\", "\""), so that a quoted argument holds the whole text.
    bool fieldText = false;
};

// Appends the escaped text to out.
void AppendEscaped(std::string& out, std::string_view text, const EscapeOptions& options = {});
std::string Escape(std::string_view text, const EscapeOptions& options = {});

struct UnescapeOptions {
    std::string_view lineBreak = "\r\n";  // what "\line" and "\par" become
    std::string_view tab = "\t";          // what "\tab" becomes
    int codePage = 0;                     // double-byte code page: trail bytes stay text
};

std::string Unescape(std::string_view rtf, const UnescapeOptions& options = {});

}  // namespace rtf
