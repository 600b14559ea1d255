#include "platform/forms/msgbox.h"

#include "platform/forms/form.h"
#include "platform/operator/operator.h"
#include "platform/system/app.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"
#include "platform/system/windows.h"

namespace forms {
namespace {
int g_beeps = 0;
int g_pointer = vbDefault;

op::Shown MsgBoxQuestion(const std::string& prompt, int style, const std::string& title) {
    op::Shown q;
    q.kind = "MsgBox";
    q.text = prompt;
    q.title = title;
    q.buttons = style & 0x0F;
    q.icon = style & 0x70;
    q.defaultButton = ((style >> 8) & 3) + 1;
    return q;
}

sys::HWND MakeBoxWindow(const std::string& title) {
    sys::WindowSpec spec;
    spec.className = kDialogWindowClass;
    spec.title = title;
    return sys::CreateWindow(spec);
}

// The box's window, gone on every way out.
class BoxWindow {
public:
    explicit BoxWindow(sys::HWND hwnd) : hwnd_(hwnd) {}
    ~BoxWindow() { sys::DestroyWindow(hwnd_); }
    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;

private:
    sys::HWND hwnd_;
};

// Lets the event loop run for seconds of the monotonic clock.
void RunEventLoopFor(double seconds) {
    const double until = sys::MonotonicSeconds() + seconds;
    for (int round = 0; round < 1000000 && sys::MonotonicSeconds() < until; ++round) {
        const double left = until - sys::MonotonicSeconds();
        sys::WaitForEvents(static_cast<int>(left * 1000.0 + 0.999));
        sys::DoEvents();
        SyncActivation();
    }
}

}  // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    const std::string shownTitle = title.empty() ? sys::AppTitle() : title;
    BoxWindow window(MakeBoxWindow(shownTitle));
    const op::Answer answer = op::Ask(MsgBoxQuestion(prompt, style, shownTitle));
    if (answer.afterSeconds > 0) RunEventLoopFor(answer.afterSeconds);
    return answer.result;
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
