#include "app/StartWizard.h"

namespace kelto {

// The pages are not built yet: the start form (frmMain) and its start-up sequence come with
// them and are started here. Until then the program starts nothing, and a session script can
// only hold comments.
void StartWizard() {}

}  // namespace kelto
