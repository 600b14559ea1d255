#include "engine/Help.h"

#include <exception>

#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/msgbox.h"
#include "platform/system/app.h"
#include "platform/system/drives.h"
#include "platform/system/helpviewer.h"
#include "platform/system/windows.h"

namespace kelto {

bool gHelpOpen = false;
bool gHelpTopWindow = false;

namespace {

void CallHelp(std::int32_t contextId, unsigned command) {
    forms::SetMousePointer(forms::vbHourglass);
    const std::string kept = sys::AppHelpFile();
    std::string helpFile = kept;
    try {
        if (gHelpTopWindow) helpFile = gAppPath + sys::AppExeName() + ".HLP>W95TOP";
        // Help from a removable drive would keep that drive busy: look from the program's drive.
        if (sys::GetDriveType(sys::PathRoot(sys::CurrentFolder())) == sys::DRIVE_REMOVABLE)
            sys::SetCurrentFolder(sys::PathRoot(gAppPath));
        if (sys::WinHelp(static_cast<sys::HWND>(gActivePageHwnd), helpFile, command,
                         static_cast<std::uint32_t>(contextId)))
            gHelpOpen = true;
    } catch (const std::exception&) {
    }
    sys::SetAppHelpFile(kept);
    forms::SetMousePointer(forms::vbDefault);
}

}  // namespace

void SetAppHelpFile() {
    sys::SetAppHelpFile(gAppPath + sys::AppExeName() + ".HLP>(W95SEC)");
    // F1 opens its topics as the Help buttons do, so that the pages close them as their own.
    forms::SetContextHelp([](int contextId) { ShowHelpTopic(contextId); });
}

void ShowHelpTopic(std::int32_t contextId) { CallHelp(contextId, sys::HELP_CONTEXT); }
void ShowHelpPopup(std::int32_t contextId) { CallHelp(contextId, sys::HELP_CONTEXTPOPUP); }
void SetHelpTopWindow(bool flag) { gHelpTopWindow = flag; }

void CloseHelp() {
    if (sys::FindWindow(sys::kHelpWindowClass, "") != 0 && gHelpOpen)
        sys::WinHelp(static_cast<sys::HWND>(gActivePageHwnd), sys::AppHelpFile(), sys::HELP_QUIT, 0);
    gHelpOpen = false;
}

void ResetHelpState() {
    gHelpOpen = false;
    gHelpTopWindow = false;
}

}  // namespace kelto
