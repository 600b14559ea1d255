// The start form: start-up results, run flags and the one routine that ends every run.
#pragma once
#include <cstdint>
#include <string>

namespace kelto {

extern std::string gAppPath;  // program folder with a trailing "\"
extern bool gDebug;
extern std::intptr_t gResLib;       // the language library, 0 when not loaded
extern std::string gLanguage;       // "ENG"
extern std::string gAddressLayout;  // "US"
extern std::string gProductFile;    // "KTUSENG.DAT"
extern bool gDualProducts;
extern std::string gTemplate;
extern std::string gDocFolder;
extern std::intptr_t gWordHwndStart;
extern bool gFinished;
extern bool gPageChange;
extern bool gStartupDone;

bool GetStartupDone();
void SetStartupDone(bool flag);

// Ends the run: help closed (unless finished), Word given its window back, the language
// library freed, every file closed, the process ended. Never returns.
[[noreturn]] void ShutDownWizard();

// Text 1617 with Yes and No and the exclamation icon; returns 6 or 7.
int ConfirmCancel();
// The unload handler's question: asked only when gPageChange is False; No sets cancel to 1.
void ConfirmUnloadPage(int& cancel);

void ResetStartupState();

}  // namespace kelto
