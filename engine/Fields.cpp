#include "engine/Fields.h"

namespace kelto {

std::vector<FieldPair> gFields;
int gFieldCount = 0;
std::string gFieldsFile;

FieldMarkers FieldMarkersInRtf(const std::string& fieldOpen, const std::string& fieldClose) {
    if (fieldOpen == "<") return {fieldOpen, fieldClose};
    return {"\\'ab", "\\'bb"};
}

void ResetFieldsState() {
    gFields.clear();
    gFieldCount = 0;
    gFieldsFile.clear();
}

}  // namespace kelto
