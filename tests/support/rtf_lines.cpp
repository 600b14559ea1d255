#include "tests/support/rtf_lines.h"

#include "platform/rtf/token.h"

namespace testsupport {

std::string TextOfLines(const std::string& rtfText) {
    std::string out;
    const std::size_t body = rtfText.find("\\sectd");
    rtf::Tokenizer tok(std::string_view(rtfText).substr(body == std::string::npos ? 0 : body));
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        if (t.kind == rtf::TokenKind::Text) out += tok.Text().substr(t.begin, t.size());
        if (t.IsWord("par")) out += "/";
        if (t.IsWord("cell")) out += "|";
    }
    return out;
}

}  // namespace testsupport
