// Address lists: RTF documents holding one table whose first row names the fields and whose
// further rows are the records. The module reads them in chunks into the temporary record
// store, writes them back, reads their document variables, cleans blank list templates, and
// keeps the record store itself and the program's temporary files. One header per concern:
//
//   RTF_TempFiles.h    the program's temporary files
//   RTF_ListRead.h     reading a list into the record store
//   RTF_DocVars.h      document variables (and undoing escapes in names and values)
//   RTF_Template.h     cleaning a blank list template
//   RTF_ListWrite.h    writing a list back
//   RTF_RecordStore.h  the record store
//
// Document form relied on: it begins with "{\rtf"; the field-name row starts at the first
// "\trowd" and ends at the first "\row"; every further "\row" ends one record row; a cell
// ends at "\cell" followed by a blank, a brace, or "\pard", "\cell" or "\row" (the layout
// other word processors save tables in); document variables are groups
// "{\*\docvar {name}{value}}" in the header. Control words are found as words: a "\row"
// after an escaped backslash ("\\row") is text. The text is in the list's code page (its
// "\ansicpg", else the machine's); in a double-byte code page a raw lead byte and its trail
// byte are one character.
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
#include "data/RTF_DocVars.h"
#include "data/RTF_ListRead.h"
#include "data/RTF_ListWrite.h"
#include "data/RTF_RecordStore.h"
#include "data/RTF_TempFiles.h"
#include "data/RTF_Template.h"

namespace kelto {

// Forgets the open list and the store, and deletes the temporary files.
void ResetRtfDataState();

}  // namespace kelto
