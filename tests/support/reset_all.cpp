#include "tests/support/reset_all.h"

#include "data/DAO_Module.h"
#include "data/RTF_Data.h"
#include "data/TextDB.h"
#include "data/WordFileFormat.h"
#include "engine/Fields.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/Products.h"
#include "engine/UserProfile.h"
#include "engine/WordLink.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Mrg.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/dao/control.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/files.h"

namespace kelto {

void ResetAllState() {
    rt::ResetFilesState();
    ResetStartupState();
    ResetResStringState();
    ResetHelpState();
    ResetWordWatchState();
    ResetWordLinkState();
    ResetUserProfileState();
    ResetProductState();
    ResetRtfState();
    ResetRtfMrgState();
    ResetTextDBState();
    ResetRtfDataState();
    ResetDaoModuleState();
    dao::ResetDaoState();
    ResetWordFileFormatState();
    ResetFieldsState();
    ResetFontsFromRegistryState();
    forms::ResetFormsState();
    forms::ResetMsgBoxState();
    op::ResetOperatorState();
}

}  // namespace kelto
