// The merge-field list of the chosen data source, shared by the pages, the readers and the
// document builder.
#pragma once
#include <string>
#include <vector>

namespace kelto {

// One field of a data source: its name and a value (the first record's, or the current one).
struct FieldPair {
    std::string Name;
    std::string Value;
};

// Field arrays are 0-based vectors: field i, counted from 1 as the pages count them, is
// fields[i - 1], and the array's upper bound is fields.size(). Every writer of gFields keeps
// gFieldCount equal to gFields.size().
extern std::vector<FieldPair> gFields;
extern int gFieldCount;
// The path whose fields gFields holds (the cache key); empty when none.
extern std::string gFieldsFile;

// Merge-field markers as a label text's RTF holds them.
struct FieldMarkers {
    std::string open;
    std::string close;
};
// The markers of the merge-field delimiters fieldOpen and fieldClose (the pages' choice,
// "\xAB" "\xBB" or "<" ">"): when the opening one is "<" (double-byte code pages) both stand
// as they are; otherwise the editor writes the chevrons as the escapes "\'ab" and "\'bb".
FieldMarkers FieldMarkersInRtf(const std::string& fieldOpen, const std::string& fieldClose);

// A data source's field name as a merge field takes it: every blank becomes "_" (the label's
// fields are written MERGEFIELD name, without quotes, so a blank would end the name).
std::string MergeFieldName(const std::string& name);

void ResetFieldsState();

}  // namespace kelto
