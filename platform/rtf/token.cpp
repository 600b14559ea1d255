#include "platform/rtf/token.h"

#include <array>
#include <limits>
#include <set>

namespace rtf {

namespace {

// Byte classes, looked up once per byte on the hot paths.
enum : unsigned char { kLetter = 1, kDigit = 2, kTextStop = 4 };

constexpr std::array<unsigned char, 256> MakeClasses() {
    std::array<unsigned char, 256> c{};
    for (int b = 'a'; b <= 'z'; ++b) c[b] = kLetter;
    for (int b = 'A'; b <= 'Z'; ++b) c[b] = kLetter;
    for (int b = '0'; b <= '9'; ++b) c[b] = kDigit;
    for (unsigned char b : {'\\', '{', '}', '\r', '\n'}) c[b] = kTextStop;
    return c;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

bool Is(char c, unsigned char cls) { return (kClasses[static_cast<unsigned char>(c)] & cls) != 0; }
bool IsLetter(char c) { return Is(c, kLetter); }
bool IsDigit(char c) { return Is(c, kDigit); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A control word from the backslash at i: letters, an optional signed number, a blank.
Token ReadWord(std::string_view s, std::size_t i) {
    Token t;
    t.kind = TokenKind::Word;
    t.begin = i;
    const std::size_t n = s.size();
    std::size_t j = i + 1;
    while (j < n && IsLetter(s[j])) ++j;
    t.name = s.substr(i + 1, j - i - 1);
    const bool negative = j + 1 < n && s[j] == '-' && IsDigit(s[j + 1]);
    if (negative || (j < n && IsDigit(s[j]))) {
        if (negative) ++j;
        // Saturating: past the limit the value stays there, so any count of digits is safe.
        constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
        std::int64_t value = 0;
        for (; j < n && IsDigit(s[j]); ++j) {
            value = value * 10 + (s[j] - '0');
            if (value > limit + 1) value = limit + 1;
        }
        if (negative) {
            value = -value;
        } else if (value > limit) {
            value = limit;
        }
        t.hasParam = true;
        t.param = static_cast<std::int32_t>(value);
    }
    if (j < n && s[j] == ' ') {
        t.delimited = true;
        ++j;
    }
    t.end = j;
    return t;
}

// The end of a run of text from i: up to the next backslash, brace or line end, a lead
// byte and its trail byte kept together.
std::size_t TextEnd(std::string_view s, std::size_t i, const Options& options) {
    const std::size_t n = s.size();
    const bool dbcs = IsLeadByte(options.codePage, 0x81);  // any double-byte code page
    if (!dbcs) {
        const char* p = s.data();
        while (i < n && !Is(p[i], kTextStop)) ++i;
        return i;
    }
    while (i < n) {
        const char c = s[i];
        if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n') break;
        if (dbcs && IsLeadByte(options.codePage, static_cast<unsigned char>(c)) && i + 1 < n &&
            IsTrailByte(static_cast<unsigned char>(s[i + 1]))) {
            i += 2;
        } else {
            ++i;
        }
    }
    return i;
}

}  // namespace

bool IsLeadByte(int codePage, unsigned char c) {
    switch (codePage) {
        case 932:
            return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        case 936:
        case 949:
        case 950:
            return c >= 0x81 && c <= 0xFE;
        default:
            return false;
    }
}

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE; }

Token TokenAt(std::string_view s, std::size_t i, const Options& options) {
    const std::size_t n = s.size();
    Token t;
    if (i >= n) {
        t.begin = t.end = n;
        return t;
    }
    t.begin = i;
    const char c = s[i];
    switch (c) {
        case '{':
            t.kind = TokenKind::GroupOpen;
            t.end = i + 1;
            return t;
        case '}':
            t.kind = TokenKind::GroupClose;
            t.end = i + 1;
            return t;
        case '\r':
        case '\n': {
            std::size_t j = i + 1;
            while (j < n && (s[j] == '\r' || s[j] == '\n')) ++j;
            t.kind = TokenKind::LineEnd;
            t.end = j;
            return t;
        }
        case '\\':
            break;
        default:
            t.kind = TokenKind::Text;
            t.end = TextEnd(s, i, options);
            return t;
    }
    if (i + 1 >= n) {
        t.kind = TokenKind::TrailingBackslash;
        t.end = n;
        return t;
    }
    const char next = s[i + 1];
    if (IsLetter(next)) return ReadWord(s, i);
    if (next == '\'') {
        const int hi = i + 2 < n ? HexValue(s[i + 2]) : -1;
        const int lo = hi >= 0 && i + 3 < n ? HexValue(s[i + 3]) : -1;
        if (lo >= 0) {
            t.kind = TokenKind::HexByte;
            t.byte = static_cast<unsigned char>(hi * 16 + lo);
            t.end = i + 4;
        } else {
            t.kind = TokenKind::BadHex;
            t.end = hi >= 0 ? i + 3 : i + 2;
        }
        return t;
    }
    t.kind = TokenKind::Symbol;
    t.name = s.substr(i + 1, 1);
    t.end = i + 2;
    return t;
}

Tokenizer::Tokenizer(std::string_view text, Options options) : text_(text), options_(options) {}

Token Tokenizer::Next() {
    Token t = TokenAt(text_, pos_, options_);
    pos_ = t.end;
    if (t.kind == TokenKind::GroupOpen) ++depth_;
    if (t.kind == TokenKind::GroupClose && depth_ > 0) --depth_;
    return t;
}

Token Tokenizer::Peek() const { return TokenAt(text_, pos_, options_); }

void Tokenizer::Seek(std::size_t pos) { pos_ = pos < text_.size() ? pos : text_.size(); }

bool Tokenizer::SkipGroup() {
    if (depth_ == 0) return false;
    const std::size_t outer = depth_ - 1;
    while (depth_ > outer) {
        const Token t = Next();
        if (t.kind == TokenKind::End) return false;
    }
    return true;
}

bool JoinsWord(char c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == ' '; }

bool StandsForText(const Token& t) {
    switch (t.kind) {
        case TokenKind::Text:
        case TokenKind::HexByte:
            return true;
        case TokenKind::Symbol:
            return t.name != "*";
        case TokenKind::Word:
            return t.name == "tab" || t.name == "u";
        default:
            return false;
    }
}

bool EndsInOpenWord(std::string_view rtf, const Options& options) {
    // A word without its blank ends in a letter or digit; anything else needs no reading.
    if (rtf.empty() || !(IsLetter(rtf.back()) || IsDigit(rtf.back()))) return false;
    Token last;
    for (std::size_t i = 0; i < rtf.size(); i = last.end) last = TokenAt(rtf, i, options);
    return last.kind == TokenKind::Word && !last.delimited;
}

std::size_t GroupEnd(std::string_view text, std::size_t open, const Options& options) {
    if (open >= text.size() || text[open] != '{') return npos;
    std::size_t depth = 0;
    for (std::size_t i = open; i < text.size();) {
        const Token t = TokenAt(text, i, options);
        if (t.kind == TokenKind::GroupOpen) ++depth;
        if (t.kind == TokenKind::GroupClose && --depth == 0) return t.begin;
        i = t.end;
    }
    return npos;
}

std::size_t FindWord(std::string_view text, std::string_view name, std::size_t from, const Options& options) {
    for (std::size_t i = from; i < text.size();) {
        const Token t = TokenAt(text, i, options);
        if (t.IsWord(name)) return t.begin;
        i = t.end;
    }
    return npos;
}

bool HoldsNoBodyText(std::string_view name) {
    static const std::set<std::string_view> kDestinations = {"info",
                                                             "stylesheet",
                                                             "header",
                                                             "headerl",
                                                             "headerr",
                                                             "headerf",
                                                             "footer",
                                                             "footerl",
                                                             "footerr",
                                                             "footerf",
                                                             "footnote",
                                                             "listtable",
                                                             "listoverridetable",
                                                             "rsidtbl",
                                                             "generator",
                                                             "xmlnstbl",
                                                             "themedata",
                                                             "colorschememapping",
                                                             "latentstyles",
                                                             "datastore",
                                                             "pgdsctbl",
                                                             "nonshppict",
                                                             "revtbl",
                                                             "filetbl",
                                                             "annotation",
                                                             "atnid",
                                                             "atnauthor",
                                                             "object",
                                                             "bkmkstart",
                                                             "bkmkend",
                                                             "private",
                                                             "pntext",
                                                             "pntxta",
                                                             "pntxtb",
                                                             "txe",
                                                             "xe",
                                                             "tc",
                                                             "template",
                                                             "operator",
                                                             "title",
                                                             "author",
                                                             "company",
                                                             "objdata"};
    return kDestinations.count(name) != 0;
}

}  // namespace rtf
