#include "app/StartWizard.h"

namespace kelto {

// The pages are not built yet. With them, the start is: the pages and the other parts above the
// engine named in StartupHooks() (engine/frmMain.h), then StartForm().Show(), whose load handler
// is the start-up sequence. Until then the program starts nothing, and a session script can
// only hold comments.
void StartWizard() {}

}  // namespace kelto
