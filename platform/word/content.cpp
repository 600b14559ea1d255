#include "platform/word/content.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/rtf/escape.h"
#include "platform/rtf/token.h"

namespace word::detail {

namespace {

constexpr std::string_view kDefaultProlog =
    "\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
    "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440 ";

// Control words with which a document's text begins: the prolog ends before the first one.
bool StartsBody(std::string_view word) {
    static constexpr std::array<std::string_view, 34> kWords = {
        "pard", "plain", "par", "sectd", "sect", "trowd", "intbl", "line", "tab", "cell", "row", "page",
        "f",    "fs",    "b",   "i",     "ul",   "cf",    "cb",    "s",    "ql",  "qc",   "qr",  "qj",
        "li",   "ri",    "fi",  "sb",    "sa",   "sl",    "lang",  "u",    "shp", "field"};
    return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// Destinations that belong to the prolog when they come before the text.
bool PrologGroup(const rtf::Token& first) {
    static constexpr std::array<std::string_view, 12> kGroups = {
        "fonttbl", "colortbl", "stylesheet", "info",    "listtable",    "listoverridetable",
        "revtbl",  "rsidtbl",  "generator",  "filetbl", "latentstyles", "xmlnstbl"};
    if (first.kind == rtf::TokenKind::Symbol) return first.name == "*";
    return first.kind == rtf::TokenKind::Word &&
           std::find(kGroups.begin(), kGroups.end(), first.name) != kGroups.end();
}

// Words that stand for a character of the text.
bool CharacterWord(std::string_view word) {
    static constexpr std::array<std::string_view, 16> kWords = {
        "par",    "line",   "tab",    "cell",   "row",       "sect",      "page", "emdash",
        "endash", "bullet", "lquote", "rquote", "ldblquote", "rdblquote", "u",    "chpgn"};
    return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// Groups that are one character (a field, a picture, an object) or none (a destination).
enum class GroupKind { Transparent, OneCharacter, NoCharacter };
GroupKind KindOfGroup(const rtf::Token& first) {
    if (first.kind == rtf::TokenKind::Symbol && first.name == "*") return GroupKind::NoCharacter;
    if (first.kind != rtf::TokenKind::Word) return GroupKind::Transparent;
    if (first.name == "field" || first.name == "pict" || first.name == "object" || first.name == "shp" ||
        first.name == "shpgrp") {
        return GroupKind::OneCharacter;
    }
    return GroupKind::Transparent;
}

// Whether a prolog group still follows at pos, after nothing but formatting words: a writer
// may set its default language or font before its font table ("\\lang1033{\\fonttbl...").
bool PrologGroupFollows(std::string_view text, std::size_t pos) {
    rtf::Tokenizer ahead(text);
    ahead.Seek(pos);
    for (rtf::Token t = ahead.Next(); t.kind != rtf::TokenKind::End; t = ahead.Next()) {
        if (t.kind == rtf::TokenKind::LineEnd) continue;
        if (t.kind == rtf::TokenKind::Word && !CharacterWord(t.name)) continue;
        if (t.kind != rtf::TokenKind::GroupOpen) return false;
        const rtf::Token first = rtf::TokenAt(text, t.end);  // a table by name, not any "\\*" group
        return first.kind == rtf::TokenKind::Word && PrologGroup(first);
    }
    return false;
}

struct Unit {
    std::size_t begin, end;
};

// The characters of a balanced body, in order.
std::vector<Unit> Units(std::string_view body) {
    std::vector<Unit> units;
    rtf::Tokenizer tok(body);
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        switch (t.kind) {
            case rtf::TokenKind::GroupOpen: {
                const GroupKind kind = KindOfGroup(tok.Peek());
                if (kind == GroupKind::Transparent) break;
                const std::size_t close = rtf::GroupEnd(body, t.begin);
                if (close == rtf::npos) return units;
                if (kind == GroupKind::OneCharacter) units.push_back({t.begin, close + 1});
                tok.Seek(close + 1);
                break;
            }
            case rtf::TokenKind::Text:
                for (std::size_t i = t.begin; i < t.end; ++i) units.push_back({i, i + 1});
                break;
            case rtf::TokenKind::HexByte:
                units.push_back({t.begin, t.end});
                break;
            case rtf::TokenKind::Symbol:
                if (t.name != "*") units.push_back({t.begin, t.end});
                break;
            case rtf::TokenKind::Word:
                if (CharacterWord(t.name)) units.push_back({t.begin, t.end});
                break;
            default:
                break;
        }
    }
    return units;
}

// The token that ends exactly at pos, if any (kind End when none).
rtf::Token TokenEndingAt(std::string_view body, std::size_t pos) {
    rtf::Tokenizer tok(body);
    rtf::Token last;
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End && t.end <= pos; t = tok.Next()) last = t;
    return last.end == pos ? last : rtf::Token{};
}

// A fragment of RTF made balanced: a backslash at its end goes (it would escape what comes
// next) and the groups it leaves open are closed.
std::string Closed(std::string text) {
    rtf::Tokenizer count(text);
    rtf::Token last;
    for (rtf::Token t = count.Next(); t.kind != rtf::TokenKind::End; t = count.Next()) last = t;
    if (last.kind == rtf::TokenKind::TrailingBackslash) text.erase(last.begin);
    text.append(count.Depth(), '}');
    return text;
}

// The body read from the tokenizer up to the close of the document's group, closing what
// is left open at the end of the input.
std::string RestOfBody(rtf::Tokenizer& tok, std::size_t from, std::string_view text) {
    tok.Seek(from);
    const long base = static_cast<long>(tok.Depth());
    std::size_t end = text.size();
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        if (t.kind == rtf::TokenKind::GroupClose && static_cast<long>(tok.Depth()) < base) {
            end = t.begin;
            break;
        }
    }
    std::string body(text.substr(from, end - from));
    // A document that never closed: what its body left open is closed.
    return end == text.size() ? Closed(std::move(body)) : body;
}

// A "{\*\docvar {name}{value}}" group among the prolog's own groups: where it lies and,
// when it holds both, the insides of its name and value groups.
struct DocvarGroup {
    std::size_t begin, end;
    bool complete = false;
    std::string_view name, value;
};

std::vector<DocvarGroup> DocvarGroups(std::string_view prolog) {
    std::vector<DocvarGroup> groups;
    rtf::Tokenizer tok(prolog);
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        if (t.kind != rtf::TokenKind::GroupOpen) continue;
        const std::size_t close = rtf::GroupEnd(prolog, t.begin);
        if (close == rtf::npos) break;
        tok.Seek(close + 1);  // what lies inside another group is none of the prolog's own
        const rtf::Token star = rtf::TokenAt(prolog, t.end);
        if (star.kind != rtf::TokenKind::Symbol || star.name != "*" ||
            !rtf::TokenAt(prolog, star.end).IsWord("docvar"))
            continue;
        DocvarGroup g{t.begin, close + 1, false, {}, {}};
        // The first two groups inside are the name and the value.
        std::size_t parts[2][2];
        int found = 0;
        for (std::size_t at = rtf::TokenAt(prolog, star.end).end; at < close && found < 2;) {
            const rtf::Token inner = rtf::TokenAt(prolog, at);
            if (inner.kind != rtf::TokenKind::GroupOpen) {
                at = inner.end;
                continue;
            }
            const std::size_t end = rtf::GroupEnd(prolog, inner.begin);
            parts[found][0] = inner.end;
            parts[found][1] = end;
            ++found;
            at = end + 1;
        }
        if (found == 2) {
            g.complete = true;
            g.name = prolog.substr(parts[0][0], parts[0][1] - parts[0][0]);
            g.value = prolog.substr(parts[1][0], parts[1][1] - parts[1][0]);
        }
        groups.push_back(g);
    }
    return groups;
}

// The text of a name or value: its escapes decoded, raw line ends left out as RTF has them.
std::string VariableText(std::string_view rtfText) {
    std::string out;
    for (std::size_t at = 0; at < rtfText.size();) {
        const rtf::Token t = rtf::TokenAt(rtfText, at);
        if (t.kind != rtf::TokenKind::LineEnd) out += rtf::Unescape(rtfText.substr(t.begin, t.size()));
        at = t.end;
    }
    return out;
}

bool NeedsDelimiter(const rtf::Token& before) {
    return before.kind == rtf::TokenKind::Word && !before.delimited;
}

}  // namespace

Content::Content() : prolog_(kDefaultProlog) {}

bool Content::LooksLikeRtf(const std::string& bytes) {
    const std::size_t at = bytes.find_first_not_of(" \t\r\n");
    return at != std::string::npos && bytes.compare(at, 5, "{\\rtf") == 0;
}

Content Content::FromRtf(const std::string& rtfText) {
    if (!LooksLikeRtf(rtfText)) return FromPlainText(rtfText);
    Content c;
    c.prolog_.clear();
    const std::string_view text(rtfText);
    rtf::Tokenizer tok(text);
    tok.Seek(text.find('{'));
    tok.Next();                 // {
    rtf::Token t = tok.Next();  // \rtf1
    std::size_t bodyFrom = text.size();
    for (t = tok.Peek(); t.kind != rtf::TokenKind::End; t = tok.Peek()) {
        if (t.kind == rtf::TokenKind::GroupClose) {
            bodyFrom = t.begin;
            break;
        }
        if (t.kind == rtf::TokenKind::GroupOpen) {
            const rtf::Token first = rtf::TokenAt(text, t.end);
            if (!PrologGroup(first)) {
                bodyFrom = t.begin;
                break;
            }
            const std::size_t close = rtf::GroupEnd(text, t.begin);
            if (close == rtf::npos) {  // a table left open: the rest is damaged, kept as prolog
                c.prolog_.append(text.substr(t.begin));
                c.TakeVariables();
                return c;
            }
            c.prolog_.append(text.substr(t.begin, close + 1 - t.begin));
            tok.Seek(close + 1);
            continue;
        }
        const bool formatting = t.kind == rtf::TokenKind::Word && !CharacterWord(t.name);
        if (formatting && StartsBody(t.name) && PrologGroupFollows(text, t.end)) {
            c.prolog_.append(text.substr(t.begin, t.size()));
            tok.Next();
            continue;
        }
        if ((t.kind == rtf::TokenKind::Word && StartsBody(t.name)) || t.kind == rtf::TokenKind::Text ||
            t.kind == rtf::TokenKind::HexByte || t.kind == rtf::TokenKind::Symbol) {
            bodyFrom = t.begin;
            break;
        }
        c.prolog_.append(text.substr(t.begin, t.size()));
        tok.Next();
    }
    c.TakeVariables();
    if (!c.prolog_.empty() && NeedsDelimiter(TokenEndingAt(c.prolog_, c.prolog_.size()))) c.prolog_ += ' ';
    if (bodyFrom < text.size()) c.body_ = RestOfBody(tok, bodyFrom, text);
    c.selStart_ = c.selEnd_ = c.body_.size();
    c.HomeStory();
    return c;
}

Content Content::FromPlainText(const std::string& text) {
    Content c;
    c.InsertText(text);
    c.HomeStory();
    return c;
}

void Content::TakeVariables() {
    prolog_ = Closed(std::move(prolog_));
    variables_.clear();
    std::string rest;
    std::size_t from = 0;
    for (const DocvarGroup& g : DocvarGroups(prolog_)) {
        if (g.complete) variables_.emplace_back(VariableText(g.name), VariableText(g.value));
        rest.append(prolog_, from, g.begin - from);
        from = g.end;
    }
    rest.append(prolog_, from);
    prolog_ = std::move(rest);
}

std::string Content::ToRtf(const std::vector<std::pair<std::string, std::string>>& variables) const {
    std::string out = "{\\rtf1";
    if (!prolog_.empty() && prolog_.front() != '\\' && prolog_.front() != '{') out += ' ';
    out += prolog_;
    // Every byte of a name or value is written so that it reads back as it was: line ends and
    // tabs as their hex escapes, not as paragraph and tab words.
    const rtf::EscapeOptions exact{.lineBreak = std::nullopt, .tab = std::nullopt};
    for (const auto& [name, value] : variables) {
        out += "{\\*\\docvar {";
        rtf::AppendEscaped(out, name, exact);
        out += "}{";
        rtf::AppendEscaped(out, value, exact);
        out += "}}";
    }
    out += body_;
    out += "}";
    return out;
}

void Content::HomeStory() { selStart_ = selEnd_ = 0; }
void Content::EndStory() { selStart_ = selEnd_ = body_.size(); }
void Content::WholeStory() {
    selStart_ = 0;
    selEnd_ = body_.size();
}

void Content::EraseRange(std::size_t from, std::size_t to) {
    if (from == 0 && to >= body_.size()) {
        body_.clear();
        selStart_ = selEnd_ = 0;
        return;
    }
    // Only characters go: the formatting and the groups around them stay balanced.
    std::vector<Unit> units = Units(body_);
    std::size_t caret = from;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        if (it->begin < from || it->end > to) continue;
        body_.erase(it->begin, it->end - it->begin);
        caret = it->begin;
    }
    caret = std::min(caret, from);
    // Groups left empty at the caret go with their character.
    while (caret > 0 && caret < body_.size() &&
           TokenEndingAt(body_, caret).kind == rtf::TokenKind::GroupOpen && body_[caret] == '}') {
        body_.erase(caret - 1, 2);
        --caret;
    }
    selStart_ = selEnd_ = caret;
}

void Content::Delete(int count) {
    if (selStart_ != selEnd_) {
        EraseRange(selStart_, selEnd_);
        return;
    }
    for (int n = 0; n < count; ++n) {
        std::vector<Unit> units = Units(body_);
        auto it =
            std::find_if(units.begin(), units.end(), [this](const Unit& u) { return u.begin >= selStart_; });
        if (it == units.end()) return;  // the document's last paragraph mark cannot be deleted
        EraseRange(it->begin, it->end);
    }
}

void Content::Backspace() {
    if (selStart_ != selEnd_) {
        EraseRange(selStart_, selEnd_);
        return;
    }
    std::vector<Unit> units = Units(body_);
    auto it =
        std::find_if(units.rbegin(), units.rend(), [this](const Unit& u) { return u.end <= selStart_; });
    if (it == units.rend()) return;
    EraseRange(it->begin, it->end);
}

bool Content::AtStoryStart() const {
    std::vector<Unit> units = Units(body_);
    return units.empty() || units.front().begin >= selStart_;
}

void Content::Insert(const Content& other) {
    if (selStart_ != selEnd_) EraseRange(selStart_, selEnd_);
    if (AtStoryStart()) prolog_ = other.prolog_;
    std::string piece = other.body_;
    if (piece.empty()) return;
    if (NeedsDelimiter(TokenEndingAt(body_, selStart_))) piece.insert(0, " ");
    if (NeedsDelimiter(TokenEndingAt(piece, piece.size()))) piece += ' ';
    body_.insert(selStart_, piece);
    selStart_ = selEnd_ = selStart_ + piece.size();
}

void Content::InsertText(const std::string& text) {
    if (selStart_ != selEnd_) EraseRange(selStart_, selEnd_);
    std::string piece = rtf::Escape(text);
    if (piece.empty()) return;
    if (NeedsDelimiter(TokenEndingAt(body_, selStart_))) piece.insert(0, " ");
    if (NeedsDelimiter(TokenEndingAt(piece, piece.size()))) piece += ' ';
    body_.insert(selStart_, piece);
    selStart_ = selEnd_ = selStart_ + piece.size();
}

std::string Content::PlainText() const {
    std::string out;
    for (const Unit& u : Units(body_)) {
        const rtf::Token t = rtf::TokenAt(body_, u.begin);
        if (t.kind == rtf::TokenKind::GroupOpen) {
            continue;  // a field, picture or object
        } else if (t.kind == rtf::TokenKind::Word) {
            if (t.name == "par" || t.name == "line") out += "\r\n";
            if (t.name == "tab" || t.name == "cell") out += "\t";
            if (t.name == "row") out += "\r\n";
        } else {
            out += rtf::Unescape(std::string_view(body_).substr(u.begin, u.end - u.begin));
        }
    }
    return out;
}

}  // namespace word::detail
