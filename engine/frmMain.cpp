#include "engine/frmMain.h"

#include "engine/Help.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/langlib.h"

namespace kelto {

std::string gAppPath;
bool gDebug = false;
std::intptr_t gResLib = 0;
std::string gLanguage;
std::string gAddressLayout;
std::string gProductFile;
bool gDualProducts = false;
std::string gTemplate;
std::string gDocFolder;
std::intptr_t gWordHwndStart = 0;
bool gFinished = false;
bool gPageChange = false;
bool gStartupDone = false;

bool GetStartupDone() { return gStartupDone; }
void SetStartupDone(bool flag) { gStartupDone = flag; }

void ShutDownWizard() {
    if (!gFinished) CloseHelp();
    // From here on a failing step must not stop the way out.
    try {
        if (gResLib != 0) sys::FreeLibrary(gResLib);
    } catch (const std::exception&) {
    }
    gResLib = 0;
    gPageChange = true;
    try {
        rt::CloseAll();
    } catch (const std::exception&) {
    }
    forms::SetMousePointer(forms::vbDefault);
    rt::EndProcess(0);
}

int ConfirmCancel() { return forms::MsgBox(GetResString(1617), forms::vbYesNo | forms::vbExclamation); }

void ConfirmUnloadPage(int& cancel) {
    if (!gPageChange) {
        if (ConfirmCancel() == forms::vbNo) {
            cancel = 1;
        } else {
            ShutDownWizard();
        }
    }
    gPageChange = false;
}

void ResetStartupState() {
    gAppPath.clear();
    gDebug = false;
    gResLib = 0;
    gLanguage.clear();
    gAddressLayout.clear();
    gProductFile.clear();
    gDualProducts = false;
    gTemplate.clear();
    gDocFolder.clear();
    gWordHwndStart = 0;
    gFinished = false;
    gPageChange = false;
    gStartupDone = false;
}

}  // namespace kelto
