// The wizard's own merge of a delimited text data file: the label's RTF becomes a merge
// block in which every merge field is a placeholder, and while the document builder lays out
// sheet after sheet, each label gets the block filled with the next record. The finished
// sheets go into a temporary RTF file that is inserted into the word processor.
//
// Calling order (the builder and dispLabelMakeRTF):
//   RTF_MrgOpen(path, query)     0: the build does not start
//   block := RTF_TextCvtToMrgBlock(label texts, Val("Use Postnet"))
//   per data label, except the very first of the merge and a duplicated label:
//     RTF_MrgReadNext; then text := RTF_MrgSubstitute(block)
//   after each sheet: RTF_MrgWrite(sheet); stop when RTF_MrgEndOfData, else
//     RTF_MrgWrite(section break) and lay out the next sheet
//   RTF_MrgWrite(document end); RTF_MrgCloseOutput
//   tdbFileClose(gMrgFile) (or RTF_MrgClose); insert RTF_MrgOutputPath, then
//   RTF_MrgDeleteOutput (the file is also deleted at the end of the process).
//
// Records: without a query the data file is read one record at a time while the sheets are
// laid out, so memory stays flat whatever the file's length; an empty line or a line the reader
// rejects leaves its label empty. With a query (the filter and sort order the person chose for
// the source) every record is read at the open and run through it, and the merge takes the
// records it kept, in its order; empty and rejected lines are then no records at all.
//
// Placeholders: Chr(0) & the field name as spelled in the RTF & Chr(1). Only markers whose
// name is a header field become placeholders; any other marker stays in the block as the
// RTF text it was. A Chr(0) that ends a text of the label list stays as it is.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Fields.h"

namespace kelto {

// The section break written between two sheets.
inline const std::string kMrgSectionBreak = "\\pard \\nowidctlpar\\widctlpar\\adjustright {\\cgrid0 \\sect }";

extern int gMrgFile;                       // the text data file; 0 = no own merge
extern std::vector<FieldPair> gMrgFields;  // header names and the current record's values
extern bool gMrgReady;                     // a record is loaded
extern std::vector<int> gMrgColumnMap;     // placeholder k (0-based) -> field number (from 1)
extern std::string gMrgOutPath;            // the output file
extern int gMrgOutFile;                    // its file number while open for writing

// A query over the records of a data file: given the header's names (as the reader gives
// them) and every record, keeps those it selects, in its order.
using MrgQuery = std::function<void(const std::vector<std::string>& names,
                                    std::vector<std::vector<std::string>>& records)>;

// Opens the data file, reads header and first record (with a query: every record, and the
// first the query kept), opens the output file. Returns the data file's number, 0 on failure
// (the data file is then closed again). When the query keeps no record, gMrgReady is False.
int RTF_MrgOpen(const std::string& sDataFile, const MrgQuery& query = {});
// The data file's number while the merge runs; 0 once it ended, also when the file was closed
// under another variable holding its number (the merge then forgets it).
int RTF_MrgHandle();
std::string RTF_TextCvtToMrgBlock(const std::string& sRTF, int bPostnet);
// Loads the next record: its field count, 0 when none (the label stays empty).
int RTF_MrgReadNext();
// The block filled with the current record's values, escaped for RTF (inside a field's
// instruction, the bar code's address, also for field syntax: a quote as "\""); "" when no
// record is ready. One left-to-right pass: a value put in is never searched again. A control word
// right before a placeholder keeps its blank delimiter whenever what follows it (the value,
// or the block's text after an empty one) would join it. A line of a label text whose merge
// fields all came out empty and which holds nothing else is left out, with its paragraph mark
// (or, the text's last line, the mark before it), as the word processor's merge leaves it out.
// The block is cut into its pieces once and kept for the next labels.
std::string RTF_MrgSubstitute(const std::string& sBlock);
// Adds sText and a line end to the output. Pieces are gathered and written in large writes;
// a write that fails ends the run (fatal report) and deletes the output.
void RTF_MrgWrite(const std::string& sText);
// Writes what is still gathered and closes the output file.
void RTF_MrgCloseOutput();
// A new temporary file opened for writing; its file number, 0 after an error report.
int RTF_MrgOpenOutput();
std::string RTF_MrgOutputPath();
// True when no record is left: the data file is read to its end, or only line ends remain
// (with a query: the records it kept are used up).
bool RTF_MrgEndOfData();
// The field name with its RTF escapes undone ("\'hh", "\\", "\{", ...), in one pass.
std::string RTF_MrgDecodeName(const std::string& sName);
// A value made safe for RTF: "\" "{" "}" escaped, TAB as "\tab ", a line break as "\line ",
// bytes above 0x7F and control characters as "\'hh", characters 0 and 1 dropped.
std::string RTF_MrgEscapeValue(const std::string& value);
// Ends the merge: closes the data file and the output file (the output file stays for the
// insertion).
void RTF_MrgClose();
// Deletes the output file.
void RTF_MrgDeleteOutput();

// Closes the files and deletes the output file.
void ResetRtfMrgState();

}  // namespace kelto
