#include "platform/word/mergedata.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/rtf/token.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/locale.h"
#include "platform/system/machine.h"
#include "platform/word/content.h"
#include "platform/word/internal.h"

namespace word::detail {

int MergeTable::Column(const std::string& name) const {
    const std::string key = rt::LCase(name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (rt::LCase(names[i]) == key) return static_cast<int>(i);
    }
    return -1;
}

std::string MergeTable::Value(int row, const std::string& name) const {
    const int col = Column(name);
    if (col < 0 || row < 1 || row > static_cast<int>(rows.size())) return "";
    return rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)];
}

namespace {

// Every row the same length as the names.
void Square(MergeTable& t) {
    for (auto& r : t.rows) r.resize(t.names.size());
}

std::string TrimBlanks(const std::string& s) {
    return std::string(rt::TrimRightBlanks(rt::TrimLeftBlanks(s)));
}

// A source's field name as merge fields name it: trimmed, each space "_".
std::string MergeName(const std::string& name) {
    std::string merged = TrimBlanks(name);
    std::replace(merged.begin(), merged.end(), ' ', '_');
    return merged;
}

}  // namespace

MergeTable TableWithNamesRow(std::vector<std::vector<std::string>> rows) {
    MergeTable t;
    if (rows.empty()) return t;
    for (const std::string& name : rows.front()) t.names.push_back(MergeName(name));
    t.rows.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    Square(t);
    return t;
}

MergeTable ReadRtfTable(const std::string& rtfText) {
    MergeTable t;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool inTable = false;
    std::string_view text(rtfText);
    rtf::Tokenizer tok(text);
    for (rtf::Token tk = tok.Next(); tk.kind != rtf::TokenKind::End; tk = tok.Next()) {
        switch (tk.kind) {
            case rtf::TokenKind::GroupOpen: {
                // Destinations, tables of the prolog and field instructions hold no cell text.
                const rtf::Token first = tok.Peek();
                const bool skip = (first.kind == rtf::TokenKind::Symbol && first.name == "*") ||
                                  first.IsWord("fonttbl") || first.IsWord("colortbl") ||
                                  first.IsWord("stylesheet") || first.IsWord("info") || first.IsWord("pict");
                if (skip) tok.SkipGroup();
                break;
            }
            case rtf::TokenKind::Word:
                if (tk.name == "trowd" || tk.name == "intbl") {
                    inTable = true;
                } else if (tk.name == "cell" && inTable) {
                    row.push_back(TrimBlanks(cell));
                    cell.clear();
                } else if (tk.name == "row" && inTable) {
                    rows.push_back(std::move(row));
                    row.clear();
                    cell.clear();
                } else if (inTable && (tk.name == "par" || tk.name == "line")) {
                    cell += "\r\n";
                } else if (inTable && tk.name == "tab") {
                    cell += '\t';
                }
                break;
            case rtf::TokenKind::Text:
                if (inTable) cell.append(text.substr(tk.begin, tk.size()));
                break;
            case rtf::TokenKind::HexByte:
                if (inTable) cell.push_back(static_cast<char>(tk.byte));
                break;
            case rtf::TokenKind::Symbol:
                if (inTable && (tk.name == "\\" || tk.name == "{" || tk.name == "}")) cell.append(tk.name);
                if (inTable && tk.name == "~") cell += ' ';
                break;
            default:
                break;
        }
    }
    if (rows.empty()) return t;
    // A paragraph end at the end of a cell is no part of its text.
    for (auto& r : rows) {
        for (auto& c : r) {
            while (c.size() >= 2 && c.compare(c.size() - 2, 2, "\r\n") == 0) c.resize(c.size() - 2);
        }
    }
    t.names = rows.front();
    t.rows.assign(rows.begin() + 1, rows.end());
    Square(t);
    return t;
}

namespace {

// The records of delimited text as lists of fields, blank lines left out; a named state
// machine over the bytes.
std::vector<std::vector<std::string>> DelimitedRecords(const std::string& bytes,
                                                       const std::string& delimiter) {
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    State state = State::FieldStart;
    bool recordHasText = false;
    auto endField = [&] {
        record.push_back(field);
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        if (recordHasText || record.size() > 1) records.push_back(record);
        record.clear();
        recordHasText = false;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (state) {
            case State::FieldStart:
            case State::Unquoted:
                if (c == '"' && state == State::FieldStart) {
                    state = State::Quoted;
                    recordHasText = true;
                } else if (c == delimiter[0] && bytes.compare(i, delimiter.size(), delimiter) == 0) {
                    endField();
                    i += delimiter.size() - 1;
                    state = State::FieldStart;
                } else if (c == '\r' || c == '\n') {
                    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
                    endRecord();
                    state = State::FieldStart;
                } else {
                    field += c;
                    recordHasText = true;
                    state = State::Unquoted;
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    state = State::QuoteInQuoted;
                } else {
                    field += c;
                }
                break;
            case State::QuoteInQuoted:
                if (c == '"') {
                    field += '"';
                    state = State::Quoted;
                } else {
                    state = State::Unquoted;
                    --i;  // the byte after the closing quote is read as unquoted
                }
                break;
        }
    }
    if (state != State::FieldStart || !field.empty() || !record.empty()) endRecord();
    return records;
}

}  // namespace

MergeTable ReadDelimited(const std::string& text, const std::string& listSeparator) {
    // Without a byte-order mark, and UTF-8 text in the code page.
    const std::string bytes = rt::TextFileTo1252(text);
    // TAB when the names and the first record split into as many fields at it, else the list
    // separator, as the wizard's own reader of these files decides.
    std::vector<std::vector<std::string>> records = DelimitedRecords(bytes, "\t");
    const bool tabs = !records.empty() && records.front().size() > 1 &&
                      (records.size() < 2 || records[1].size() == records.front().size());
    if (!tabs) records = DelimitedRecords(bytes, listSeparator.empty() ? "," : listSeparator);
    if (records.empty()) return MergeTable{};
    return TableWithNamesRow(std::move(records));
}

namespace {

// The last four characters, in lower case.
std::string Extension(const std::string& programPath) {
    return rt::LCase(programPath.size() >= 4 ? programPath.substr(programPath.size() - 4) : "");
}

}  // namespace

bool IsAccessDatabase(const std::string& programPath) { return Extension(programPath) == ".mdb"; }

MergeTable ReadMergeSource(const std::string& programPath, const std::string& connection,
                           const std::string& sql, const std::string& listSeparator) {
    if (IsAccessDatabase(programPath)) return ReadAccessTable(programPath, connection, sql);
    const std::string ext = Extension(programPath);
    std::string host;
    try {
        host = sys::ResolvePath(programPath);
    } catch (const std::exception&) {
        Fail(kErrDataSource, "Word was unable to open the data source.");
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(host, ec))
        Fail(kErrDataSource, "Word was unable to open the data source.");
    auto bytes = sys::ReadHostBytes(host);
    if (!bytes) Fail(kErrDataSource, "Word was unable to open the data source.");
    if (LooksLikeWordDocument(*bytes)) return ReadWordTable(*bytes);
    if (Content::LooksLikeRtf(*bytes)) {
        MergeTable t = ReadRtfTable(*bytes);
        if (t.names.empty()) Fail(kErrDataSource, "The data source holds no table.");
        for (std::string& name : t.names) name = MergeName(name);
        return t;
    }
    const bool binary = bytes->find('\0') != std::string::npos;
    if (binary || (ext != ".csv" && ext != ".txt" && ext != ".tab")) {
        Fail(kErrDataSource, "Word was unable to open the data source.");
    }
    MergeTable t = ReadDelimited(*bytes, listSeparator.empty() ? sys::ListSeparator() : listSeparator);
    if (t.names.empty()) Fail(kErrDataSource, "The data source holds no field names.");
    return t;
}

// ---- Queries ----

namespace {

struct Condition {
    std::string field, op, value;
    bool number = false;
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

bool IsNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

int Compare(const std::string& a, const std::string& b) {
    double x = 0, y = 0;
    if (IsNumber(TrimBlanks(a), x) && IsNumber(TrimBlanks(b), y)) return x < y ? -1 : (x > y ? 1 : 0);
    const std::string la = rt::LCase(a), lb = rt::LCase(b);
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

bool Holds(const Condition& c, const std::string& value) {
    const int r = Compare(value, c.value);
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

}  // namespace

void ApplyQuery(MergeTable& table, const std::string& sql) {
    bool ok = true;
    const std::vector<std::string> tk = QueryTokens(sql, ok);
    if (!ok) return;
    auto find = [&tk](const std::string& word, std::size_t from) {
        for (std::size_t i = from; i < tk.size(); ++i) {
            if (rt::UCase(tk[i]) == word) return i;
        }
        return tk.size();
    };
    const std::size_t where = find("WHERE", 0);
    std::size_t order = find("ORDER", 0);
    if (order + 1 >= tk.size() || rt::UCase(tk[order + 1]) != "BY") order = tk.size();
    if (where < tk.size()) {
        const std::size_t end = order > where ? order : tk.size();
        std::vector<std::vector<Condition>> groups;
        if (ParseWhere({tk.begin() + static_cast<long>(where) + 1, tk.begin() + static_cast<long>(end)},
                       groups)) {
            bool known = true;
            for (const auto& g : groups) {
                for (const auto& c : g) known = known && table.Column(c.field) >= 0;
            }
            if (known) {
                std::vector<std::vector<std::string>> kept;
                for (auto& row : table.rows) {
                    bool any = false;
                    for (const auto& g : groups) {
                        bool all = true;
                        for (const auto& c : g)
                            all = all && Holds(c, row[static_cast<std::size_t>(table.Column(c.field))]);
                        any = any || all;
                    }
                    if (any) kept.push_back(std::move(row));
                }
                table.rows = std::move(kept);
            }
        }
    }
    if (order < tk.size()) {
        std::vector<std::pair<int, bool>> keys;  // column, descending
        for (std::size_t i = order + 2; i < tk.size(); ++i) {
            if (tk[i] == ",") continue;
            const int col = table.Column(Name(tk[i]));
            if (col < 0) return;
            bool desc = false;
            if (i + 1 < tk.size() && (rt::UCase(tk[i + 1]) == "DESC" || rt::UCase(tk[i + 1]) == "ASC")) {
                desc = rt::UCase(tk[i + 1]) == "DESC";
                ++i;
            }
            keys.emplace_back(col, desc);
        }
        std::stable_sort(table.rows.begin(), table.rows.end(), [&keys](const auto& a, const auto& b) {
            for (const auto& [col, desc] : keys) {
                const int r = Compare(a[static_cast<std::size_t>(col)], b[static_cast<std::size_t>(col)]);
                if (r != 0) return desc ? r > 0 : r < 0;
            }
            return false;
        });
    }
}

}  // namespace word::detail
