// Address lists (the wizard's own RTF lists of one table, see data/RTF_Data.h): opening or
// creating one, converting a Word document into one and back through Word, loading a list
// into the temporary record store and the merge-field list gFields, saving the store back
// into the file, and copying files over each other safely. One list is open at a time.
//
// The working file is the RTF list that is read and saved: the data file itself, or a
// temporary RTF conversion of a Word document. The data file is written only by copying a
// finished file over it (AB_FileCopy): a new list from the blank template, a document-variable
// repair, the conversion of a Word document into a list, and the save after edits. A save
// or a copy that fails reports itself and returns false; the data file keeps what it held.
//
// The blank template of the program folder is never written: a new list is a cleaned copy.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Fields.h"

namespace kelto {

class AddressDataPage;

// ---- Program-wide ----
extern std::string gDataFile;  // the file opened for viewing or editing
extern bool gIsRtfList;        // the chosen data file is a wizard address list
// The document variables of the loaded list.
extern std::vector<FieldPair> gDocVars;
extern int gDocVarCount;

// ---- The open list ----
extern std::string gWorkingFile;  // "" while only a conversion is pending
extern bool gConvertDoc;          // the data file is a Word document still to be converted
extern int gListHandle;           // file number of the working file while its rows are read
extern std::string gListRest;     // text read but not yet made into records
extern std::string gStorePath;    // the temporary record store
extern int gStoreHandle;
extern int gListFieldCount;
extern std::vector<std::string> gShownFields;  // one record's fields, [i - 1] for field i

// A missing file becomes a new list (a cleaned copy of the blank template; a template that is
// no list ends the run with text 1609 & template & 1634). An ".rtf" file must be a list (text
// 1601 & path & 1602). A ".doc" file that is no list is read for its field names and marked
// for conversion. Any other extension: true with nothing done.
bool AB_OpenDataFile(const std::string& path, AddressDataPage& page);
// Word's conversions into temporary files; "" on failure (no message).
std::string AB_ConvertToRtf(const std::string& file);
std::string AB_ConvertToWord(const std::string& file);
// Repairs the list's document variables in the file when they need it, fills gDocVars and,
// unless docVarsOnly, reads the header and the first record (gFields, names and values). True
// when the list holds a record. A second load of the same path with fields known reads nothing.
bool AB_LoadDataFile(const std::string& path, bool docVarsOnly, AddressDataPage& page);
// A new store from gWorkingFile: the field names and record 1. False (store closed, nothing
// to read) when the working file cannot be read or holds no table row. The working file stays
// open (gListHandle) while rows remain; the store stays open for its reader.
bool AB_FillRecordStore(AddressDataPage& page);
// gFields from the store: record 0's names (each blank becomes "_"), record 1's values.
void AB_FieldsFromStore();
// Writes the store back into gWorkingFile when it changed. True when nothing needed writing
// or the write succeeded; false when it failed (the working file and the store are unchanged).
bool AB_SaveDataFile(AddressDataPage& page);
// Copies source over target, retrying for 5 seconds (monotonic clock) while letting the event
// loop run; a read-only target is copied over and is read-only again afterwards. False after
// one error report; the target then keeps its content and attributes.
bool AB_FileCopy(const std::string& source, const std::string& target);
// Field names of a Word document (each blank becomes "_"). True also when the file cannot be
// read by the program (Word reads the fields later); false after text 1601 & path & 1602.
bool AB_ReadDocFields(const std::string& path, AddressDataPage& page);
// The loaded list carries default field layouts (a document variable "FieldFormat$").
bool AB_HasFieldFormat();
// The default field layout for the product's data format.
std::string AB_GetFieldFormat();

// Stands in for the file copy of the run time (tests make it fail).
using FileCopier = std::function<void(const std::string& source, const std::string& target)>;
void SetAddressBookCopier(FileCopier copier);

void ResetAddressBookState();

}  // namespace kelto
