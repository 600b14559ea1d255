// The one place that resets every system module keeping state in memory; MachineClose calls
// it between tests. Each module of platform/system that keeps state adds its reset call here
// (include its header and call its reset in ResetSystemState), so nothing is left behind when
// a test closes its machine.
#include "platform/system/app.h"
#include "platform/system/clipboard.h"
#include "platform/system/clock.h"
#include "platform/system/codelib.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/fileapi.h"
#include "platform/system/helpviewer.h"
#include "platform/system/langlib.h"
#include "platform/system/locale.h"
#include "platform/system/machine.h"
#include "platform/system/process.h"
#include "platform/system/regstore.h"
#include "platform/system/resource.h"
#include "platform/system/windows.h"

namespace sys {

void ResetSystemState() {
    RegistryReset();
    ResetDriveState();
    ResetFileApiState();
    ResetProcessState();
    ResetHelpState();  // before the windows: it closes its window
    ResetWindowsState();
    ResetEventLoopState();
    ResetClockState();
    ResetClipboardState();
    ResetLocaleState();
    ResetResourceState();
    ResetLangLibState();
    ResetCodeLibState();
    ResetAppState();  // releases the instance lock
}

}  // namespace sys
