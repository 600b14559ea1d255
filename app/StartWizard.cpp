#include "app/StartWizard.h"

#include "data/pages/DataPages.h"
#include "design/DesignPages.h"
#include "design/modActBar.h"
#include "design/modTer_KW.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "pages/WizardPages.h"
#include "platform/editor/ter.h"

namespace kelto {

namespace {

// The editor kit's flag for every editor window made later.
constexpr int kTerDefaultFlag = 0x100000;

}  // namespace

void StartWizard() {
    InstallWordDispatch();
    InstallWizardPages();
    InstallAddressDataPages();
    InstallDesignPages();
    StartupParts& parts = StartupHooks();
    parts.TerSetDefaultFlags = [] { ter::TerSetFlags(0, true, kTerDefaultFlag); };
    parts.LoadFontList = [](forms::Form& form) { LoadFontList(form); };
    parts.ChooseFieldDelimiters = [] { ChooseFieldDelimiters(); };
    StartForm().Show();
}

}  // namespace kelto
