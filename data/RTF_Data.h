// Address lists: RTF documents holding one table whose first row names the fields and whose
// further rows are the records. This module reads them in chunks into the temporary record
// store, writes them back, reads their document variables, cleans blank list templates,
// and keeps the record store itself and the program's temporary files.
//
// Document form relied on: it begins with "{\rtf"; the field-name row starts at the first
// "\trowd" and ends at the first "\row"; every further "\row" ends one record row; a cell
// ends at "\cell" followed by a blank or a brace; document variables are groups
// "{\*\docvar {name}{value}}" in the header. Control words are found as words: a "\row"
// after an escaped backslash ("\\row") is text.
//
// Field text written into a cell is escaped: "\" "{" "}" with a backslash, TAB as "\tab ",
// a line break as "\par ", bytes above 0x7F and control characters as "\'hh"; characters 0
// and 1 are dropped. The reader maps every one of these back, so values round-trip (line
// breaks come back as CR LF).
//
// Record store file: records appended one after another, each a signed 32-bit
// little-endian byte count followed by the fields, each ended by Chr(1). Record 0 holds the
// field names, records 1 to rows - 1 the data. A position list gives each record number
// its 1-based byte position; rewritten longer records and re-added ones go to the end.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"

namespace kelto {

// Chunks of the list file.
constexpr std::size_t kRtfChunkSize = 32000;
// How far the header (font table, stylesheet, document variables, field-name row) is
// looked for before a file is given up as not a list.
constexpr std::size_t kRtfHeadLimit = 1024 * 1024;

// Draws the progress of a long read or write: fraction 0 to 1, final on the last drawing.
using RtfProgress = std::function<void(double fraction, bool final)>;

// ---- Temporary files ----

// A new empty temporary file (prefix "ZRL", readable by the user alone) in the system's
// temporary folder; "" when none can be made. Every file made here is deleted at the end of
// the process (an exit hook) unless it was deleted before; delete them with rtfTempFileDelete.
std::string rtfTempFileName();
// Deletes a temporary file (a missing file is no error) and forgets it.
void rtfTempFileDelete(const std::string& path);
// Deletes every temporary file still there; the exit hook runs this.
void rtfTempFilesCleanup();

// ---- Reading list files ----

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
// the unread rest. False (text 1615, text emptied) when no field-name row is found.
bool rtfReadHeader(int& fileNo, std::string& text, int store, const RtfProgress& progress = {});
// Stores all remaining rows as records 2, 3, ...; the event loop runs once between rows.
// Call it while text is not empty or fileNo is still open: a chunk may end right after a row.
void rtfReadRows(int& fileNo, std::string& text, int store, const RtfProgress& progress = {});
// Decodes one table row into the cells and adds it to the store as record recNo. Cells
// beyond the field count are dropped.
void rtfParseRow(const std::string& rowRTF, int recNo, int store);
int rtfFieldCount();
int rtfRowsRead();
int rtfRows();
bool rtfLoading();

// Finding control words: the position of the next `word` (e.g. "\row") at or after from
// that is a control word and not text after an escaped backslash; npos when none.
std::size_t rtfFindWord(std::string_view text, std::string_view word, std::size_t from = 0);
int rtfCountWord(std::string_view text, std::string_view word);

// ---- Document variables ----

// From the first "{\*\docvar" to the end of the last one's group; "" when none or broken.
std::string rtfDocVarBlock(const std::string& text);
// Replaces "\'5c" by "\" until none is left; true when the block changed.
bool rtfFixDocVarBlock(std::string& block);
// The variables of a block, names and values with their escapes undone.
void rtfDocVars(const std::string& block, std::vector<FieldPair>& list, int& count);

// ---- Blank templates ----

// Removes the information group and the paragraph-numbering level groups from a blank
// template and repairs its document variables, rewriting the file only when changed.
bool rtfCleanTemplate(const std::string& path);
// Removes the first group that starts with start (escaped braces are text); true when found.
bool rtfRemoveGroup(std::string& text, const std::string& start);
// Replaces the first headBytes bytes of the file by newHead, through a temporary file that
// is then copied over it. False after an error report; the file is then unchanged.
bool rtfReplaceHead(const std::string& path, std::int64_t headBytes, const std::string& newHead);

// ---- Writing list files ----

// Text made safe for RTF: see the module comment. lineBreak replaces CR LF, a lone CR and a
// lone LF.
std::string rtfEscapeText(std::string_view text, std::string_view lineBreak);
// Undoes RTF escapes in one left-to-right pass: "\'hh" becomes the byte hh, a backslash
// before any other character is dropped ("\\" gives "\", "\{" gives "{"); an invalid
// "\'" escape and a backslash at the end stay as they are.
std::string rtfDecodeEscapes(std::string_view text);
// A field's text for a table cell (line breaks as "\par ").
std::string rtfEscapeField(const std::string& text);
void rtfSetDefLangFE(std::string& head);
std::string rtfKeyboardFont(const std::string& head);
void rtfParseFontEntry(const std::string& entry, int& number, int& charset);
// The pieces of a written list: the head (the text up to the first "\row", closed with
// "\row }", with the user's language put in), one row per record, and the end.
std::string rtfListHead(const std::string& headText);
std::string rtfListRow(const std::vector<std::string>& fields, const std::string& font);
std::string rtfListEnd();
// Writes the list held in store (records 1 to rows read - 1) to target, with the head of
// the list file source. False after an error report (target is then incomplete; the
// caller deletes it), also while the list is still loading and when a record cannot be
// read back from the store. progress gets record / records every record.
bool rtfWriteList(const std::string& source, const std::string& target, int store,
                  const std::function<void(int record, int records)>& progress = {});

// ---- Record store ----

int dbFileOpen(const std::string& sFile);
void dbFileClose(int& fileNo);
// Starts an empty store description: no records, fieldCount fields (the reader does this
// itself from the field-name row).
void dbStoreInit(int fieldCount);
// The record routines refuse (false, nothing written) record numbers outside 0 to rows - 1;
// dbRecAdd also takes rows, the next new record. Character 1 is dropped from field values.
bool dbRecAdd(int store, int recNo, const std::vector<std::string>& fields);
bool dbRecPut(int store, int recNo, const std::vector<std::string>& fields);
bool dbRecGet(int store, int recNo, std::vector<std::string>& fields);
bool dbRecGet(int recNo, std::vector<std::string>& fields, int store);
bool dbRecDel(int store, int recNo);
// The first record after lastHit holding text (lower-cased, also in the caller's variable)
// in field `field` (0 = any field); 0 when none.
int dbRecFind(int store, int field, std::string& text, int lastHit);
bool dbChanged();
// The 1-based byte position of a record in the store file, 0 when it has none.
std::int64_t dbRecPosition(int recNo);

void ResetRtfDataState();

}  // namespace kelto
