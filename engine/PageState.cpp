/*
 * Defines the program-wide page choices with their starting values. ResetPageState puts every one
 * back to those same values, so the two lists must be changed together.
 */
#include "engine/PageState.h"

namespace kelto {

int gWizPath = 0;
bool gQuestionsForward = false;
int gSampleAnswer = 0;
bool gListViewed = false;
int gProductRecNo = 0;
bool gDuplicateLabels = false;
bool gFrameLayout = false;
bool gTabMode = false;
bool gMiniSheets = false;
bool gRALabel = false;
bool gTentCard = false;
std::string gDataSource;
std::string gDataQuery;
std::string gNewListFile;
std::string gMultVertCtrRA;
std::string gMultVertCtrTo;
std::string gMultVertCtrIndex;
int gFromVertCtr = 0;
int gToVertCtr = 0;
// The merge-field markers start as single bytes outside ASCII, and ResetPageState restores these
// same bytes rather than clearing them.
std::string gFieldOpen = "\xAB";
std::string gFieldClose = "\xBB";

void ResetPageState() {
    gWizPath = 0;
    gQuestionsForward = false;
    gSampleAnswer = 0;
    gListViewed = false;
    gProductRecNo = 0;
    gDuplicateLabels = false;
    gFrameLayout = false;
    gTabMode = false;
    gMiniSheets = false;
    gRALabel = false;
    gTentCard = false;
    gDataSource.clear();
    gDataQuery.clear();
    gNewListFile.clear();
    gMultVertCtrRA.clear();
    gMultVertCtrTo.clear();
    gMultVertCtrIndex.clear();
    gFromVertCtr = 0;
    gToVertCtr = 0;
    gFieldOpen = "\xAB";
    gFieldClose = "\xBB";
}

}  // namespace kelto
