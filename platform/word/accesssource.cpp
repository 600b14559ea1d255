// An Access database as the merge's data source: the one table its form names, read whole
// through DAO; the query's WHERE and ORDER BY apply at the merge like for other sources, each
// field's values compared by the field's type, a date by the database's own value.
#include <cctype>

#include "platform/dao/dao.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/word/internal.h"
#include "platform/word/mergedata.h"

namespace word::detail {

namespace {

constexpr const char* kCannotOpen = "Word was unable to open the data source.";

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// Takes the keyword (any letter case) off the front of s, with the blanks after it; a keyword
// must end at a blank, a bracket or the end.
bool TakeWord(std::string_view& s, std::string_view word) {
    if (s.size() < word.size() || !rt::EqualNoCase(s.substr(0, word.size()), word)) return false;
    std::string_view rest = s.substr(word.size());
    if (!rest.empty() && std::isalnum(static_cast<unsigned char>(rest.front())) != 0) return false;
    s = Trim(rest);
    return true;
}

// "SELECT * FROM [name]" (or `name`, or a bare name), then nothing or WHERE / ORDER BY.
std::string TableOfQuery(std::string_view s) {
    s = Trim(s);
    if (!TakeWord(s, "SELECT") || s.empty() || s.front() != '*') return "";
    s = Trim(s.substr(1));
    if (!TakeWord(s, "FROM") || s.empty()) return "";
    std::string name;
    if (s.front() == '[' || s.front() == '`') {
        const std::size_t close = s.find(s.front() == '[' ? ']' : '`', 1);
        if (close == std::string_view::npos) return "";
        name = std::string(s.substr(1, close - 1));
        s = Trim(s.substr(close + 1));
    } else {
        std::size_t end = 0;
        while (end < s.size() && !Blank(s[end])) ++end;
        name = std::string(s.substr(0, end));
        s = Trim(s.substr(end));
    }
    if (name.empty()) return "";
    std::string_view rest = s;
    if (rest.empty() || TakeWord(rest, "WHERE")) return name;
    if (TakeWord(rest, "ORDER") && TakeWord(rest, "BY")) return name;
    return "";
}

// How the values of a field of that type compare.
ValueKind KindOfType(int type) {
    switch (type) {
        case dao::dbBoolean:
            return ValueKind::YesNo;
        case dao::dbByte:
        case dao::dbInteger:
        case dao::dbLong:
        case dao::dbCurrency:
        case dao::dbSingle:
        case dao::dbDouble:
        case dao::dbBigInt:
        case dao::dbDecimal:
            return ValueKind::Number;
        case dao::dbDate:
            return ValueKind::Date;
        default:
            return ValueKind::Text;
    }
}

}  // namespace

std::string AccessTableName(const std::string& connection, const std::string& sql) {
    if (!Trim(sql).empty()) return TableOfQuery(sql);
    std::string_view c = Trim(connection);
    if (!TakeWord(c, "TABLE")) return "";
    return std::string(c);
}

MergeTable ReadAccessTable(const std::string& programPath, const std::string& connection,
                           const std::string& sql) {
    const std::string name = AccessTableName(connection, sql);
    if (name.empty()) {
        Fail(kErrDataSource, std::string(kCannotOpen) +
                                 "\r\n(A database is read one whole table at a time: "
                                 "TABLE name, or SELECT * FROM [name].)");
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<ValueKind> kinds;
    DatePoints points;
    try {
        // Nothing holds the file between calls; the objects are closed before the table is used.
        auto ws = dao::DBEngine::CreateWorkspace("", "admin", "", dao::dbUseJet);
        auto db = ws->OpenDatabase(programPath, 1);
        auto rs = db->OpenRecordset(name);
        rows.emplace_back();
        for (const dao::Field& f : rs->Fields()) {
            rows.front().push_back(f.Name);
            kinds.push_back(KindOfType(f.Type));
        }
        for (const auto& row : rs->Rows()) rows.push_back(row);
        points = rs->DatePoints();
        rs->Close();
        db->Close();
        ws->Close();
    } catch (const rt::RtError& e) {
        Fail(kErrDataSource, std::string(kCannotOpen) + "\r\n(" + e.what() + ")");
    }
    MergeTable table = TableWithNamesRow(std::move(rows));
    table.kinds = std::move(kinds);
    table.points = std::move(points);
    return table;
}

}  // namespace word::detail
