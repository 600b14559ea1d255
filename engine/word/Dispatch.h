// The one layer between the program and the word processor: every call into it goes through a
// disp... routine, which forwards to the word processor's modules (Word8, modWord9). Also the
// choice of the word target from the root setting "Target".
//
// Start-up, shutdown and the per-user setup reach this layer through the table of
// engine/WordLink.h; InstallWordDispatch puts these routines into it.
#pragma once
#include <string>

#include "engine/Products.h"

namespace forms {
class Form;
}

namespace kelto {

// "MSWord6", "MSWord7", "MSWord8" or "MSWord9"; "" until dispSelectTarget.
extern std::string gWordTarget;

// Reads "Target" and sets gWordTarget; an unknown value shows texts 1624 & 1625 and ends the
// process at once (files closed).
void dispSelectTarget();
std::string dispGetTarget();
// 12 to 15 for the four targets, 0 otherwise.
int dispTargetIndex();
// The word processor's window to the front (under every known target).
void dispActivateWord();
// Starts the word processor when its window is missing, then connects (Word8Connect).
bool dispStartWord();

// The label document built and handed over; see Word8.h. False when the own merge cannot
// open its data file, or the merge produced no document (then gMergeNoResult is True and the
// page stays), or road B failed.
bool dispLabelMakeRTF(const LabelLayout& record, std::string& sFromRTF, std::string& sToRTF,
                      std::string& sFromVertCtr, std::string& sToVertCtr, std::string& sDataFile,
                      std::string& sQuery);
long dispGetDataFields(std::string& sDataFile, std::string& sQuery);
std::string dispGetReturnAddress();
std::string dispDefaultDirGet(int iIndex);
bool dispGetNewDataFile(std::string& sName);
bool dispDataSourceOpen(std::string& sDataFile, const std::string& sQuery);
void dispQueryOptions();
void dispDataSourceClose();
void dispClearQuery();
void dispClearQueryOfOtherSource(const std::string& sDataFile, const std::string& sQuery);
bool dispConvertFile(const std::string& sFile, const std::string& sNewFile, int iFormat);
void dispPrintPreview(forms::Form& page);
void dispPrintPreviewExit();
void dispCloseNoSave();
std::string dispActiveDocName();
bool dispIsDocumentOpen(const std::string& name);
void dispScreenUpdatingOn();

// Puts the dispatch routines into the table that start-up and shutdown call.
void InstallWordDispatch();

void ResetDispatchState();

}  // namespace kelto
