// The merge's data: the records of an attached data source as a table of texts, the readers
// of the sources the stand-in understands, and the part of a query it can honour.
//
// Sources:
// - an RTF document holding a table (an address list): the first row names the fields, each
//   further row is a record; a paragraph end inside a cell becomes CR LF;
// - delimited text (".csv", ".txt", or any file that is not RTF): the first line names the
//   fields; the delimiter is TAB when the first line holds one, else the comma. Fields may be
//   quoted with '"', a doubled '"' inside quotes is one '"', and quoted fields may hold
//   delimiters and line breaks. Lines end in CR LF, LF or CR; blank lines are skipped; a
//   record with fewer fields than the header gets empty ones, surplus fields are dropped.
//   Unlike RFC 4180 a quote inside an unquoted field is kept as text.
// - anything else (a Word 97 document, a spreadsheet, a database) cannot be read: the
//   reader raises AutomationError kErrDataSource.
//
// Queries: "... WHERE <conditions> ORDER BY <fields>" as the query-options dialog writes them.
// A condition is a field (bare, in brackets or in back quotes, optionally in parentheses)
// compared with =, <>, <, >, <= or >= to a quoted text or a number; conditions join with AND
// and OR (AND binding tighter). Comparison is without regard to letter case; numbers compare
// as numbers when both sides are numbers. ORDER BY takes fields with ASC or DESC. A WHERE or
// ORDER BY part the reader cannot follow is ignored (all records, in file order).
#pragma once
#include <string>
#include <vector>

namespace word::detail {

struct MergeTable {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;  // each as long as names

    // The value of field name in row (1-based); "" for a missing field or row.
    std::string Value(int row, const std::string& name) const;
    int Column(const std::string& name) const;  // 0-based, -1 when missing
};

MergeTable ReadRtfTable(const std::string& rtfText);
MergeTable ReadDelimited(const std::string& bytes);
// Reads the file a program path names, by its content and extension.
MergeTable ReadMergeSource(const std::string& programPath);
// The rows that the query's WHERE keeps, in the order of its ORDER BY.
void ApplyQuery(MergeTable& table, const std::string& sql);

}  // namespace word::detail
