// The forms toolkit in one include: forms, controls, drawing, keys, a person's input, message
// boxes, file dialogs, printers and the session runner.
#pragma once
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/drawing.h"
#include "platform/forms/filedialog.h"
#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/keyboard.h"
#include "platform/forms/metrics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picture.h"
#include "platform/forms/printers.h"
#include "platform/forms/session.h"
