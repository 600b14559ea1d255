// Shared inside the builder's modules: a reader of RTF syntax (control words, symbols, group
// braces, text) and the resets of the builder's parts.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kelto {
namespace rtfscan {

enum class TokenKind { Text, Word, Symbol, Open, Close };

// One token of RTF at [begin, end). A control word's name is [begin + 1, nameEnd), its number
// [paramBegin, paramEnd) (empty when it has none), and end includes its blank delimiter.
struct Token {
    TokenKind kind = TokenKind::Text;
    std::size_t begin = 0, end = 0;
    std::size_t nameEnd = 0, paramBegin = 0, paramEnd = 0;
};

bool IsAlpha(char c);
bool IsDigit(char c);
Token NextToken(const std::string& s, std::size_t i);
std::string WordName(const std::string& s, const Token& t);
std::string WordParam(const std::string& s, const Token& t);
// Position of the control word \<name> (without a number) at or after from; npos when none.
std::size_t FindWord(const std::string& s, const std::string& name, std::size_t from);
std::size_t FindLastWord(const std::string& s, const std::string& name);
// Every \<name> (without a number) replaced by repl, its delimiter kept.
std::string ReplaceWord(const std::string& s, const std::string& name, const std::string& repl);
// Position of the brace that closes the group opened at open; s.size() when it is never closed.
std::size_t GroupEnd(const std::string& s, std::size_t open);
// s with closing braces that close nothing dropped and the groups left open closed.
std::string Balance(const std::string& s);
// The groups at the top level of s, each with its braces.
std::vector<std::string> TopGroups(const std::string& s);

}  // namespace rtfscan

void ResetRtfTextState();
void ResetRtfInputs();

}  // namespace kelto
