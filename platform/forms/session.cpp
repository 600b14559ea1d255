#include "platform/forms/session.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/forms/form.h"
#include "platform/forms/input.h"
#include "platform/forms/internal.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/clock.h"
#include "platform/system/eventloop.h"

namespace forms {
namespace {

constexpr int kSettleRounds = 1000;

Form& ResolveForm(const op::Step& s) {
    Form* f = FindForm(s.form);
    if (!f) op::Fail("no form " + op::Readable(s.form) + " is loaded");
    return *f;
}

Control& ResolveControl(const op::Step& s) {
    Form& f = ResolveForm(s);
    Control* c = f.FindControl(s.control, s.index);
    if (!c) {
        if (s.index < 0) {
            for (Control* any : f.Controls()) {
                if (rt::EqualNoCase(any->Name(), s.control) && any->Index() >= 0)
                    op::Fail(f.Name() + "." + op::Readable(s.control) +
                             " is a control array: name the element, as " + op::Readable(s.control) + "(" +
                             std::to_string(any->Index()) + ")");
            }
        }
        op::Fail(f.Name() + " has no control " + op::Readable(s.Target().substr(s.form.size() + 1)));
    }
    return *c;
}

// The keys of a type step in the code page of the keyboard of the control they go to (the
// program's own code page when the script was not UTF-8 or no control has the focus).
std::string TypedKeys(const op::Step& s, const Control* control) {
    if (s.typedUtf8.empty() || control == nullptr) return s.text;
    return rt::FromUtf8(s.typedUtf8, control->KeyboardCodePage());
}

template <class T>
T& As(Control& c, const char* what) {
    auto* t = dynamic_cast<T*>(&c);
    if (!t) op::Fail(c.FullName() + " is a " + c.TypeName() + ", not " + what);
    return *t;
}

std::string ShownText(const Control& c) {
    if (auto* t = dynamic_cast<const TextBox*>(&c)) return t->Text();
    if (auto* t = dynamic_cast<const ComboBox*>(&c)) return t->Text();
    if (auto* t = dynamic_cast<const ListBox*>(&c)) return t->Text();
    if (auto* t = dynamic_cast<const Label*>(&c)) return t->Caption();
    if (auto* t = dynamic_cast<const CommandButton*>(&c)) return t->Caption();
    if (auto* t = dynamic_cast<const CheckBox*>(&c)) return t->Caption();
    if (auto* t = dynamic_cast<const OptionButton*>(&c)) return t->Caption();
    if (auto* t = dynamic_cast<const Frame*>(&c)) return t->Caption();
    if (auto* t = dynamic_cast<const Menu*>(&c)) return t->Caption();
    if (std::string text; c.ScriptText(text)) return text;
    op::Fail(c.FullName() + " is a " + std::string(c.TypeName()) + ", which shows no text");
}

void Wait(double seconds) {
    const double until = sys::Now() + seconds;
    for (int round = 0; round < 1000000 && sys::Now() < until; ++round) {
        const double left = until - sys::Now();
        sys::WaitForEvents(static_cast<int>(std::min(left * 1000.0 + 0.999, 2.0e9)));
        sys::DoEvents();
        SyncActivation();
    }
}

void Expect(const op::Step& s) {
    const std::string& w = s.what;
    if (w == "page" || w == "no page") {
        Form* f = FindForm(s.form);
        const bool onScreen = f && f->Visible() && f->OnScreen();
        if (w == "page" && !onScreen) {
            std::string why = !f              ? "it is not loaded"
                              : !f->Visible() ? "it is hidden"
                                              : "it is off the screen";
            std::string active = ActiveForm() ? " (the active form is " + ActiveForm()->Name() + ")" : "";
            op::Fail("expected " + op::Readable(s.form) + " on the screen, but " + why + active);
        }
        if (w == "no page" && onScreen) op::Fail(op::Readable(s.form) + " is on the screen");
    } else if (w == "text") {
        std::string shown;
        if (s.control.empty()) {
            shown = ResolveForm(s).Caption();
        } else {
            shown = ShownText(ResolveControl(s));
        }
        if (shown != s.text)
            op::Fail(op::Readable(s.Target()) + " shows " + op::Quote(shown) + ", not " + op::Quote(s.text));
    } else if (w == "enabled" || w == "disabled") {
        Control& c = ResolveControl(s);
        if (c.Enabled() != (w == "enabled"))
            op::Fail(c.FullName() + " is " + (c.Enabled() ? "enabled" : "disabled"));
    } else if (w == "visible" || w == "hidden") {
        Control& c = ResolveControl(s);
        if (c.Visible() != (w == "visible"))
            op::Fail(c.FullName() + " is " + (c.Visible() ? "visible" : "hidden"));
    } else if (w == "focus") {
        if (s.control.empty()) {
            Form& f = ResolveForm(s);
            if (ActiveForm() != &f)
                op::Fail(f.Name() + " is not the active form" +
                         (ActiveForm() ? " (" + ActiveForm()->Name() + " is)" : std::string()));
        } else {
            Control& c = ResolveControl(s);
            if (!c.HasFocus())
                op::Fail(c.FullName() + " has not the focus" +
                         (ActiveControl() ? " (" + ActiveControl()->FullName() + " has)" : std::string()));
        }
    } else if (w == "ended") {
        op::Fail("the program has not ended");
    }
}

// Posts a step into the event loop; returns the flag that tells it was taken.
std::shared_ptr<bool> Post(const op::Step& step) {
    auto taken = std::make_shared<bool>(false);
    sys::PostWork([step, taken] {
        *taken = true;
        PerformStep(step);
    });
    return taken;
}

void RunTopLevel(const op::Step& step) {
    auto taken = Post(step);
    for (int round = 0; !*taken && round < kSettleRounds; ++round) {
        sys::DoEvents();
        SyncActivation();
    }
    SettleEvents();
}

}  // namespace

void SettleEvents() {
    for (int round = 0; round < kSettleRounds && sys::PendingEventCount() > 0; ++round) {
        sys::DoEvents();
        SyncActivation();
    }
    SyncActivation();
}

bool PostNextInput() {
    std::optional<op::Step> step = op::NextAction();
    if (!step) return false;
    Post(*step);
    return true;
}

namespace {

void Perform(const op::Step& s) {
    const std::string& v = s.verb;
    if (s.kind == op::StepKind::Expect) {
        Expect(s);
    } else if (v == "click" || v == "dblclick" || v == "rclick") {
        if (s.control.empty()) {
            UserClickForm(ResolveForm(s), s.x, s.y);
            return;
        }
        Control& c = ResolveControl(s);
        const float x = s.hasPoint ? s.x : kMiddle, y = s.hasPoint ? s.y : kMiddle;
        if (v == "click") {
            UserClick(c, x, y);
        } else if (v == "rclick") {
            UserRightClick(c, x, y);
        } else {
            UserDblClick(c);
        }
    } else if (v == "press" || v == "release") {
        Control& c = ResolveControl(s);
        const float x = s.hasPoint ? s.x : kMiddle, y = s.hasPoint ? s.y : kMiddle;
        if (v == "press") {
            UserPress(c, x, y);
        } else {
            UserRelease(c, x, y);
        }
    } else if (v == "choose") {
        Control& c = ResolveControl(s);
        if (!dynamic_cast<ListControl*>(&c) && s.number < 0 && c.ScriptChoose(s.text)) return;
        auto& list = As<ListControl>(c, "a list or combo box");
        if (s.number >= 0) {
            UserChoose(list, s.number);
        } else {
            UserChoose(list, s.text);
        }
    } else if (v == "type") {
        if (s.form.empty()) {
            UserType(TypedKeys(s, ActiveControl()));
        } else {
            Control& c = ResolveControl(s);
            UserType(c, TypedKeys(s, &c));
        }
    } else if (v == "tick" || v == "untick") {
        Control& c = ResolveControl(s);
        if (auto* opt = dynamic_cast<OptionButton*>(&c)) {
            if (v == "untick") op::Fail(c.FullName() + " is an option button: choose another option instead");
            if (!opt->Value()) UserClick(*opt);
            return;
        }
        UserTick(As<CheckBox>(c, "a check box"), v == "tick");
    } else if (v == "scroll") {
        UserScroll(As<ScrollBar>(ResolveControl(s), "a scroll bar"), s.number);
    } else if (v == "close") {
        UserClose(ResolveForm(s));
    } else if (v == "wait") {
        Wait(s.seconds);
    } else {
        op::Fail("cannot perform \"" + s.verb + "\"");
    }
}

}  // namespace

void PerformStep(const op::Step& s) {
    op::StepScope scope(s);
    // A person's action is the start of its own chain of handlers: an error that no handler
    // trapped ends there, and fails the step's line.
    try {
        Perform(s);
    } catch (const op::ScriptFailure&) {
        throw;
    } catch (const rt::RtError& e) {
        op::Fail("run-time error " + std::to_string(e.number) + " (" + e.what() + ") was not trapped");
    } catch (const op::UnexpectedQuestion&) {
        throw;
    } catch (const std::exception& e) {
        op::Fail(std::string("an error that no handler trapped: ") + e.what());
    }
}

std::string SessionResult::Describe() const {
    if (!ok) return op::ScriptFailure::Format(line, message);
    if (ended) return "the session ended with the program (exit code " + std::to_string(exitCode) + ")";
    return "the session ran to its end; the program is still running";
}

SessionResult RunSession(const std::function<void()>& start) {
    SessionResult result;
    op::SetSessionActive(true);
    auto fail = [&](int line, const std::string& message) {
        if (op::FirstFailure()) return;
        try {
            op::FailAt(line, message);
        } catch (const op::ScriptFailure&) {
        }
    };
    try {
        try {
            if (start) start();
            while (true) {
                SettleEvents();
                std::optional<op::Step> step = op::NextAction();
                if (!step) break;
                RunTopLevel(*step);
            }
        } catch (const rt::ProcessEnded& e) {
            result.ended = true;
            result.exitCode = e.code;
            // What the script still holds could not be done; only "expect ended" fits.
            while (const op::Step* next = op::PeekStep()) {
                if (next->kind == op::StepKind::Expect && next->what == "ended") {
                    op::NextAction();
                    continue;
                }
                fail(next->line, (next->source.empty() ? next->verb : op::Readable(next->source)) +
                                     ": the program had ended");
                break;
            }
        }
    } catch (const op::ScriptFailure&) {
        // recorded
    } catch (const op::UnexpectedQuestion& e) {
        const op::Step* cur = op::CurrentStep();
        fail(cur ? cur->line : 0, e.what());
    } catch (const rt::RtError& e) {
        const op::Step* cur = op::CurrentStep();
        fail(cur ? cur->line : 0,
             "run-time error " + std::to_string(e.number) + " (" + e.what() + ") was not trapped");
    } catch (const std::exception& e) {
        const op::Step* cur = op::CurrentStep();
        fail(cur ? cur->line : 0, e.what());
    }
    op::SetSessionActive(false);
    if (auto failure = op::FirstFailure()) {
        result.ok = false;
        result.line = failure->line;
        result.message = failure->message;
    }
    return result;
}

SessionResult RunSessionScript(const std::string& text, const std::function<void()>& start,
                               op::ScriptEncoding encoding) {
    op::ParseError error;
    if (!op::QueueScript(text, &error, encoding)) {
        SessionResult result;
        result.ok = false;
        result.line = error.line;
        result.message = "cannot read the script: " + error.message;
        return result;
    }
    return RunSession(start);
}

SessionResult RunSessionFile(const std::string& hostPath, const std::function<void()>& start) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        SessionResult result;
        result.ok = false;
        result.message = "cannot read the session script " + hostPath;
        return result;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) {
        SessionResult result;
        result.ok = false;
        result.line = 1;
        result.message = "cannot read the script: it is UTF-16 text (save it as UTF-8)";
        return result;
    }
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return RunSessionScript(text, start, op::ScriptEncoding::Utf8);
}

}  // namespace forms
