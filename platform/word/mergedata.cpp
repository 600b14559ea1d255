/*
 * Reads a merge data source into a MergeTable of field names and rows of text, and looks fields up
 * in it. ReadMergeSource picks the reader: a ".mdb" path goes to the Access reader, and any other
 * path must resolve to a regular file whose bytes are read as a Word document, then RTF, then
 * delimited text. Every reader makes the first row the names, and Square pads or cuts the other
 * rows to that length, so Value can index a row by column without a bounds check. ApplyQuery
 * filters and sorts the finished table in place.
 */
#include "platform/word/mergedata.h"

#include <algorithm>
#include <filesystem>

#include "platform/rtf/token.h"
#include "platform/runtime/delimited.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/locale.h"
#include "platform/system/machine.h"
#include "platform/word/content.h"
#include "platform/word/internal.h"

namespace word::detail {

// Field names are matched without regard to case, scanning in order, so with names "Name" and
// "NAME" both lookups give column 0.
int MergeTable::Column(const std::string& name) const {
    const std::string key = rt::LCase(name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (rt::LCase(names[i]) == key) return static_cast<int>(i);
    }
    return -1;
}

// Rows are 1-based, so row 0 or a row past the end gives "", as does an unknown field.
std::string MergeTable::Value(int row, const std::string& name) const {
    const int col = Column(name);
    if (col < 0 || row < 1 || row > static_cast<int>(rows.size())) return "";
    return rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)];
}

namespace {

// Every row the same length as the names.
void Square(MergeTable& t) {
    // resize fills missing fields with "" and drops surplus ones: with three names, a row of five
    // keeps its first three and a row of one gains two empty fields.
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

// No rows at all gives a table without names, which ReadMergeSource refuses; a header alone gives
// names and no records.
MergeTable TableWithNamesRow(std::vector<std::vector<std::string>> rows) {
    MergeTable t;
    if (rows.empty()) return t;
    for (const std::string& name : rows.front()) t.names.push_back(MergeName(name));
    t.rows.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    Square(t);
    return t;
}

// Cell text is gathered only once a trowd or intbl word has been seen, and nothing here clears
// inTable again. A cell ends at cell and is trimmed; a row ends at row, and text after a row's
// last cell is dropped.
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
                // Groups that open with the destination mark or a prolog table are skipped whole;
                // any other group is walked into, so its text counts as cell text.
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
                // Escaped backslashes and braces are kept as the characters themselves, and a
                // non-breaking space becomes a plain space; every other symbol is dropped.
                if (inTable && (tk.name == "\\" || tk.name == "{" || tk.name == "}")) cell.append(tk.name);
                if (inTable && tk.name == "~") cell += ' ';
                break;
            default:
                break;
        }
    }
    // No row word seen means no table, which ReadMergeSource reports as "holds no table".
    if (rows.empty()) return t;
    // A paragraph end at the end of a cell is no part of its text.
    for (auto& r : rows) {
        for (auto& c : r) {
            while (c.size() >= 2 && c.compare(c.size() - 2, 2, "\r\n") == 0) c.resize(c.size() - 2);
        }
    }
    // The names stay as the cells give them; ReadMergeSource applies MergeName to them.
    t.names = rows.front();
    t.rows.assign(rows.begin() + 1, rows.end());
    Square(t);
    return t;
}

namespace {

// The next line of text from `at` without its end (CR LF, CR or LF); `at` moves past the end.
std::string_view NextLine(std::string_view text, std::size_t& at) {
    // For "a\r\nb" from 0, end is 1 and at ends at 3, so "a" comes back and the next call starts
    // at "b". At the end of the text it returns "" and leaves at at the size.
    const std::size_t from = at;
    const std::size_t end = std::min(text.find_first_of("\r\n", from), text.size());
    at = end;
    // The post-increment steps over the first end byte of either kind; only a CR followed by LF
    // moves one more.
    if (at < text.size() && text[at++] == '\r' && at < text.size() && text[at] == '\n') ++at;
    return text.substr(from, end - from);
}

// The next line that is not empty, from `at`; empty when none is left.
std::string_view NextTextLine(std::string_view text, std::size_t& at) {
    std::string_view line;
    while (line.empty() && at < text.size()) line = NextLine(text, at);
    return line;
}

// The records of text split at the list separator, blank lines left out; a named state
// machine over the bytes. A field that begins with a double quote runs over separators and
// line ends to its closing quote; in every field two double quotes stand for one.
std::vector<std::vector<std::string>> SeparatedRecords(std::string_view bytes, std::string_view delimiter) {
    // QuoteInQuoted is the state after a quote inside a quoted field, where a second quote means a
    // literal quote and anything else closes the field.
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
        // A blank line makes a record of one empty field and is dropped; a line of bare
        // separators, or a quoted empty field, is kept.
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
                } else if (c == delimiter[0] && bytes.substr(i, delimiter.size()) == delimiter) {
                    endField();
                    i += delimiter.size() - 1;
                    state = State::FieldStart;
                } else if (c == '\r' || c == '\n') {
                    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
                    endRecord();
                    state = State::FieldStart;
                } else {
                    // In an unquoted field a doubled quote gives one, so a""b reads as a"b, while
                    // a single quote stays as text.
                    if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') ++i;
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
                    // The byte is read again as unquoted, so a separator or line end right after
                    // the closing quote ends the field, and other text there is appended: "ab"c
                    // gives abc.
                    --i;  // the byte after the closing quote is read as unquoted
                }
                break;
        }
    }
    // Flushes a last record that has no line end, including a field whose quote is never closed;
    // text ending in a line end leaves nothing to flush.
    if (state != State::FieldStart || !field.empty() || !record.empty()) endRecord();
    return records;
}

}  // namespace

MergeTable ReadDelimited(const std::string& text, const std::string& listSeparator) {
    // Without a byte-order mark, and UTF-8 text in the code page.
    const std::string bytes = rt::TextFileTo1252(text);
    std::size_t at = 0;
    // The first line that is not empty names the fields; text with no such line gives an empty
    // table.
    const std::string_view header = NextTextLine(bytes, at);
    if (header.empty()) return MergeTable{};
    const std::size_t recordsStart = at;
    // TAB when the names and the first record split into as many fields at it, else the list
    // separator, as the wizard's own reader of these files decides.
    const std::string_view first = NextTextLine(bytes, at);
    const auto tabs = [](std::string_view line) { return std::count(line.begin(), line.end(), '\t'); };
    std::vector<std::vector<std::string>> rows;
    // With header "a\tb" and first record "1\t2" the file is split at TAB; a first record
    // "1\t2\t3" sends it to the list separator. A header with TABs and no records also takes TAB.
    // The TAB branch reads again from 0, so the header becomes the first row.
    if (tabs(header) > 0 && (first.empty() || tabs(first) == tabs(header))) {
        at = 0;
        for (std::string_view line = NextTextLine(bytes, at); !line.empty(); line = NextTextLine(bytes, at)) {
            std::vector<std::string>& row = rows.emplace_back(rt::SplitAt(line, "\t"));
            for (std::string& field : row) rt::UnquoteTabField(field);
        }
    } else {
        const std::string separator = listSeparator.empty() ? "," : listSeparator;
        rows = SeparatedRecords(std::string_view(bytes).substr(recordsStart), separator);
        // The header is split apart from the records, since its quotes follow their own rules, and
        // is put back as the first row so TableWithNamesRow takes it as names.
        rows.insert(rows.begin(), rt::SeparatedHeaderNames(header, separator));
    }
    return TableWithNamesRow(std::move(rows));
}

namespace {

// The last four characters, in lower case.
std::string Extension(const std::string& programPath) {
    // For "Data.MDB" this gives ".mdb"; a path shorter than four characters gives "" and matches
    // no extension.
    return rt::LCase(programPath.size() >= 4 ? programPath.substr(programPath.size() - 4) : "");
}

}  // namespace

bool IsAccessDatabase(const std::string& programPath) { return Extension(programPath) == ".mdb"; }

MergeTable ReadMergeSource(const std::string& programPath, const std::string& connection,
                           const std::string& sql, const std::string& listSeparator) {
    // An Access path is handed over before any resolution or file check here.
    if (IsAccessDatabase(programPath)) return ReadAccessTable(programPath, connection, sql);
    const std::string ext = Extension(programPath);
    std::string host;
    try {
        host = sys::ResolvePath(programPath);
    } catch (const std::exception&) {
        Fail(kErrDataSource, "Word was unable to open the data source.");
    }
    std::error_code ec;
    // The error_code overload does not throw, so a missing path or a directory fails with the data
    // source error.
    if (!std::filesystem::is_regular_file(host, ec))
        Fail(kErrDataSource, "Word was unable to open the data source.");
    auto bytes = sys::ReadHostBytes(host);
    if (!bytes) Fail(kErrDataSource, "Word was unable to open the data source.");
    // The content is tested before the extension, so a ".txt" file holding RTF is read as a table.
    if (LooksLikeWordDocument(*bytes)) return ReadWordTable(*bytes);
    if (Content::LooksLikeRtf(*bytes)) {
        MergeTable t = ReadRtfTable(*bytes);
        if (t.names.empty()) Fail(kErrDataSource, "The data source holds no table.");
        for (std::string& name : t.names) name = MergeName(name);
        return t;
    }
    // A NUL byte anywhere counts as binary and is refused, as is any extension other than the
    // three delimited ones.
    const bool binary = bytes->find('\0') != std::string::npos;
    if (binary || (ext != ".csv" && ext != ".txt" && ext != ".tab")) {
        Fail(kErrDataSource, "Word was unable to open the data source.");
    }
    MergeTable t = ReadDelimited(*bytes, listSeparator.empty() ? sys::ListSeparator() : listSeparator);
    if (t.names.empty()) Fail(kErrDataSource, "The data source holds no field names.");
    return t;
}

std::string ApplyQuery(MergeTable& table, const std::string& sql) {
    // Date points are passed only when the table has them; an empty vector goes as null.
    return ApplyMergeQuery(table.names, table.kinds, table.rows, sql,
                           table.points.empty() ? nullptr : &table.points);
}

}  // namespace word::detail
