// The merge's data: the records of an attached data source as a table of texts, the readers
// of the sources the stand-in understands, and the part of a query it can honour.
//
// Sources:
// - an RTF document holding a table (an address list): the first row names the fields, each
//   further row is a record; a paragraph end inside a cell becomes CR LF;
// - delimited text (".csv", ".txt", ".tab"): the first line names the fields; the delimiter is
//   TAB when the names and the first record hold as many TABs (at least one), else the
//   machine's list separator (sys::ListSeparator); the contacts file ("pab") is a comma export
//   and is read with "," in its place on every machine. Quotes are read by the rules of the
//   wizard's own reader, so both see the same fields:
//   - TAB: each line is split at every TAB; a field, name or value, that begins and ends with
//     '"' loses both, and a doubled '"' inside it is one. Any other field stands as it is.
//   - List separator: a name that begins with '"' runs over separators on its line to its
//     closing quote (when a quote stays open to the line's end, the line is split plain and
//     a name loses a leading and then a trailing quote). A record's field that begins with '"'
//     runs over separators and line breaks to its closing quote; in every field of a record
//     a doubled '"' is one '"'.
//   Lines end in CR LF, LF or CR; blank lines are skipped; a record with fewer fields than the
//   header gets empty ones, surplus fields are dropped. The bytes are taken as a text file by
//   rt::TextFileTo1252: a UTF-8 byte-order mark at the start is skipped, and a file that is
//   UTF-8 text is converted to the code page. Unlike RFC 4180 a single quote inside an
//   unquoted field is kept as text.
// - a Word document (Word 6, 95, 97 and later): its first table, the first row naming the
//   fields (each line end in a header cell read as a blank), each further row a record; a
//   paragraph end or line break inside a cell becomes CR LF;
// - an Access database (".mdb"): one table, named by the Connection "TABLE name" or by the
//   SQLStatement "SELECT * FROM [name]" (the name may also stand in back quotes or bare),
//   which may go on with WHERE and ORDER BY as the query-options dialog writes them. The
//   SQL, when given, names the table; other SQL is refused, never run.
// Every source takes the first row's names trimmed, with "_" for each space, so merge fields
// fill. Anything else (a spreadsheet ".xls", a dBase file ".dbf", a damaged or encrypted
// document, a protected database, a missing table) cannot be read: the reader raises
// AutomationError kErrDataSource with the reason. So dialog 81 asks the person about such a
// file and then fails its Execute, as the real one does without the converter.
//
// Queries: the part the stand-in honours and how it compares values are in mergequery.h; a
// table's fields are text but for an Access table's, whose kinds follow their types and whose
// dates compare by the database's own values.
#pragma once
#include <string>
#include <vector>

#include "platform/word/mergequery.h"

namespace word::detail {

struct MergeTable {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;  // each as long as names
    std::vector<ValueKind> kinds;                // how the fields' values compare; empty: all text
    DatePoints points;  // an Access table's: each row's date values as the database keeps them

    // The value of field name in row (1-based); "" for a missing field or row.
    std::string Value(int row, const std::string& name) const;
    int Column(const std::string& name) const;  // 0-based, -1 when missing
};

// The first table of an RTF text, its first row as it stands (ReadMergeSource makes the names
// merge-field names).
MergeTable ReadRtfTable(const std::string& rtfText);
// Delimited text with TAB or listSeparator (see the top).
MergeTable ReadDelimited(const std::string& bytes, const std::string& listSeparator);
// The first row as field names: trimmed, each space "_"; the rows as long as the names.
MergeTable TableWithNamesRow(std::vector<std::vector<std::string>> rows);
// The table of a Word document's bytes (its first table).
MergeTable ReadWordTable(const std::string& bytes);
// The table of an Access database that the connection or the query names.
MergeTable ReadAccessTable(const std::string& programPath, const std::string& connection,
                           const std::string& sql);
// The table the Access form names ("" when neither names one in that form).
std::string AccessTableName(const std::string& connection, const std::string& sql);
// The program path names an Access database (".mdb").
bool IsAccessDatabase(const std::string& programPath);
// Reads the file a program path names, by its content and extension; the connection and the
// query serve an Access database; a delimited file is read with listSeparator, "" for the
// machine's.
MergeTable ReadMergeSource(const std::string& programPath, const std::string& connection = "",
                           const std::string& sql = "", const std::string& listSeparator = "");
// The rows that the query's WHERE keeps, in the order of its ORDER BY (ApplyMergeQuery); "".
// A query naming a field the table lacks leaves it whole and returns that field's name.
std::string ApplyQuery(MergeTable& table, const std::string& sql);

}  // namespace word::detail
