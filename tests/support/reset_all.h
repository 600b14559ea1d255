// One call that resets every piece of program-wide state, so that each test starts clean.
#pragma once

namespace kelto {

// Resets the engine's and the other subsystems' module state (globals back to their start
// values, open files closed). The machine itself is closed separately (sys::MachineClose).
void ResetAllState();

}  // namespace kelto
