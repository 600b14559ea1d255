// Shared between the toolkit's source files; not for callers.
#pragma once
#include <string>

#include "platform/forms/form.h"

namespace forms {

// The event bracket: the depth of running handlers. When the outermost bracket ends, the
// objects waiting for destruction go.
class EventScope {
public:
    EventScope();
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
};

// Moves the focus to c (LostFocus of the old control, GotFocus of c); no checks.
void MoveFocusTo(Control* c);
// Forgets a control that is going (focus, active control).
void ForgetControl(Control* c);
// Brings a form to the front and makes it the active form.
void ActivateForm(Form& f);
// True while the object is alive.
bool FormAlive(const Form* f);

// The toolkit's Raise helper for error numbers without a text in the run-time's table.
[[noreturn]] void RaiseError(int number);

// Takes the operator's next step and posts it into the event loop; false when none is left.
bool PostNextInput();

void ResetFileDialogState();
void ResetKeyboardState();

}  // namespace forms
