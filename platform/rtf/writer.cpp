#include "platform/rtf/writer.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/rtf/token.h"

namespace rtf {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void CheckName(std::string_view name) {
    if (name.empty()) throw std::invalid_argument("rtf::Writer: empty control word");
    for (char c : name) {
        if (!IsLetter(c)) throw std::invalid_argument("rtf::Writer: control word " + std::string(name));
    }
}

// True when the text run [t.begin, t.end) ends in a lead byte without its trail byte.
bool EndsInLoneLeadByte(std::string_view rtf, const Token& t, int codePage) {
    std::size_t i = t.begin;
    while (i + 1 < t.end)
        i += IsLeadByte(codePage, static_cast<unsigned char>(rtf[i])) &&
                     IsTrailByte(static_cast<unsigned char>(rtf[i + 1]))
                 ? 2
                 : 1;
    return i + 1 == t.end && IsLeadByte(codePage, static_cast<unsigned char>(rtf[i]));
}

}  // namespace

Writer::Writer(std::string& out, EscapeOptions textOptions) : out_(out), textOptions_(textOptions) {}

Writer::~Writer() { Finish(); }

void Writer::OpenGroup() {
    out_ += '{';
    ++depth_;
    wordPending_ = false;
}

void Writer::CloseGroup() {
    if (depth_ == 0) return;
    out_ += '}';
    --depth_;
    wordPending_ = false;
}

void Writer::CloseTo(int depth) {
    while (depth_ > depth) CloseGroup();
}

void Writer::Word(std::string_view name) {
    CheckName(name);
    out_ += '\\';
    out_ += name;
    wordPending_ = true;
}

void Writer::Word(std::string_view name, std::int32_t param) {
    CheckName(name);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, param).ptr;
    out_ += '\\';
    out_ += name;
    out_.append(digits, static_cast<std::size_t>(end - digits));
    wordPending_ = true;
}

void Writer::Symbol(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E || IsLetter(c) || (c >= '0' && c <= '9') || c == '\'')
        throw std::invalid_argument("rtf::Writer: control symbol " + std::to_string(u));
    const char sym[2] = {'\\', c};
    out_.append(sym, 2);
    wordPending_ = false;
}

// Whatever was just appended from mark on: a blank first when it would join a pending word.
void Writer::BeforeText(std::size_t mark) {
    if (out_.size() == mark) return;  // nothing written: the word is still pending
    if (wordPending_ && JoinsWord(out_[mark])) out_.insert(mark, 1, ' ');
    wordPending_ = false;
}

void Writer::Text(std::string_view text) {
    const std::size_t mark = out_.size();
    AppendEscaped(out_, text, textOptions_);
    BeforeText(mark);
}

void Writer::Raw(std::string_view rtf) {
    const std::size_t mark = out_.size();
    std::size_t copied = 0;  // rtf[0, copied) has been appended
    const Options syntax{textOptions_.codePage};
    bool endsInWord = false;
    for (std::size_t i = 0; i < rtf.size();) {
        const Token t = TokenAt(rtf, i, syntax);
        i = t.end;
        const bool strayClose = t.kind == TokenKind::GroupClose && depth_ == 0;
        const bool atEnd = t.end == rtf.size();
        const bool cutShort =
            t.kind == TokenKind::TrailingBackslash || (atEnd && t.kind == TokenKind::BadHex);
        if (strayClose || cutShort) {
            out_.append(rtf.data() + copied, t.begin - copied);
            copied = t.end;
            // A word before the dropped brace keeps apart from the text after it.
            if (strayClose && endsInWord) {
                out_ += ' ';
                endsInWord = false;
            }
            continue;
        }
        // A double-byte character cut short: its lead byte would take what is written next.
        if (atEnd && t.kind == TokenKind::Text && EndsInLoneLeadByte(rtf, t, syntax.codePage)) {
            out_.append(rtf.data() + copied, t.end - 1 - copied);
            copied = t.end;
        }
        if (t.kind == TokenKind::GroupOpen) ++depth_;
        if (t.kind == TokenKind::GroupClose) --depth_;
        endsInWord = t.kind == TokenKind::Word && !t.delimited;
    }
    out_.append(rtf.data() + copied, rtf.size() - copied);
    if (out_.size() == mark) return;
    BeforeText(mark);
    wordPending_ = endsInWord;
}

void Writer::LineEnd() {
    out_ += "\r\n";
    wordPending_ = false;
}

void Writer::Finish() { CloseTo(0); }

Writer::Group::Group(Writer& w) : w_(w), outer_(w.Depth()) { w_.OpenGroup(); }

Writer::Group::~Group() { w_.CloseTo(outer_); }

}  // namespace rtf
