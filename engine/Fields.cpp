#include "engine/Fields.h"

#include <algorithm>

namespace kelto {

std::vector<FieldPair> gFields;
int gFieldCount = 0;
std::string gFieldsFile;

FieldMarkers FieldMarkersInRtf(const std::string& fieldOpen, const std::string& fieldClose) {
    if (fieldOpen == "<") return {fieldOpen, fieldClose};
    return {"\\'ab", "\\'bb"};
}

std::string MergeFieldName(const std::string& name) {
    std::string merged = name;
    std::replace(merged.begin(), merged.end(), ' ', '_');
    return merged;
}

void ResetFieldsState() {
    gFields.clear();
    gFieldCount = 0;
    gFieldsFile.clear();
}

}  // namespace kelto
