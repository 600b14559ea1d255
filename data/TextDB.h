// Delimited text data files (".txt", ".csv"): a header line of field names, then one record
// per line, the fields separated by TABs (mode 1) or by the user's list separator (mode 2).
//
// The file is text as people bring it (the rule of platform/runtime/text.h): a leading UTF-8
// byte-order mark is no part of the first name, and a file that is UTF-8 text, judged whole
// when tdbFileOpen opens it, is read as code-page text ("M\xC3\xBCller" reads "M\xFCller", a
// character the code page lacks reads "?"). Any other file is code-page bytes as they stand.
//
// Where the reader departs from RFC 4180:
// - The delimiter is TAB or the locale's list separator, whichever fits the header and the
//   first record (TAB is tried first).
// - In mode 1 a field, name or value, that begins and ends with a double quote is quoted, as
//   mail programs export every field: it loses both, and two double quotes inside stand for
//   one. A quoted TAB field holds no TAB and no line end. Any other TAB field is taken as it
//   stands, its quotes text.
// - A line ends at CR LF, a lone CR or a lone LF. An empty line is no record: the reader
//   returns 0 for it and goes on with the next line.
// - In mode 2 a field that begins with a double quote is quoted: it runs over separators and
//   line ends until a double quote that is not one of a doubled pair stands before a
//   separator or a line end. A line end inside the quotes becomes CR LF in the value. In
//   every field, quoted or not, two double quotes stand for one.
// - A quoted field that stays open to the end of the file, or beyond kTdbMaxQuotedLines
//   further lines or kTdbMaxQuotedBytes of text, makes its record unreadable (0, values
//   empty); reading goes on with the line after the record's first line, so a stray quote
//   never swallows the records behind it.
// - A record line with fewer fields than the header leaves the rest empty; fields beyond
//   the header's count are dropped.
//
// Field arrays follow engine/Fields.h: field i (from 1) is fields[i - 1].
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Fields.h"

namespace kelto {

constexpr std::size_t kTdbMaxQuotedBytes = 64 * 1024;
constexpr int kTdbMaxQuotedLines = 1000;

// The delimiter mode of the last detection: 1 TAB, 2 list separator, 0 none.
extern int gTdbMode;
// The list separator, fetched at every header read.
extern std::string gTdbSeparator;

// A free file number with sFile open for sequential input, or 0 after an error report. Reads
// the file once to judge whether it is UTF-8 text, and leaves it at its start.
int tdbFileOpen(const std::string& sFile);
// Closes a non-zero file number and sets it to 0.
void tdbFileClose(int& fileNo);
// Finds the mode (1 or 2, 0 when neither fits, an empty file included). Leaves the header's
// names and the first record's values in fields and the file after the first record.
int tdbDetectFormat(int fileNo, std::vector<FieldPair>& fields);
// Sizes fields to the header's names (values empty); the number of names, 0 when the line
// does not fit the current mode or there is no line.
int tdbReadHeader(int fileNo, std::vector<FieldPair>& fields);
// Reads the next record into the values; the number of fields (the header's count), 0 when
// there is no record (empty line, end of the file, a rejected or unreadable line).
int tdbReadRecord(int fileNo, std::vector<FieldPair>& fields);
// The user's list separator; "," when it is empty or longer than two characters.
std::string tdbListSeparator();

void ResetTextDBState();

}  // namespace kelto
