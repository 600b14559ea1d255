// Document variables of an address list, and undoing RTF escapes in their names and values.
#include "data/RTF_DocVars.h"

#include "data/RTF_Data_Internal.h"
#include "engine/wz_Kelto.h"

namespace kelto {

using namespace listdata;

namespace {

constexpr std::string_view kDocVar = "{\\*\\docvar";

// The next "{" at or after from (a token's start); npos when none.
std::size_t NextGroupOpen(std::string_view text, std::size_t from, const rtf::Options& syntax) {
    rtf::Tokenizer t(text, syntax);
    t.Seek(from);
    for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
        if (k.kind == rtf::TokenKind::GroupOpen) return k.begin;
    }
    return rtf::npos;
}

}  // namespace

std::string rtfDecodeEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Default options: the list's code page is not applied here, so raw double-byte text is split
    // as single bytes.
    rtf::Tokenizer t(text);
    for (rtf::Token k = t.Next(); k.kind != rtf::TokenKind::End; k = t.Next()) {
        switch (k.kind) {
            case rtf::TokenKind::HexByte:
                // The byte the two hex digits give, appended as it is.
                out += static_cast<char>(k.byte);
                break;
            case rtf::TokenKind::Word:
            case rtf::TokenKind::Symbol:
                // The backslash goes; what it escaped or began stays.
                out.append(text.substr(k.begin + 1, k.size() - 1));
                break;
            default:  // text, braces, a damaged "\'", a backslash at the end: as they stand
                out.append(text.substr(k.begin, k.size()));
        }
    }
    return out;
}

std::string rtfDocVarBlock(const std::string& text) {
    const rtf::Options syntax = ListSyntax(text);
    // Every variable group lies between the start of the first group and the end of the last one,
    // including any text between the groups.
    std::size_t start = FindGroupStart(text, kDocVar, 0, syntax);
    if (start == rtf::npos) return "";
    std::size_t last = start;
    for (std::size_t p = start; p != rtf::npos; p = FindGroupStart(text, kDocVar, p + 1, syntax)) last = p;
    // The closing brace of the last group, kept in the result by the + 1; an unclosed last group
    // gives "".
    std::size_t end = rtf::GroupEnd(text, last, syntax);
    if (end == rtf::npos) return "";
    return text.substr(start, end - start + 1);
}

bool rtfFixDocVarBlock(std::string& block) {
    bool changed = false;
    // Repeats because one replacement can form a new escape: "\\'5c'5c" becomes "\'5c" and then
    // "\".
    while (block.find("\\'5c") != std::string::npos) {
        block = ReplaceAll(block, "\\'5c", "\\");
        changed = true;
    }
    return changed;
}

// In each variable group, the name is the inside of the first nested group and the value the
// inside of the second: "{\*\docvar {Ort}{Bonn}}" gives Ort and Bonn.
void rtfDocVars(const std::string& block, std::vector<FieldPair>& list, int& count) {
    list.clear();
    const rtf::Options syntax = ListSyntax(block);
    for (std::size_t p = FindGroupStart(block, kDocVar, 0, syntax); p != rtf::npos;
         p = FindGroupStart(block, kDocVar, p + 1, syntax)) {
        std::size_t end = rtf::GroupEnd(block, p, syntax);
        // An unclosed group is taken to run to the end of the block.
        if (end == rtf::npos) end = block.size();
        // Cutting the view at the group's end keeps the inner searches from reaching into the next
        // variable.
        std::string_view group = std::string_view(block).substr(0, end);
        std::size_t g1 = NextGroupOpen(group, p + 1, syntax);
        std::size_t e1 = g1 == rtf::npos ? rtf::npos : rtf::GroupEnd(group, g1, syntax);
        // A group without a closed name group is skipped; a missing value group keeps the variable
        // with an empty value.
        if (e1 == rtf::npos) continue;
        FieldPair var;
        var.Name = rtfDecodeEscapes(group.substr(g1 + 1, e1 - g1 - 1));
        std::size_t g2 = NextGroupOpen(group, e1 + 1, syntax);
        std::size_t e2 = g2 == rtf::npos ? rtf::npos : rtf::GroupEnd(group, g2, syntax);
        if (e2 != rtf::npos) var.Value = rtfDecodeEscapes(group.substr(g2 + 1, e2 - g2 - 1));
        list.push_back(std::move(var));
    }
    // count is always the size of list, 0 when the block has no variables.
    count = static_cast<int>(list.size());
}

}  // namespace kelto
