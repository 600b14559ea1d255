/*
 * Chooses the word target from the root setting "Target" and forwards each disp... call to the
 * Word8 or Word9 routines, so callers never reach the word processor directly. kTargets maps each
 * accepted setting text to a target code and an index, and several settings share one code.
 * InstallWordDispatch copies some of these routines into the WordLink table that start-up and
 * shutdown use, and ResetDispatchState clears the chosen target.
 */
#include "engine/word/Dispatch.h"

#include "engine/Registry.h"
#include "engine/WordLink.h"
#include "engine/WordWatch.h"
#include "engine/word/Word8.h"
#include "engine/word/modWord9.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"

namespace kelto {

std::string gWordTarget;

namespace {

// One row: the exact setting text, the code it selects, and the index dispTargetIndex returns for
// that code.
struct Target {
    const char* setting;
    const char* code;
    int index;
};
// Alias rows: "Word95" picks the same code as "Word7", "Word97" the same as "Word8", and
// "Word2000" the same as "Word9".
constexpr Target kTargets[] = {
    {"Word6", "MSWord6", 12},    {"Word7", "MSWord7", 13},  {"Word95", "MSWord7", 13},
    {"Word8", "MSWord8", 14},    {"Word97", "MSWord8", 14}, {"Word9", "MSWord9", 15},
    {"Word2000", "MSWord9", 15},
};

}  // namespace

// Comparison is exact and case-sensitive, and the first matching row wins. An empty or unknown
// setting ends the process with no shutdown steps.
void dispSelectTarget() {
    const std::string setting = ReadRootSetting("Target");
    for (const Target& t : kTargets) {
        if (setting == t.setting) {
            gWordTarget = t.code;
            return;
        }
    }
    forms::MsgBox(GetResString(1624) + GetResString(1625), forms::vbExclamation);
    rt::CloseAll();
    rt::EndProcess(0);
}

std::string dispGetTarget() { return gWordTarget; }

// The lookup goes by code, so any alias gives its code's index: "Word97" → "MSWord8" → 14. Before
// a target is chosen the result is 0.
int dispTargetIndex() {
    for (const Target& t : kTargets) {
        if (gWordTarget == t.code) return t.index;
    }
    return 0;
}

void dispActivateWord() {
    // Nothing is activated while no target is set.
    if (dispTargetIndex() != 0) ActivateWordWindow(kWordWindowClass);
}

// Connects even when StartWord reports false. The result is StartWord's flag, and Word8Connect may
// end the run on its own.
bool dispStartWord() {
    const bool started =
        StartWord(sys::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\9.0\\Word\\InstallRoot", "Path");
    Word8Connect();
    return started;
}

long dispGetDataFields(std::string& sDataFile, std::string& sQuery) {
    return Word8GetDataFields(sDataFile, sQuery);
}
std::string dispGetReturnAddress() { return Word8GetReturnAddress(); }
std::string dispDefaultDirGet(int iIndex) { return Word8DefaultDirGet(iIndex); }
bool dispGetNewDataFile(std::string& sName) { return Word8GetNewDataFile(sName); }

bool dispDataSourceOpen(std::string& sDataFile, const std::string& sQuery) {
    // The book's code is returned apart: the caller's data-source name stays as it was.
    return Word8DataSourceOpen(sDataFile, sQuery);
}

void dispQueryOptions() { Word8QueryOptions(); }
void dispDataSourceClose() { Word8DataSourceClose(); }
void dispClearQuery() { Word8ClearQuery(); }
void dispClearQueryOfOtherSource(const std::string& sDataFile, const std::string& sQuery) {
    Word8ClearQueryOfOtherSource(sDataFile, sQuery);
}
bool dispConvertFile(const std::string& sFile, const std::string& sNewFile, int iFormat) {
    return Word8ConvertFile(sFile, sNewFile, iFormat);
}
void dispPrintPreview(forms::Form& page) { Word9PrintPreview(page); }
void dispPrintPreviewExit() { Word8PrintPreviewExit(); }
void dispCloseNoSave() { Word8CloseNoSave(); }
std::string dispActiveDocName() { return Word8ActiveDocName(); }
bool dispIsDocumentOpen(const std::string& name) { return Word8IsDocumentOpen(name); }
void dispScreenUpdatingOn() { Word8ScreenUpdating(true); }

void InstallWordDispatch() {
    WordLink& link = WordCalls();
    link.dispStartWord = dispStartWord;
    link.dispSelectTarget = dispSelectTarget;
    link.dispGetTarget = dispGetTarget;
    link.dispActivateWord = dispActivateWord;
    link.dispScreenUpdatingOn = dispScreenUpdatingOn;
    link.dispPrintPreviewExit = dispPrintPreviewExit;
    link.dispDefaultDirGet = dispDefaultDirGet;
    // Release only drops the shared application object; no call is made into the word processor.
    link.ReleaseWordApp = [] { gWordApp.reset(); };
}

void ResetDispatchState() { gWordTarget.clear(); }

}  // namespace kelto
