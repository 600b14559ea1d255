#include "platform/operator/operator.h"

#include <deque>
#include <utility>

namespace op {
namespace {

std::deque<Answer> g_answers;
std::vector<Shown> g_history;
UnexpectedHandler g_unexpected;

std::string Describe(const Shown& q) {
    std::string s = q.kind + " \"" + q.text + "\"";
    if (!q.title.empty()) s += " (title \"" + q.title + "\")";
    return s;
}

}  // namespace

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
    Shown shown = question;
    Answer answer;
    bool fits = !g_answers.empty();
    if (fits) {
        const Answer& next = g_answers.front();
        if (!next.kind.empty() && next.kind != question.kind) fits = false;
        if (!next.expectText.empty() && question.text.find(next.expectText) == std::string::npos) fits = false;
    }
    if (fits) {
        answer = g_answers.front();
        g_answers.pop_front();
    } else if (g_unexpected) {
        answer = g_unexpected(question);
    } else {
        std::string why = g_answers.empty() ? "no answer queued" : "the next queued answer does not fit";
        throw UnexpectedQuestion("unexpected question: " + Describe(question) + ": " + why);
    }
    shown.answer = answer.result;
    g_history.push_back(shown);
    return answer;
}

const std::vector<Shown>& History() { return g_history; }
void ClearHistory() { g_history.clear(); }

void SetUnexpectedHandler(UnexpectedHandler handler) { g_unexpected = std::move(handler); }

void ResetOperatorState() {
    g_answers.clear();
    g_history.clear();
    g_unexpected = nullptr;
}

}  // namespace op
