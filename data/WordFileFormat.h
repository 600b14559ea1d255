// Field names of Word 97 documents: the cells of the first row of the document's first table,
// read straight from the file through the DwStorage control on the calling page.
//
// Result codes of ReadWordTableFields: 0 names read; 1 a compound file that cannot be opened;
// 2 no table row in the main text, or a document that is encrypted or obfuscated, or whose
// text cannot be decoded; 4 not a compound file; 5 no "WordDocument" stream; 6 not saved by
// Word 97 or later for Windows (nFib of 192 or less, fWord97Saved clear, or fMac set); 7 no
// table stream.
//
// The main text is read through the document's piece table (8-bit and 16-bit pieces) and
// split into paragraphs and tables. The names are the header row of the first table, whatever
// stands before it: each cell's text with its paragraph marks and line breaks read as blanks,
// trimmed (stg::CellFieldName, as the word processor's merge names the fields); a table inside
// a header cell gives lines of that cell, its cells in order. A row ends at its row-end mark,
// or failing that where the table ends; after kWffMaxCells cells the rest are not read. A
// cell's text keeps a field's result and the character of a symbol inserted from a font, and
// loses Word's other control characters; a character that the machine's code page lacks
// becomes '?', and a name longer than kWffMaxNameLength is cut there.
#pragma once
#include <string>
#include <vector>

#include "platform/storage/dwstorage.h"

namespace kelto {

constexpr int kWffMaxCells = 63;
constexpr std::size_t kWffMaxNameLength = 255;
// The most directory entries looked at for a stream.
constexpr int kWffMaxDirectoryEntries = 4096;

void SetWordFileName(const std::string& sFile);
// names are the cell texts, names[i - 1] the i-th cell; the two middle arguments are not used.
int ReadWordTableFields(std::vector<std::string>& names, int unused1, int unused2, stg::DwStorage& storage);
int WordFieldCount();

void ResetWordFileFormatState();

}  // namespace kelto
