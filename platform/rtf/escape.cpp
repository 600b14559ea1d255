#include "platform/rtf/escape.h"

#include <array>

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

void AppendHex(std::string& out, unsigned char c) {
    const char esc[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
    out.append(esc, 4);
}

// What a line break or TAB becomes; one that ends in a control word gets its blank, so the
// text after it cannot join the word.
struct Replacement {
    std::string_view rtf;
    bool hex = true;  // none chosen: the byte as "\'hh"
    bool blank = false;

    explicit Replacement(const std::optional<std::string_view>& chosen) {
        if (!chosen) return;
        rtf = *chosen;
        hex = false;
        // Only one that ends in a letter or digit can end in a word (most end in a blank).
        const char last = rtf.empty() ? ' ' : rtf.back();
        const bool alnum = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9');
        blank = alnum && EndsInOpenWord(rtf);
    }
    void Append(std::string& out, unsigned char c) const {
        if (hex) {
            AppendHex(out, c);
            return;
        }
        out += rtf;
        if (blank) out += ' ';
    }
};

}  // namespace

void AppendEscaped(std::string& out, std::string_view text, const EscapeOptions& options) {
    const std::size_t n = text.size();
    out.reserve(out.size() + n + n / 8);
    const Replacement lineBreak(options.lineBreak), tab(options.tab);
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = i;
        while (run < n && kPlain[static_cast<unsigned char>(text[run])]) ++run;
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
                tab.Append(out, c);
                break;
            case '\r':
            case '\n':
                if (!lineBreak.hex && c == '\r' && i < n && text[i] == '\n') ++i;
                lineBreak.Append(out, c);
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
