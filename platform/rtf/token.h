// RTF syntax: tokens, group matching and finding control words. Syntax only: nothing here
// knows what a control word means.
//
// A token is a group brace, a control word ("\name", an optional signed number and an
// optional blank that belongs to it), a control symbol ("\" and one character that is no
// letter, such as "\\", "\{", "\~", "\*"), a hex escape ("\'hh"), a run of text, or a run of
// line ends (CR and LF, which RTF readers ignore).
//
// Contract for damaged input: every function accepts any bytes. Nothing crashes, reads past
// the input or overflows: a control word's number is read saturating into a 32-bit signed
// int (a 400-digit number gives INT32_MAX or INT32_MIN) at constant cost per digit; a "\'"
// without two hex digits is a token of its own kind (BadHex) that never swallows a brace;
// a backslash at the very end is a token of its own kind. Each token is at least one byte
// long, so reading a whole input is linear in its length; GroupEnd and FindWord read each
// byte once.
//
// Double-byte code pages (932, 936, 949, 950): with Options::codePage set to one of them, a
// lead byte in text and the byte after it (when that is 0x40..0xFE) are one character, so
// a trail byte 0x5C, 0x7B or 0x7D is text and never a backslash or a brace.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rtf {

inline constexpr std::size_t npos = std::string_view::npos;

struct Options {
    int codePage = 0;  // 932, 936, 949 or 950 for double-byte text; anything else: single-byte
};

// True when c starts a double-byte character in the code page (false for any code page
// other than 932, 936, 949 and 950).
bool IsLeadByte(int codePage, unsigned char c);
// True when c can follow a lead byte as the second byte of the character (0x40..0xFE).
bool IsTrailByte(unsigned char c);

enum class TokenKind {
    End,                // no more input (begin == end == size)
    GroupOpen,          // {
    GroupClose,         // }
    Word,               // \name, \name-12, \name12 (with its blank delimiter, if any)
    Symbol,             // \ and one non-letter: \\ \{ \} \~ \- \_ \* "\ " ...
    HexByte,            // \'hh
    BadHex,             // \' with fewer than two hex digits (covers \' and a hex digit, if one)
    Text,               // a run of bytes that are none of \ { } CR LF (double-byte pairs whole)
    LineEnd,            // a run of CR and LF
    TrailingBackslash,  // a backslash that is the last byte of the input
};

// One token at [begin, end) of the input. For a Word, end covers the blank delimiter when
// there is one (delimited), so text written right after a word without one needs a blank
// only if it starts with a letter, digit, '-' or blank.
struct Token {
    TokenKind kind = TokenKind::End;
    std::size_t begin = 0, end = 0;
    std::string_view name;   // Word: its letters; Symbol: the one character after the backslash
    bool hasParam = false;   // Word: a number follows the letters
    std::int32_t param = 0;  // Word: that number, saturated to the int32 range
    bool delimited = false;  // Word: a blank ends it and belongs to it (inside [begin, end))
    unsigned char byte = 0;  // HexByte: the byte it stands for

    std::size_t size() const { return end - begin; }
    bool IsWord(std::string_view n) const { return kind == TokenKind::Word && name == n; }
};

// The token that starts at pos (End when pos >= text.size()). pos should be a token's start
// (0 or an earlier token's end); from anywhere else the bytes are read as if a token began
// there.
Token TokenAt(std::string_view text, std::size_t pos, const Options& options = {});

// Whether a group that starts with the control word name holds no text of the document's body
// (document information, style and list tables, headers and footers, footnotes, annotations,
// bookmarks, embedded objects, list numbering text, index entries): readers of the text skip it.
// Font and colour tables, field codes and pictures are not in it: each reader decides on them.
bool HoldsNoBodyText(std::string_view name);

// Reads the tokens of one text in order. Keeps no copy: the text must outlive the tokenizer
// and the tokens' names.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text, Options options = {});

    // The next token (End, again and again, once the text is read).
    Token Next();
    // The next token without reading past it.
    Token Peek() const;

    std::size_t Position() const { return pos_; }
    // Moves to pos (clamped to the text's size); pos should be a token's start. Depth is
    // not changed.
    void Seek(std::size_t pos);
    // Groups opened and not yet closed among the tokens read; a close brace with none open
    // leaves it at 0.
    std::size_t Depth() const { return depth_; }

    // Skips the rest of the innermost open group (after its "{" was read, e.g. an unknown
    // destination "{\*\name ...}") and its close brace. False when the group never closes:
    // the tokenizer is then at the end. With no group open it skips nothing and is false.
    bool SkipGroup();

    std::string_view Text() const { return text_; }

private:
    std::string_view text_;
    Options options_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
};

// True when c, written right after a control word without its blank, would join the word
// (a letter, digit, '-' or blank).
bool JoinsWord(char c);

// True when the token stands for characters of the text: a run of text, a hex escape, a control
// symbol other than "\*" (an escaped character, a non-breaking space or hyphen), and the words
// \tab and \u. Paragraph and line ends are no characters here.
bool StandsForText(const Token& t);

// True when rtf ends in a control word without its blank delimiter, so text put right after
// it that starts with a character JoinsWord accepts needs a blank first.
bool EndsInOpenWord(std::string_view rtf, const Options& options = {});

// The position of the "}" that closes the group whose "{" is at open, respecting escapes,
// "\'hh" and (with a double-byte code page) trail bytes. npos when that group never closes
// or when text[open] is no "{". open should be a token's start.
std::size_t GroupEnd(std::string_view text, std::size_t open, const Options& options = {});

// The position of the next control word \name (whole words only: "par" does not find
// "\pard"; any number or none) at or after from, which should be a token's start. Escaped
// text ("\\par") is skipped. npos when there is none.
std::size_t FindWord(std::string_view text, std::string_view name, std::size_t from = 0,
                     const Options& options = {});

}  // namespace rtf
