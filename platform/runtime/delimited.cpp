/*
 * Splits separated lines into pieces and strips double-quote quoting from tab fields and header
 * names. SplitAt is the base that SeparatedHeaderNames builds on: it splits first, then rejoins
 * pieces whose opening quote closes in a later piece. Each join is tested with ClosesQuote, and
 * UnpairQuotes collapses the doubled quotes. UnquoteTabField strips the outer quotes itself and
 * shares UnpairQuotes. When a quote never closes, the rejoined result is dropped and the pieces
 * are read again plainly.
 */
#include "platform/runtime/delimited.h"

namespace rt {

// n separators give n + 1 pieces, empty ones included: "a,,b" at "," gives "a", "", "b", and a
// line without the separator gives itself as the only piece.
std::vector<std::string> SplitAt(std::string_view line, std::string_view separator) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0;;) {
        const std::size_t next = line.find(separator, at);
        pieces.emplace_back(
            line.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return pieces;
        at = next + separator.size();
    }
}

void UnpairQuotes(std::string& v) {
    // Copying starts at the first pair and compacts the text in place, out never running ahead of
    // i: four quotes between a and b become two.
    std::size_t from = v.find("\"\"");
    if (from == std::string::npos) return;
    std::size_t out = from;
    for (std::size_t i = from; i < v.size(); ++i) {
        v[out++] = v[i];
        if (v[i] == '"' && i + 1 < v.size() && v[i + 1] == '"') ++i;
    }
    v.resize(out);
}

bool ClosesQuote(std::string_view v) {
    std::size_t n = 0;
    while (n < v.size() && v[v.size() - 1 - n] == '"') ++n;
    // One trailing quote closes, two are a doubled pair and stay open, and three are a pair plus a
    // closing quote.
    return n % 2 == 1;
}

void UnquoteTabField(std::string& v) {
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return;
    v.pop_back();
    v.erase(0, 1);
    UnpairQuotes(v);
}

std::vector<std::string> SeparatedHeaderNames(std::string_view line, std::string_view separator) {
    const std::vector<std::string> pieces = SplitAt(line, separator);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::string name = pieces[i];
        if (!name.empty() && name.front() == '"') {
            name.erase(0, 1);
            while (!ClosesQuote(name) && i + 1 < pieces.size()) name += std::string(separator) + pieces[++i];
            if (!ClosesQuote(name)) {
                // SplitAt always gives at least one piece, so an empty names list can only mean an
                // open quote, which selects the fallback below.
                names.clear();
                break;
            }
            name.pop_back();
            UnpairQuotes(name);
        }
        names.push_back(std::move(name));
    }
    if (!names.empty()) return names;
    // A quote left open: the plain split.
    for (std::string name : pieces) {
        if (!name.empty() && name.front() == '"') {
            name.erase(0, 1);
            if (!name.empty() && name.back() == '"') name.pop_back();
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace rt
