#include "engine/Fields.h"

namespace kelto {

std::vector<FieldPair> gFields;
int gFieldCount = 0;
std::string gFieldsFile;

void ResetFieldsState() {
    gFields.clear();
    gFieldCount = 0;
    gFieldsFile.clear();
}

}  // namespace kelto
