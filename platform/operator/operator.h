// The person at the screen. Message boxes and dialogs ask the operator; tests and session
// scripts give the answers beforehand and read back what was shown.
//
// Two queues feed the operator:
// - answers queued in code (QueueAnswer, QueueMsgBoxAnswer): each question takes the first
//   answer that is waiting, whatever happened in between;
// - steps (script.h): a person's actions, expectations and answers in the order of a session
//   script. Actions are taken by whoever waits for input (the forms toolkit's modal loops and
//   its session runner); an answer step must be taken by the very next question, and one that
//   is still waiting when the next action is due is a failure of its line.
//
// A failure of a step (script.h: ScriptFailure) names the line of the step; it is recorded, and
// once recorded every further call for input or answers raises it again, so that nothing
// carries on behind a failed step even when some handler swallowed the first raise.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace op {

// One question put to the operator, as it was shown.
struct Shown {
    std::string kind;  // "MsgBox", "FileOpen", "FileSave", "PopupMenu", "Input", or a dialog's name
    std::string text;  // the prompt, Windows-1252
    std::string title;
    int buttons = 0;        // the button set (0 OK, 1 OK/Cancel, 4 Yes/No, 5 Retry/Cancel, ...)
    int icon = 0;           // 16 critical, 32 question, 48 exclamation, 64 information
    int defaultButton = 1;  // 1, 2 or 3: the button that Enter presses
    std::map<std::string, std::string> fields;  // what else the dialog showed, by name
    int answer = 0;                             // what the operator answered
    std::string value;                          // the text the operator gave (a file name, a menu item, ...)
};

// A queued answer; when expectText is not empty the question must contain it.
struct Answer {
    std::string kind;  // "" answers any kind
    int result = 0;    // the button number (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No)
    std::string expectText;
    std::string value;                          // for dialogs that return a text (a file name, ...)
    std::map<std::string, std::string> fields;  // further values a dialog returns
    // How long the person takes before answering, in seconds. A message box stays up that long
    // while the program's event loop runs behind it (its timers tick, queued work runs).
    double afterSeconds = 0;
};

// The kind of the answer to a wait for input ("Input") when a person at the screen acted: the
// action is queued in the event loop, and whoever waits goes on waiting (a modal dialog stays
// up) instead of closing.
constexpr const char* kInputQueued = "InputQueued";

// Raised when a question arrives that no queued answer fits.
struct UnexpectedQuestion : std::logic_error {
    using std::logic_error::logic_error;
};

// A failed step of a session script (or an action a person could not have done). line is the
// script line, 0 when the step came from test code.
struct ScriptFailure : std::runtime_error {
    int line;
    ScriptFailure(int line, const std::string& message);
    // "line 12: ..." or the message alone for line 0.
    static std::string Format(int line, const std::string& message);
    std::string message;
};

void QueueAnswer(const Answer& answer);
void QueueMsgBoxAnswer(int result, const std::string& expectText = "");
std::size_t PendingAnswers();

// Put a question to the operator. Takes the next queued answer; else, when the next step is an
// answer step, that step; when neither fits, calls the unexpected-question handler (by default
// it raises UnexpectedQuestion naming the question). While steps are being run a question that
// nothing fits is a failure of the step being performed.
Answer Ask(const Shown& question);

// How many times the program has turned to the person: each question put (Ask) and each wait for
// input (script.h AskForInput) counts one, however it is answered. The count only grows, so a
// layer that measures its own work can tell the time the person took from the program's.
unsigned long PersonTurns();

// What was shown so far, oldest first.
const std::vector<Shown>& History();
void ClearHistory();
// The last question shown, or nullptr.
const Shown* LastShown();

// Test harnesses install a handler that reports the failure and returns an answer.
using UnexpectedHandler = std::function<Answer(const Shown& question)>;
void SetUnexpectedHandler(UnexpectedHandler handler);

// Raises ScriptFailure for the step being performed (its line), records it as the first failure
// when none is recorded yet. Used for actions a person could not have done and for expectations
// that do not hold.
[[noreturn]] void Fail(const std::string& message);
[[noreturn]] void FailAt(int line, const std::string& message);
// The first failure recorded since the last reset (or ClearFailure).
std::optional<ScriptFailure> FirstFailure();
void ClearFailure();
// Raises the recorded failure again, when there is one.
void ThrowIfFailed();

void ResetOperatorState();

}  // namespace op
