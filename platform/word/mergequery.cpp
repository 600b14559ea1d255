/*
 * Reads a merge query's WHERE and ORDER BY parts and applies them to records held as text.
 * QueryTokens splits the statement into tokens, and ParseQuery and ParseWhere turn those tokens
 * into OR-of-AND condition groups and a list of sort fields. ApplyMergeQuery binds each named
 * field to a column, filters and stable-sorts the record indexes, then moves the records, and
 * their date points, into the new order. Values wraps the caller's vectors by reference, so each
 * comparison reads a field's text and, for a typed field, its numeric key; Compare uses that key
 * before it falls back to text. ReadMergeQuery runs the same parse and reports the conditions as
 * one flat list for display.
 */
#include "platform/word/mergequery.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/dao/values.h"
#include "platform/runtime/text.h"

namespace word {

namespace {

// A condition as written: the field name without its bracket marker, the operator text, and the
// value without its quote marker.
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
            // A quoted token always starts with a single quote, whichever quote opened it, so
            // later steps can tell a text from a bare name or number. A quoted word such as
            // 'where' is never taken for a keyword. A doubled quote inside yields one, so
            // 'O''Neil' gives the token 'O'Neil.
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
            // An unterminated quote still yields its token, but it marks the whole text
            // unreadable.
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
            // Bracketed or back-quoted names get a leading '#' so they never match a keyword; Name
            // strips it again. An unclosed bracket ends the reading at once.
            out.push_back("#" + s.substr(i + 1, j - i - 1));
            i = j + 1;
        } else if (c == '(' || c == ')' || c == ',') {
            out.push_back(std::string(1, c));
            ++i;
        } else if (c == '<' || c == '>' || c == '=') {
            std::string op(1, c);
            // A two-character operator is any operator character followed by '=', or "<>";
            // ParseWhere rejects whatever it does not list.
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
    // Commas become points only when no point is present: "1,5" reads as 1.5. But "1.234,5" keeps
    // its comma, and because strtod must consume the whole text, it reads as no number.
    if (s.find('.') == std::string::npos) std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> YesNoOf(const std::string& text) {
    // The match is case-insensitive after trimming; anything else, a blank included, has no key,
    // so Compare falls back to text.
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
            // When dao::DatePoint cannot read the text, the value has no key.
            if (dao::DatePoint(text, point)) return point;
            return std::nullopt;
        }
        case ValueKind::Text:
            break;
    }
    return std::nullopt;
}

// Two values of a kind, each with its key (none when it does not read as its kind).
int Compare(ValueKind kind, const std::string& a, const std::optional<double>& x, const std::string& b,
            const std::optional<double>& y) {
    if (kind != ValueKind::Text) {
        // Typed values compare by key only when both read as their kind: for Number, "10" against
        // "9,5" reads 10 and 9.5 and returns 1.
        if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
        // A null before every value.
        const bool nullA = Trimmed(a).empty(), nullB = Trimmed(b).empty();
        // A blank value is a null and sorts first; two nulls are equal. A non-blank value without
        // a key, such as a filter's "abc" against numbers, drops through to the text comparison
        // below.
        if (nullA || nullB) return nullA == nullB ? 0 : (nullA ? -1 : 1);
    }
    return rt::CompareText(a, b);
}

std::string Name(const std::string& token) {
    // Strips the '#' that marks a bracketed name; a lone "#" is kept as it stands.
    return token.size() > 1 && token[0] == '#' ? token.substr(1) : token;
}

// OR of AND groups; false when the part cannot be followed.
bool ParseWhere(const std::vector<std::string>& tk, std::vector<std::vector<Condition>>& groups) {
    // Starts with one empty group. Each OR opens another group, and each condition joins the last
    // one, so "a=1 OR b=2 AND c=3" gives {{a=1},{b=2,c=3}}.
    groups.assign(1, {});
    std::size_t i = 0;
    while (i < tk.size()) {
        while (i < tk.size() && tk[i] == "(") ++i;
        // A condition needs three tokens: field, operator and value.
        if (i + 2 >= tk.size()) return false;
        Condition c;
        c.field = Name(tk[i]);
        c.op = tk[i + 1];
        if (c.op != "=" && c.op != "<>" && c.op != "<" && c.op != ">" && c.op != "<=" && c.op != ">=")
            return false;
        const std::string& v = tk[i + 2];
        // Only a quoted value loses its marker; a number or bare word stays as written.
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
    // A trailing OR leaves the last group empty, which makes the WHERE unreadable.
    return !groups.back().empty();
}

// The field a query names: its merge-field name, or the source's, without regard to case; -1
// when there is none.
int ColumnOf(const std::vector<std::string>& names, const std::string& field) {
    // Both sides are trimmed and lowercased, and blanks become '_', so "First Name" matches
    // "first_name". The first match wins.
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

// The records' values as the query compares them: each value's text and, for a typed field,
// its key (a Date field's from the database's own value where it is given).
class Values {
public:
    // Keeps only references and a pointer, so the vectors must outlive this object.
    // ApplyMergeQuery builds it locally and replaces the records only after its last use.
    Values(const std::vector<ValueKind>& kinds, const std::vector<std::vector<std::string>>& records,
           const DatePoints* points)
        : kinds_(kinds), records_(records), points_(points) {}

    ValueKind Kind(int col) const {
        return static_cast<std::size_t>(col) < kinds_.size() ? kinds_[static_cast<std::size_t>(col)]
                                                             : ValueKind::Text;
    }
    // A column past the record's end reads as the empty text, which is a null for a typed field.
    // The record index must be in range.
    const std::string& Text(std::size_t record, int col) const {
        static const std::string kNone;
        const auto& r = records_[record];
        return static_cast<std::size_t>(col) < r.size() ? r[static_cast<std::size_t>(col)] : kNone;
    }
    // A Date field prefers the caller's point for that record and column unless the point is NaN;
    // every other case reads the key from the text.
    std::optional<double> Key(std::size_t record, int col) const {
        const ValueKind kind = Kind(col);
        if (kind == ValueKind::Date && points_ && record < points_->size()) {
            const auto& row = (*points_)[record];
            const auto c = static_cast<std::size_t>(col);
            if (c < row.size() && !std::isnan(row[c])) return row[c];
        }
        return KeyOf(kind, Text(record, col));
    }

private:
    const std::vector<ValueKind>& kinds_;
    const std::vector<std::vector<std::string>>& records_;
    const DatePoints* points_;
};

// A condition with its field found and its value read as the field's kind.
struct Test {
    // Points into ParsedQuery's groups, which must live as long as the test.
    const Condition* condition;
    int col;
    ValueKind kind;
    // The filter value's key, read once per query rather than once per record.
    std::optional<double> key;

    bool Holds(const Values& values, std::size_t record) const {
        const std::string& value = values.Text(record, col);
        // A null of a typed field meets no condition, as in the database.
        if (kind != ValueKind::Text && Trimmed(value).empty()) return false;
        const int r = Compare(kind, value, values.Key(record, col), condition->value, key);
        const std::string& op = condition->op;
        if (op == "=") return r == 0;
        if (op == "<>") return r != 0;
        if (op == "<") return r < 0;
        if (op == ">") return r > 0;
        if (op == "<=") return r <= 0;
        // Any operator reaching this line is >=, since ParseWhere admits no others.
        return r >= 0;
    }
};

// A query as the merge reads it: the WHERE conditions (OR of AND groups) and the ORDER BY keys.
struct ParsedQuery {
    std::vector<std::vector<Condition>> groups;       // empty without a WHERE
    bool whereRead = true;                            // false: a WHERE the merge cannot follow
    std::vector<std::pair<std::string, bool>> order;  // field, descending
};

// False when the query's text cannot be read at all. A statement may end with ";".
bool ParseQuery(const std::string& sql, ParsedQuery& query) {
    query = {};
    bool ok = true;
    const std::string statement = Trimmed(sql);
    // One trailing ';' is dropped before tokenizing; a tokenizing failure rejects the whole query.
    const std::vector<std::string> tk = QueryTokens(
        !statement.empty() && statement.back() == ';' ? statement.substr(0, statement.size() - 1) : statement,
        ok);
    if (!ok) return false;
    // A keyword is found as the first token equal to it in upper case; quoted texts and bracketed
    // names carry markers and cannot match.
    auto find = [&tk](const std::string& word) {
        std::size_t i = 0;
        while (i < tk.size() && rt::UCase(tk[i]) != word) ++i;
        return i;
    };
    const std::size_t where = find("WHERE");
    std::size_t order = find("ORDER");
    // ORDER without BY after it counts as no ORDER BY.
    if (order + 1 >= tk.size() || rt::UCase(tk[order + 1]) != "BY") order = tk.size();
    if (where < tk.size()) {
        // The WHERE part runs to ORDER when ORDER follows it, otherwise to the end of the
        // statement.
        const std::size_t end = order > where ? order : tk.size();
        query.whereRead = ParseWhere(
            {tk.begin() + static_cast<long>(where) + 1, tk.begin() + static_cast<long>(end)}, query.groups);
        // An unreadable WHERE is dropped so the merge filters nothing, while whereRead tells
        // ReadMergeQuery to refuse the query.
        if (!query.whereRead) query.groups.clear();
    }
    // Sort fields start after BY; commas are skipped, and an ASC or DESC after a field is consumed
    // with it. Without ORDER BY, order+2 is past the tokens and nothing is read.
    for (std::size_t i = order + 2; i < tk.size(); ++i) {
        if (tk[i] == ",") continue;
        bool desc = false;
        const std::string field = Name(tk[i]);
        if (i + 1 < tk.size() && (rt::UCase(tk[i + 1]) == "DESC" || rt::UCase(tk[i + 1]) == "ASC")) {
            desc = rt::UCase(tk[i + 1]) == "DESC";
            ++i;
        }
        query.order.emplace_back(field, desc);
    }
    return true;
}

}  // namespace

int CompareMergeValues(ValueKind kind, const std::string& a, const std::string& b) {
    // Both keys come from the texts; database date points play no part here.
    return Compare(kind, a, KeyOf(kind, a), b, KeyOf(kind, b));
}

std::string ApplyMergeQuery(const std::vector<std::string>& names, const std::vector<ValueKind>& kinds,
                            std::vector<std::vector<std::string>>& records, const std::string& sql,
                            DatePoints* points) {
    ParsedQuery query;
    // An unreadable query leaves the records as they are and reports no field.
    if (!ParseQuery(sql, query)) return "";
    const Values values(kinds, records, points);
    std::vector<std::vector<Test>> tests;
    for (const auto& g : query.groups) {
        auto& group = tests.emplace_back();
        for (const Condition& c : g) {
            const int col = ColumnOf(names, c.field);
            // Every field is resolved before any record moves, so an unknown field returns its
            // name with the records and points unchanged.
            if (col < 0) return c.field;
            group.push_back({&c, col, values.Kind(col), KeyOf(values.Kind(col), c.value)});
        }
    }
    // The sort keys: column, descending.
    std::vector<std::pair<int, bool>> keys;
    for (const auto& [field, desc] : query.order) {
        const int col = ColumnOf(names, field);
        if (col < 0) return field;
        keys.emplace_back(col, desc);
    }
    // With nothing to filter or sort, the records keep their order untouched.
    if (tests.empty() && keys.empty()) return "";

    std::vector<std::size_t> kept;
    for (std::size_t r = 0; r < records.size(); ++r) {
        // Without a WHERE every record is kept. Otherwise a record is kept when every test of some
        // group holds; the check stops at the first such group and, within a group, at the first
        // failing test.
        bool any = tests.empty();
        for (std::size_t gi = 0; gi < tests.size() && !any; ++gi) {
            bool all = true;
            for (std::size_t ci = 0; ci < tests[gi].size() && all; ++ci) all = tests[gi][ci].Holds(values, r);
            any = all;
        }
        if (any) kept.push_back(r);
    }
    if (!keys.empty()) {
        // Each record's key of each sort field, read once.
        std::vector<std::vector<std::optional<double>>> sortKeys(keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (values.Kind(keys[k].first) == ValueKind::Text) continue;
            sortKeys[k].resize(records.size());
            for (const std::size_t r : kept) sortKeys[k][r] = values.Key(r, keys[k].first);
        }
        // stable_sort keeps the source order of records that are equal on every key. DESC inverts
        // each comparison, so nulls come first ascending and last descending.
        std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const auto [col, desc] = keys[k];
                const bool typed = !sortKeys[k].empty();
                const int r =
                    Compare(values.Kind(col), values.Text(a, col), typed ? sortKeys[k][a] : std::nullopt,
                            values.Text(b, col), typed ? sortKeys[k][b] : std::nullopt);
                if (r != 0) return desc ? r > 0 : r < 0;
            }
            return false;
        });
    }
    std::vector<std::vector<std::string>> out;
    out.reserve(kept.size());
    // Records are moved in kept order; records that were not kept are dropped.
    for (const std::size_t r : kept) out.push_back(std::move(records[r]));
    if (points) {
        DatePoints outPoints;
        outPoints.reserve(kept.size());
        for (const std::size_t r : kept)
            outPoints.push_back(r < points->size() ? std::move((*points)[r]) : std::vector<double>{});
        *points = std::move(outPoints);
    }
    records = std::move(out);
    return "";
}

bool ReadMergeQuery(const std::string& sql, const std::vector<std::string>& names, MergeQueryParts& parts) {
    // parts is reset first, so a false return leaves it empty.
    parts = {};
    ParsedQuery query;
    if (!ParseQuery(sql, query) || !query.whereRead) return false;
    for (const auto& g : query.groups) {
        for (const Condition& c : g) {
            // The first condition of each group after the first begins an OR, and the rest join by
            // AND, so the flat list restores the groups when AND binds tighter.
            const bool orJoin = &c == &g.front() && &g != &query.groups.front();
            // An unknown field gets column -1 here instead of failing the read.
            parts.conditions.push_back({orJoin, c.field, ColumnOf(names, c.field), c.op, c.value});
        }
    }
    for (const auto& [field, desc] : query.order)
        parts.order.push_back({field, ColumnOf(names, field), desc});
    return true;
}

}  // namespace word
