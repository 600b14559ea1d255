// Reading an address list (see RTF_Data.h for the document form) into the record store:
// the file in chunks, the field-name row as record 0, every further table row as the next
// record. Rows are decoded by the RTF syntax of platform/rtf in the list's code page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelto {

// Chunks of the list file.
constexpr std::size_t kRtfChunkSize = 32000;
// How far the header (font table, stylesheet, document variables, field-name row) is
// looked for before a file is given up as not a list.
constexpr std::size_t kRtfHeadLimit = 1024 * 1024;

// Draws the progress of a long read or write: fraction 0 to 1, final on the last drawing.
using RtfProgress = std::function<void(double fraction, bool final)>;

// The file open for reading bytes on a free number; 0 after an error report.
int rtfFileOpen(const std::string& sFile);
// The chunk at position (at most kRtfChunkSize bytes, character 0 dropped), position moved
// on; "" at the end, when the file is closed and fileNo set to 0. A read error is fatal.
std::string rtfFileReadBytesToBuf(int& fileNo, std::int64_t& position);
// The next chunk at the module's read position. With bCheckRtf the file is first tested to
// begin with "{\rtf" (text 1615 when not, result "") and read from byte 1. A file that
// cannot be read is reported and closed (fileNo 0).
std::string rtfReadChunk(int& fileNo, bool bCheckRtf, const RtfProgress& progress = {});
// From byte 1, chunks until the text holds the end of the field-name row ("\row"), the
// head limit is passed or the file ends; the text read. The module's read position is left
// after it (fileNo is set to 0 when the file ended).
std::string rtfReadHeadText(int& fileNo);
// The RTF-table test: the file begins with "{\rtf" and holds "\trowd" in its head.
bool rtfIsTable(const std::string& path);
// Stores the field-name row as record 0 and the first record row as record 1; text keeps
// the unread rest. False (text 1615, text emptied) when no field-name row is found. The
// list's code page is taken from this head.
bool rtfReadHeader(int& fileNo, std::string& text, int store, const RtfProgress& progress = {});
// Stores all remaining rows as records 2, 3, ...; the event loop runs once between rows.
// Call it while text is not empty or fileNo is still open: a chunk may end right after a row.
void rtfReadRows(int& fileNo, std::string& text, int store, const RtfProgress& progress = {});
// Decodes one table row into the cells and adds it to the store as record recNo. Cells
// beyond the field count are dropped. A control word acts only when a blank or a brace
// ends it, or one of the words "\pard", "\cell" and "\row" right after it (as in
// "\cell\pard"): "\cell" moves to the next cell, "\par" adds CR LF, "\tab" a TAB; "\'hh" and
// the escaped "\\", "\{", "\}" give their characters; braces, line ends and every other
// control word or symbol add nothing.
void rtfParseRow(const std::string& rowRTF, int recNo, int store);
int rtfFieldCount();
int rtfRowsRead();
int rtfRows();
bool rtfLoading();

// How often the control word `word` (e.g. "\row"; any number or none) stands in text in
// codePage; text after an escaped backslash ("\\row") is no word.
int rtfCountWord(std::string_view text, std::string_view word, int codePage = 0);

}  // namespace kelto
