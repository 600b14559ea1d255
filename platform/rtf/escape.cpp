#include "platform/rtf/escape.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/rtf/token.h"

namespace rtf {

namespace {

const char kHex[] = "0123456789abcdef";

// Bytes that stand for themselves in RTF text: printable ASCII but the backslash and braces.
constexpr std::array<bool, 256> MakePlainTable() {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c <= 0x7F; ++c) plain[c] = c != '\\' && c != '{' && c != '}';
    return plain;
}
constexpr std::array<bool, 256> kPlain = MakePlainTable();

// True when one of the eight bytes of w is not plain: above 0x7F, below 0x20, or one of
// "\\", "{" and "}". Eight bytes are looked at in a few operations (the byte-wise zero
// test of x ^ c finds a byte equal to c; x - 0x20 borrows into a byte's top bit only for a
// byte below 0x20 when no byte has its top bit set).
bool AnyNotPlain(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
    auto below = [](std::uint64_t v, unsigned char n) { return (v - ones * n) & ~v & high; };
    return (w & high) != 0 || below(w, 0x20) != 0 || below(w ^ (ones * '\\'), 1) != 0 ||
           below(w ^ (ones * '{'), 1) != 0 || below(w ^ (ones * '}'), 1) != 0;
}

// The end of the run of plain bytes from i.
std::size_t PlainEnd(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
    std::uint64_t w;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(&w, text.data() + i, 8);
        if (AnyNotPlain(w)) break;
    }
    // The last few bytes: the eight that end the text, when they are all plain.
    if (i + 8 > n && n >= 8 && i < n) {
        std::memcpy(&w, text.data() + n - 8, 8);
        if (!AnyNotPlain(w)) return n;
    }
    while (i < n && kPlain[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

void AppendHex(std::string& out, unsigned char c) {
    const char esc[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
    out.append(esc, 4);
}

// What a line break or TAB becomes; one that ends in a control word gets its blank, so the
// text after it cannot join the word. Looked at only when such a character comes.
void AppendReplacement(std::string& out, const std::optional<std::string_view>& chosen, unsigned char c) {
    if (!chosen) {
        AppendHex(out, c);
        return;
    }
    out += *chosen;
    if (EndsInOpenWord(*chosen)) out += ' ';
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text, const EscapeOptions& options) {
    if (options.fieldText) {
        std::string quoted;
        quoted.reserve(text.size() + 8);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (IsLeadByte(options.codePage, static_cast<unsigned char>(c)) && i + 1 < text.size()) {
                quoted.append(text.substr(i++, 2));  // a trail byte "\" is no backslash
                continue;
            }
            if (c == '\\' || c == '"') quoted += '\\';
            quoted += c;
        }
        EscapeOptions rest = options;
        rest.fieldText = false;
        AppendEscaped(out, quoted, rest);
        return;
    }
    const std::size_t n = text.size();
    out.reserve(out.size() + n + n / 8);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = PlainEnd(text, i);
        out.append(text.data() + i, run - i);
        if (run == n) break;
        i = run;
        const auto c = static_cast<unsigned char>(text[i++]);
        switch (c) {
            case '\\':
            case '{':
            case '}': {
                const char esc[2] = {'\\', static_cast<char>(c)};
                out.append(esc, 2);
                break;
            }
            case '\t':
                AppendReplacement(out, options.tab, c);
                break;
            case '\r':
            case '\n':
                if (options.lineBreak && c == '\r' && i < n && text[i] == '\n') ++i;
                AppendReplacement(out, options.lineBreak, c);
                break;
            case 0:
            case 1:
                if (!options.dropNulAndSoh) AppendHex(out, c);
                break;
            default:
                AppendHex(out, c);
                // The second byte of a double-byte character is escaped with its lead byte.
                if (i < n && IsLeadByte(options.codePage, c) &&
                    IsTrailByte(static_cast<unsigned char>(text[i])))
                    AppendHex(out, static_cast<unsigned char>(text[i++]));
        }
    }
}

std::string Escape(std::string_view text, const EscapeOptions& options) {
    std::string out;
    AppendEscaped(out, text, options);
    return out;
}

std::string Unescape(std::string_view rtf, const UnescapeOptions& options) {
    std::string out;
    out.reserve(rtf.size());
    const Options syntax{options.codePage};
    for (std::size_t i = 0; i < rtf.size();) {
        const Token t = TokenAt(rtf, i, syntax);
        i = t.end;
        if (t.kind == TokenKind::HexByte) {
            out += static_cast<char>(t.byte);
        } else if (t.kind == TokenKind::Symbol && (t.name == "\\" || t.name == "{" || t.name == "}")) {
            out += t.name;
        } else if (t.kind == TokenKind::Word && !t.hasParam && t.name == "tab") {
            out += options.tab;
        } else if (t.kind == TokenKind::Word && !t.hasParam && (t.name == "line" || t.name == "par")) {
            out += options.lineBreak;
        } else {
            out.append(rtf.data() + t.begin, t.size());
        }
    }
    return out;
}

}  // namespace rtf
