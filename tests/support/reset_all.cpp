#include "tests/support/reset_all.h"

#include "data/CMDlg.h"
#include "data/DAO_Module.h"
#include "data/RTF_Data.h"
#include "data/TextDB.h"
#include "data/WordFileFormat.h"
#include "data/pages/DataPages.h"
#include "design/DesignPages.h"
#include "design/SpinCtrl.h"
#include "design/modActBar.h"
#include "design/modTer_KW.h"
#include "engine/Fields.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/UserProfile.h"
#include "engine/WordLink.h"
#include "engine/WordWatch.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Mrg.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/word/Word8.h"
#include "engine/word/modWord9.h"
#include "engine/wz_Kelto.h"
#include "pages/WizardPages.h"
#include "platform/dao/control.h"
#include "platform/editor/ter.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/gdi.h"
#include "platform/operator/operator.h"
#include "platform/runtime/files.h"
#include "platform/word/control.h"

namespace kelto {

void ResetAllState() {
    rt::ResetFilesState();
    ResetStartupState();
    ResetResStringState();
    ResetHelpState();
    ResetWordWatchState();
    ResetWordLinkState();
    ResetDispatchState();
    ResetWord8State();
    ResetModWord9State();
    word::ResetWordState();
    ResetUserProfileState();
    ResetProductState();
    ResetPageState();
    ResetPagesState();
    ResetDesignPagesState();
    ResetRtfState();
    ResetRtfMrgState();
    ResetTextDBState();
    ResetRtfDataState();
    ResetCMDlgState();
    ResetAddressDataPagesState();
    ResetDaoModuleState();
    dao::ResetDaoState();
    ResetWordFileFormatState();
    ResetFieldsState();
    ResetFontsFromRegistryState();
    ResetTerKwState();
    ResetActBarState();
    ResetSpinCtrlState();
    ter::ResetKitState();
    forms::ResetFormsState();
    forms::ResetMsgBoxState();
    gdi::ResetGdiState();
    op::ResetOperatorState();
}

}  // namespace kelto
