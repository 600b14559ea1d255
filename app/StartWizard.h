// The start of the program: what the system does when the process begins (the start form's
// load and show). The session runner calls it once, before the first line of the script.
#pragma once

namespace kelto {

void StartWizard();

}  // namespace kelto
