#include "platform/forms/msgbox.h"

#include "platform/operator/operator.h"
#include "platform/system/app.h"

namespace forms {
namespace {
int g_beeps = 0;
int g_pointer = vbDefault;
}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    op::Shown q;
    q.kind = "MsgBox";
    q.text = prompt;
    q.title = title.empty() ? sys::AppTitle() : title;
    q.buttons = style & 0x0F;
    q.icon = style & 0x70;
    q.defaultButton = ((style >> 8) & 3) + 1;
    return op::Ask(q).result;
}

void Beep() { ++g_beeps; }
int BeepCount() { return g_beeps; }

void SetMousePointer(int pointer) { g_pointer = pointer; }
int MousePointer() { return g_pointer; }

void ResetMsgBoxState() {
    g_beeps = 0;
    g_pointer = vbDefault;
}

}  // namespace forms
