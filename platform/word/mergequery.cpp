#include "platform/word/mergequery.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/dao/values.h"
#include "platform/runtime/text.h"

namespace word {

namespace {

struct Condition {
    std::string field, op, value;
};

// Reads the query's text as tokens: names, quoted texts, numbers, operators, parentheses.
std::vector<std::string> QueryTokens(const std::string& s, bool& ok) {
    std::vector<std::string> out;
    ok = true;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\'' || c == '"') {
            std::string v(1, '\'');
            std::size_t j = i + 1;
            for (; j < s.size(); ++j) {
                if (s[j] == c && j + 1 < s.size() && s[j + 1] == c) {
                    v += c;
                    ++j;
                } else if (s[j] == c) {
                    break;
                } else {
                    v += s[j];
                }
            }
            if (j >= s.size()) ok = false;
            out.push_back(v);
            i = j + 1;
        } else if (c == '[' || c == '`') {
            const char close = c == '[' ? ']' : '`';
            const std::size_t j = s.find(close, i + 1);
            if (j == std::string::npos) {
                ok = false;
                return out;
            }
            out.push_back("#" + s.substr(i + 1, j - i - 1));
            i = j + 1;
        } else if (c == '(' || c == ')' || c == ',') {
            out.push_back(std::string(1, c));
            ++i;
        } else if (c == '<' || c == '>' || c == '=') {
            std::string op(1, c);
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) op += s[i + 1];
            out.push_back(op);
            i += op.size();
        } else {
            std::size_t j = i;
            while (j < s.size() && std::string(" \t\r\n()<>=,'\"[`").find(s[j]) == std::string::npos) ++j;
            out.push_back(s.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

std::string Trimmed(const std::string& s) { return std::string(rt::TrimRightBlanks(rt::TrimLeftBlanks(s))); }

// A number as digits with "." or "," for the decimal point; none for other text.
std::optional<double> NumberOf(const std::string& text) {
    std::string s = Trimmed(text);
    if (s.find('.') == std::string::npos) std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> YesNoOf(const std::string& text) {
    const std::string s = rt::LCase(Trimmed(text));
    if (s == "1" || s == "-1" || s == "true" || s == "yes" || s == "on") return 1;
    if (s == "0" || s == "false" || s == "no" || s == "off") return 0;
    return std::nullopt;
}

std::optional<double> KeyOf(ValueKind kind, const std::string& text) {
    switch (kind) {
        case ValueKind::Number:
            return NumberOf(text);
        case ValueKind::YesNo:
            return YesNoOf(text);
        case ValueKind::Date: {
            double point = 0;
            if (dao::DatePoint(text, point)) return point;
            return std::nullopt;
        }
        case ValueKind::Text:
            break;
    }
    return std::nullopt;
}

bool Holds(const Condition& c, ValueKind kind, const std::string& value) {
    // A null of a typed field meets no condition, as in the database.
    if (kind != ValueKind::Text && Trimmed(value).empty()) return false;
    const int r = CompareMergeValues(kind, value, c.value);
    if (c.op == "=") return r == 0;
    if (c.op == "<>") return r != 0;
    if (c.op == "<") return r < 0;
    if (c.op == ">") return r > 0;
    if (c.op == "<=") return r <= 0;
    return r >= 0;
}

std::string Name(const std::string& token) {
    return token.size() > 1 && token[0] == '#' ? token.substr(1) : token;
}

// OR of AND groups; false when the part cannot be followed.
bool ParseWhere(const std::vector<std::string>& tk, std::vector<std::vector<Condition>>& groups) {
    groups.assign(1, {});
    std::size_t i = 0;
    while (i < tk.size()) {
        while (i < tk.size() && tk[i] == "(") ++i;
        if (i + 2 >= tk.size()) return false;
        Condition c;
        c.field = Name(tk[i]);
        c.op = tk[i + 1];
        if (c.op != "=" && c.op != "<>" && c.op != "<" && c.op != ">" && c.op != "<=" && c.op != ">=")
            return false;
        const std::string& v = tk[i + 2];
        c.value = !v.empty() && v[0] == '\'' ? v.substr(1) : v;
        groups.back().push_back(c);
        i += 3;
        while (i < tk.size() && tk[i] == ")") ++i;
        if (i == tk.size()) break;
        const std::string joiner = rt::UCase(tk[i]);
        if (joiner == "OR") {
            groups.emplace_back();
        } else if (joiner != "AND") {
            return false;
        }
        ++i;
    }
    return !groups.back().empty();
}

// The field a query names: its merge-field name, or the source's, without regard to case; -1
// when there is none.
int ColumnOf(const std::vector<std::string>& names, const std::string& field) {
    auto key = [](const std::string& name) {
        std::string k = rt::LCase(Trimmed(name));
        std::replace(k.begin(), k.end(), ' ', '_');
        return k;
    };
    const std::string wanted = key(field);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (key(names[i]) == wanted) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int CompareMergeValues(ValueKind kind, const std::string& a, const std::string& b) {
    if (kind != ValueKind::Text) {
        const std::optional<double> x = KeyOf(kind, a), y = KeyOf(kind, b);
        if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
        // A null before every value.
        const bool nullA = Trimmed(a).empty(), nullB = Trimmed(b).empty();
        if (nullA || nullB) return nullA == nullB ? 0 : (nullA ? -1 : 1);
    }
    return rt::CompareText(a, b);
}

void ApplyMergeQuery(const std::vector<std::string>& names, const std::vector<ValueKind>& kinds,
                     std::vector<std::vector<std::string>>& records, const std::string& sql) {
    bool ok = true;
    const std::vector<std::string> tk = QueryTokens(sql, ok);
    if (!ok) return;
    auto find = [&tk](const std::string& word, std::size_t from) {
        for (std::size_t i = from; i < tk.size(); ++i) {
            if (rt::UCase(tk[i]) == word) return i;
        }
        return tk.size();
    };
    auto kindOf = [&kinds](int col) {
        return static_cast<std::size_t>(col) < kinds.size() ? kinds[static_cast<std::size_t>(col)]
                                                            : ValueKind::Text;
    };
    static const std::string kNone;
    auto valueOf = [](const std::vector<std::string>& record, int col) -> const std::string& {
        return static_cast<std::size_t>(col) < record.size() ? record[static_cast<std::size_t>(col)] : kNone;
    };
    const std::size_t where = find("WHERE", 0);
    std::size_t order = find("ORDER", 0);
    if (order + 1 >= tk.size() || rt::UCase(tk[order + 1]) != "BY") order = tk.size();
    if (where < tk.size()) {
        const std::size_t end = order > where ? order : tk.size();
        std::vector<std::vector<Condition>> groups;
        if (ParseWhere({tk.begin() + static_cast<long>(where) + 1, tk.begin() + static_cast<long>(end)},
                       groups)) {
            // Each condition's field, found once; a field the records lack leaves them all.
            std::vector<std::vector<int>> columns;
            bool known = true;
            for (const auto& g : groups) {
                auto& cols = columns.emplace_back();
                for (const auto& c : g) {
                    cols.push_back(ColumnOf(names, c.field));
                    known = known && cols.back() >= 0;
                }
            }
            if (known) {
                std::vector<std::vector<std::string>> kept;
                for (auto& record : records) {
                    bool any = false;
                    for (std::size_t gi = 0; gi < groups.size() && !any; ++gi) {
                        bool all = true;
                        for (std::size_t ci = 0; ci < groups[gi].size() && all; ++ci) {
                            const int col = columns[gi][ci];
                            all = Holds(groups[gi][ci], kindOf(col), valueOf(record, col));
                        }
                        any = all;
                    }
                    if (any) kept.push_back(std::move(record));
                }
                records = std::move(kept);
            }
        }
    }
    if (order < tk.size()) {
        std::vector<std::pair<int, bool>> keys;  // column, descending
        for (std::size_t i = order + 2; i < tk.size(); ++i) {
            if (tk[i] == ",") continue;
            const int col = ColumnOf(names, Name(tk[i]));
            if (col < 0) return;
            bool desc = false;
            if (i + 1 < tk.size() && (rt::UCase(tk[i + 1]) == "DESC" || rt::UCase(tk[i + 1]) == "ASC")) {
                desc = rt::UCase(tk[i + 1]) == "DESC";
                ++i;
            }
            keys.emplace_back(col, desc);
        }
        std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
            for (const auto& [col, desc] : keys) {
                const int r = CompareMergeValues(kindOf(col), valueOf(a, col), valueOf(b, col));
                if (r != 0) return desc ? r > 0 : r < 0;
            }
            return false;
        });
    }
}

bool ReadMergeQuery(const std::string& sql, const std::vector<std::string>& names, MergeQueryParts& parts) {
    parts = {};
    bool ok = true;
    const std::vector<std::string> tk = QueryTokens(sql, ok);
    if (!ok) return false;
    auto find = [&tk](const std::string& word) {
        std::size_t i = 0;
        while (i < tk.size() && rt::UCase(tk[i]) != word) ++i;
        return i;
    };
    const std::size_t where = find("WHERE");
    std::size_t order = find("ORDER");
    if (order + 1 >= tk.size() || rt::UCase(tk[order + 1]) != "BY") order = tk.size();
    if (where < tk.size()) {
        const std::size_t end = order > where ? order : tk.size();
        std::vector<std::vector<Condition>> groups;
        if (!ParseWhere({tk.begin() + static_cast<long>(where) + 1, tk.begin() + static_cast<long>(end)},
                        groups))
            return false;
        for (const auto& g : groups) {
            for (const Condition& c : g) {
                const bool orJoin = &c == &g.front() && &g != &groups.front();
                parts.conditions.push_back({orJoin, c.field, ColumnOf(names, c.field), c.op, c.value});
            }
        }
    }
    for (std::size_t i = order + 2; i < tk.size(); ++i) {
        if (tk[i] == ",") continue;
        QuerySortKey key{Name(tk[i]), ColumnOf(names, Name(tk[i])), false};
        if (i + 1 < tk.size() && (rt::UCase(tk[i + 1]) == "DESC" || rt::UCase(tk[i + 1]) == "ASC")) {
            key.descending = rt::UCase(tk[i + 1]) == "DESC";
            ++i;
        }
        parts.order.push_back(key);
    }
    return true;
}

}  // namespace word
