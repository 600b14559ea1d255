#include "platform/rtf/token.h"

namespace rtf {

bool IsLeadByte(int, unsigned char) { return false; }
Token TokenAt(std::string_view, std::size_t, const Options&) { return {}; }
Tokenizer::Tokenizer(std::string_view text, Options options) : text_(text), options_(options) {}
Token Tokenizer::Next() { return {}; }
Token Tokenizer::Peek() const { return {}; }
void Tokenizer::Seek(std::size_t pos) { pos_ = pos; }
bool Tokenizer::SkipGroup() { return false; }
std::size_t GroupEnd(std::string_view, std::size_t, const Options&) { return npos; }
std::size_t FindWord(std::string_view, std::string_view, std::size_t, const Options&) { return npos; }

}  // namespace rtf
