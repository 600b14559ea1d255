// Session scripts: a person's actions, expectations and answers, one a line (the format is
// documented in docs/session-scripts.md). This module parses them into steps and keeps the
// queue of steps that the operator works through. Performing an action needs the forms
// toolkit, which takes the action steps from here (platform/forms/session.h).
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/operator/operator.h"

namespace op {

enum class StepKind {
    Action,  // click, dblclick, rclick, press, release, choose, type, tick, untick, scroll, close, wait
    Expect,  // expect page / no page / text / enabled / disabled / focus / ended
    Answer,  // answer, expect message, file, popup, dialog: taken by the next question
};

struct Step {
    int line = 0;        // script line, 0 for steps made in code
    std::string source;  // the line as written (trimmed)
    StepKind kind = StepKind::Action;
    std::string verb;  // "click", ..., "expect", "answer", "file", "popup", "dialog"
    std::string what;  // expect: "page", "no page", "text", "enabled", "disabled", "focus", "ended"

    // The target: a form, or a control of a form (index -1: not an element of an array).
    std::string form;
    std::string control;
    int index = -1;

    std::string text;  // the quoted argument (keys to type, item text, expected text, path)
    // type, in a script read from UTF-8: the keys as written, so that they can be typed in the
    // code page of the keyboard of the control they go to (empty for a code-page script).
    std::string typedUtf8;
    int number = -1;        // choose #n, scroll n
    bool hasPoint = false;  // click F.C x y (twips, or the control's scale)
    float x = 0, y = 0;
    double seconds = 0;  // wait

    // Answer steps: what the next question must be and what the person answers.
    Answer answer;
    bool answerDefault = false;  // "expect message": the message box's default button

    std::string Target() const;  // "frm04.opt(1)", "frm04" or ""
};

// Button names as a person reads them: OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, Yes 6, No 7.
// 0 for an unknown name (compared without regard to letter case).
int ButtonNumber(const std::string& name);
std::string ButtonName(int number);
// The buttons of a message box's button set (0 OK ... 5 Retry/Cancel).
std::vector<int> ButtonsOfSet(int buttonSet);

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses a script (Windows-1252 text, or UTF-8 text as script files are written; lines ended by
// LF or CR LF). A UTF-8 script's steps hold Windows-1252 text (rt::FromUtf8) and a type step
// keeps its keys as written too (Step::typedUtf8). On a malformed line returns no steps and the
// first error.
struct ParsedScript {
    std::vector<Step> steps;
    std::optional<ParseError> error;
};
enum class ScriptEncoding { Windows1252, Utf8 };
ParsedScript ParseScript(const std::string& text, ScriptEncoding encoding = ScriptEncoding::Windows1252);

// A piece of the script as a message quotes it: control characters written \t or \xNN, so
// that the message stays on one line and shows what is there, and a piece longer than 80
// characters cut to its start and "...". Quote: the same in double quotes. Every message that
// quotes what a script says (a name, a text, a line) shows it this way.
std::string Readable(std::string_view text);
std::string Quote(std::string_view text);

// The queue of steps.
void QueueStep(const Step& step);
void QueueSteps(const std::vector<Step>& steps);
// Parses text and queues its steps (numbered by their lines in text); false and nothing queued
// when the text is malformed, with the error in *error.
bool QueueScript(const std::string& text, ParseError* error = nullptr,
                 ScriptEncoding encoding = ScriptEncoding::Windows1252);
std::size_t PendingSteps();
// The next step, or nullptr.
const Step* PeekStep();
// Takes the next action or expectation for whoever waits for input. An answer step at the head
// of the queue was not taken by any question: that is a failure of its line. Empty when no step
// is left. Raises the recorded failure first, when there is one.
std::optional<Step> NextAction();
void ClearSteps();
// Calls watcher with each action or expectation as it is taken from the queue, before it is
// performed, at the top level and in a modal form's loop alike: a test looks at the program as
// the step finds it (the page it acts on, a dialog that waits for it). Empty: no watcher.
void WatchSteps(std::function<void(const Step&)> watcher);

// The step being performed; questions asked meanwhile fail at its line when nothing fits.
class StepScope {
public:
    explicit StepScope(const Step& step);
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    const Step* previous_;
};
const Step* CurrentStep();

// While a session runs, the queue belongs to it: a question or a wait for input that no step
// fits is a failure of the script rather than a call of the unexpected-question handler.
void SetSessionActive(bool active);
bool SessionActive();

// Someone waits for the person to act and no step is left (a modal dialog, named in
// question.text). During a session this is a failure of the script; otherwise the
// unexpected-question handler answers (a test harness) or UnexpectedQuestion is raised.
Answer AskForInput(const Shown& question);

void ResetScriptState();

}  // namespace op
