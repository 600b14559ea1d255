// The person at the screen. Message boxes and dialogs ask the operator; tests and session
// scripts queue the answers beforehand and read back what was shown.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace op {

// One question put to the operator, as it was shown.
struct Shown {
    std::string kind;     // "MsgBox", or the dialog's name
    std::string text;     // the prompt, Windows-1252
    std::string title;
    int buttons = 0;      // the button set (0 OK, 1 OK/Cancel, 4 Yes/No, 5 Retry/Cancel, ...)
    int icon = 0;         // 16 critical, 32 question, 48 exclamation, 64 information
    int answer = 0;       // what the operator answered
};

// A queued answer; when expectText is not empty the question must contain it.
struct Answer {
    std::string kind;        // "" answers any kind
    int result = 0;          // the button number (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No)
    std::string expectText;
    std::string value;       // for dialogs that return a text (a file name, ...)
};

// Raised when a question arrives that no queued answer fits.
struct UnexpectedQuestion : std::logic_error {
    using std::logic_error::logic_error;
};

void QueueAnswer(const Answer& answer);
void QueueMsgBoxAnswer(int result, const std::string& expectText = "");
std::size_t PendingAnswers();

// Put a question to the operator. Takes the next queued answer; when none fits, calls the
// unexpected-question handler (by default it raises UnexpectedQuestion naming the question).
Answer Ask(const Shown& question);

// What was shown so far, oldest first.
const std::vector<Shown>& History();
void ClearHistory();

// Test harnesses install a handler that reports the failure and returns an answer.
using UnexpectedHandler = std::function<Answer(const Shown& question)>;
void SetUnexpectedHandler(UnexpectedHandler handler);

void ResetOperatorState();

}  // namespace op
