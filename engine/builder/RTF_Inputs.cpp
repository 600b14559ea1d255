// The choices of the pages that the document builder reads.
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Internal.h"

namespace kelto {

int gWizPath = 0;
bool gTabMode = false;
bool gFrameLayout = false;
bool gDuplicateLabels = false;
bool gRALabel = false;
bool gTentCard = false;
bool gMiniSheets = false;
std::string gMultVertCtrIndex;
int gToVertCtr = 0;
// The opening and closing markers that RTF_TextCvtToMrgBlock looks for around a field name in the
// label texts.
std::string gFieldOpen = "\xAB";
std::string gFieldClose = "\xBB";

// Puts every choice back to the value it is given above, so a new build reads none of an earlier
// one's choices.
void ResetRtfInputs() {
    gWizPath = 0;
    gTabMode = false;
    gFrameLayout = false;
    gDuplicateLabels = false;
    gRALabel = false;
    gTentCard = false;
    gMiniSheets = false;
    gMultVertCtrIndex.clear();
    gToVertCtr = 0;
    gFieldOpen = "\xAB";
    gFieldClose = "\xBB";
}

}  // namespace kelto
