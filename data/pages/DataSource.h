// The data source that the data-source page chooses: browsing for a file and telling what it
// is, reading a text file's field names, and the change of the data file.
//
// The data file's identity is the Program setting "Data File": the path, followed by TAB and
// the data-source description when there is one (a table of a database, a sheet of a
// workbook), so that another table or sheet of the same file is another source. A change of
// it empties the saved field layout and label texts (the settings "Use Postnet", "Merge
// Fields", "Postnet Fields" and the scratch files). The pages call AB_DataFileChanged only once
// they move on with the new source, so that a source that cannot be read loses nothing.
#pragma once
#include <string>

namespace forms {
class Form;
}

namespace kelto {

class AddressDataPage;

// The lower-cased last four characters of a path (".doc", ".rtf", ...): what kind of file the
// address-data pages take it for.
std::string LowerExtension(const std::string& path);

// The Open dialog, and what the chosen file is; True with source := the recent-list entry
// (the path, or the path, TAB and its description). Unknown kinds: text 1601 & path & 1640.
// The normal pointer is back on every way out.
bool AB_BrowseDataSource(std::string& source, AddressDataPage& owner);
// The identity of a source for the setting "Data File".
std::string DataFileKey(const std::string& path, const std::string& description);
// True when key differs from the setting "Data File".
bool DataFileDiffers(const std::string& key);
// Forgets the field lists of the last source (gFields, gDocVars, gDataQuery) when key is
// another source; nothing is written. Readers of the new source run after it.
void AB_ForgetSourceFields(const std::string& key);
// When key is another source: "Data File" := key and the saved field layout and label texts
// emptied; the field lists (already read for the new source) are kept.
void KeepDataFile(const std::string& key);
// Both: the field lists forgotten and the data file kept, when key is another source.
void AB_DataFileChanged(const std::string& key);
// Empties the saved field layout and label texts (without touching "Data File").
void ClearSavedFieldLayout();
// A delimiter was found in the text file.
bool AB_IsTextDataFile(const std::string& path);
// The text file's names and first record into gFields (cached by path).
bool AB_TextFileFields(const std::string& path);

}  // namespace kelto
