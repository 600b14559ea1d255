#include "platform/operator/operator.h"

#include <deque>
#include <utility>

#include "platform/operator/internal.h"
#include "platform/operator/script.h"

namespace op {
namespace {

std::deque<Answer> g_answers;
std::vector<Shown> g_history;
UnexpectedHandler g_unexpected;
std::optional<ScriptFailure> g_failure;
unsigned long g_turns = 0;  // never reset: see PersonTurns

bool Fits(const Answer& next, const Shown& question) {
    if (!next.kind.empty() && next.kind != question.kind) return false;
    if (!next.expectText.empty() && question.text.find(next.expectText) == std::string::npos) return false;
    return true;
}

}  // namespace

std::string Describe(const Shown& q) {
    std::string s = q.kind + " \"" + q.text + "\"";
    if (!q.title.empty()) s += " (title \"" + q.title + "\")";
    return s;
}

ScriptFailure::ScriptFailure(int line, const std::string& msg)
    : std::runtime_error(Format(line, msg)), line(line), message(msg) {}

std::string ScriptFailure::Format(int line, const std::string& message) {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

void QueueAnswer(const Answer& answer) { g_answers.push_back(answer); }

void QueueMsgBoxAnswer(int result, const std::string& expectText) {
    Answer a;
    a.kind = "MsgBox";
    a.result = result;
    a.expectText = expectText;
    g_answers.push_back(a);
}

std::size_t PendingAnswers() { return g_answers.size(); }

Answer Ask(const Shown& question) {
    ThrowIfFailed();
    NotePersonTurn();
    Shown shown = question;
    Answer answer;
    if (!g_answers.empty() && Fits(g_answers.front(), question)) {
        answer = g_answers.front();
        g_answers.pop_front();
    } else if (TakeAnswerStep(question, answer)) {
        // answered by the script
    } else if (SessionActive() || CurrentStep() != nullptr) {
        g_history.push_back(shown);
        Fail("unexpected " + Describe(question));
    } else if (g_unexpected) {
        answer = g_unexpected(question);
    } else {
        std::string why = g_answers.empty() ? "no answer queued" : "the next queued answer does not fit";
        throw UnexpectedQuestion("unexpected question: " + Describe(question) + ": " + why);
    }
    shown.answer = answer.result;
    shown.value = answer.value;
    g_history.push_back(shown);
    return answer;
}

unsigned long PersonTurns() { return g_turns; }

void NotePersonTurn() { ++g_turns; }

const std::vector<Shown>& History() { return g_history; }
void ClearHistory() { g_history.clear(); }
const Shown* LastShown() { return g_history.empty() ? nullptr : &g_history.back(); }

void SetUnexpectedHandler(UnexpectedHandler handler) { g_unexpected = std::move(handler); }

Answer AskUnexpectedHandler(const Shown& question, bool& answered) {
    answered = static_cast<bool>(g_unexpected);
    return answered ? g_unexpected(question) : Answer{};
}

void Fail(const std::string& message) {
    const Step* step = CurrentStep();
    FailAt(step != nullptr ? step->line : LastLineTaken(), message);
}

void FailAt(int line, const std::string& message) {
    ScriptFailure failure(line, message);
    if (!g_failure) g_failure = failure;
    throw failure;
}

std::optional<ScriptFailure> FirstFailure() { return g_failure; }
void ClearFailure() { g_failure.reset(); }

void ThrowIfFailed() {
    if (g_failure) throw *g_failure;
}

void ResetOperatorState() {
    g_answers.clear();
    g_history.clear();
    g_unexpected = nullptr;
    g_failure.reset();
    ResetScriptState();
}

}  // namespace op
