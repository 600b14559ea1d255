// The start of the program: what the system does when the process begins. The parts above the
// engine take their places (the word processor's dispatch, the wizard's pages and the label
// design pages as page forms, what start-up needs of the editor kit, the toolbar and the label
// editor), then the start form is shown, whose load handler is the start-up sequence. The
// session runner calls it once, before the first line of the script.
#pragma once

namespace kelto {

void StartWizard();

}  // namespace kelto
