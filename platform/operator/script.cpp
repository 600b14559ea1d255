#include "platform/operator/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "platform/operator/internal.h"
#include "platform/runtime/text.h"

namespace op {
namespace {

std::deque<Step> g_steps;
const Step* g_current = nullptr;
bool g_session = false;
int g_lastLine = 0;
std::function<void(const Step&)> g_watcher;

// ---- Parsing ----

struct Token {
    std::string text;
    bool quoted = false;
    std::string utf8;  // the text as written, for a script read from UTF-8
};

struct LineError {
    std::string message;
};

// The longest piece of a script a message quotes whole.
constexpr std::size_t kQuotedLength = 80;

// Splits a line into bare words and quoted texts ("" inside quotes is one quote); a # outside
// quotes starts a comment.
std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        t.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += line[i++];
            }
            if (!closed) throw LineError{"a quoted text is not closed"};
            tokens.push_back(t);
        } else {
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '"' && line[i] != '#')
                t.text += line[i++];
            tokens.push_back(t);
        }
    }
    return tokens;
}

bool IsName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return !std::isdigit(static_cast<unsigned char>(s[0]));
}

// Indexes, item numbers and scroll values are the toolkit's 16-bit Integers.
constexpr int kIntegerMin = -32768;
constexpr int kIntegerMax = 32767;
// The longest wait a line may ask for, in seconds.
constexpr double kLongestWait = 3600;

// A whole number within the Integer range.
bool ParseInt(const std::string& s, int& value) {
    if (s.empty()) return false;
    std::size_t start = (s[0] == '-') ? 1 : 0;
    if (start == s.size() || s.size() - start > 6) return false;
    for (std::size_t i = start; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    const long v = std::strtol(s.c_str(), nullptr, 10);
    if (v < kIntegerMin || v > kIntegerMax) return false;
    value = static_cast<int>(v);
    return true;
}

// A finite decimal number (no "nan", "inf" or hexadecimal).
bool ParseNumber(const std::string& s, double& value) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' &&
            c != 'E')
            return false;
    }
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

// "frm", "frm.ctl" or "frm.ctl(3)".
void ParseTarget(const Token& t, Step& step, bool controlRequired) {
    if (t.quoted) throw LineError{"expected a form or control name, found a quoted text"};
    const std::string& s = t.text;
    auto dot = s.find('.');
    std::string form = s.substr(0, dot);
    if (!IsName(form)) throw LineError{Quote(s) + " is not a form or control name"};
    step.form = form;
    if (dot == std::string::npos) {
        if (controlRequired) throw LineError{Quote(s) + " names no control (write form.control)"};
        return;
    }
    std::string rest = s.substr(dot + 1);
    auto paren = rest.find('(');
    std::string control = rest.substr(0, paren);
    if (!IsName(control)) throw LineError{Quote(s) + " is not a form or control name"};
    step.control = control;
    if (paren != std::string::npos) {
        if (rest.back() != ')') throw LineError{Quote(s) + ": the index is not closed"};
        int index = 0;
        if (!ParseInt(rest.substr(paren + 1, rest.size() - paren - 2), index) || index < 0)
            throw LineError{Quote(s) + ": the index is not a whole number from 0 to 32767"};
        step.index = index;
    }
}

std::string NeedQuoted(const std::vector<Token>& tokens, std::size_t i, const std::string& what) {
    if (i >= tokens.size() || !tokens[i].quoted) throw LineError{"expected " + what + " in quotes"};
    return tokens[i].text;
}

void NoMore(const std::vector<Token>& tokens, std::size_t i) {
    if (i < tokens.size()) throw LineError{"unexpected " + Quote(tokens[i].text) + " at the end of the line"};
}

void ParseExpect(const std::vector<Token>& t, Step& step) {
    step.kind = StepKind::Expect;
    if (t.size() < 2 || t[1].quoted)
        throw LineError{"expect what? (page, no page, message, text, enabled, ...)"};
    std::string what = rt::LCase(t[1].text);
    std::size_t i = 2;
    if (what == "no") {
        if (t.size() < 3 || rt::LCase(t[2].text) != "page") throw LineError{"write: expect no page <form>"};
        what = "no page";
        i = 3;
    }
    step.what = what;
    if (what == "page" || what == "no page") {
        if (i >= t.size()) throw LineError{"expect " + what + " needs a form name"};
        ParseTarget(t[i], step, false);
        if (!step.control.empty()) throw LineError{"expect " + what + " takes a form, not a control"};
        NoMore(t, i + 1);
    } else if (what == "message") {
        step.kind = StepKind::Answer;
        step.answer.kind = "MsgBox";
        step.answer.expectText = NeedQuoted(t, i, "the text of the message");
        step.answerDefault = true;
        NoMore(t, i + 1);
    } else if (what == "text") {
        if (i >= t.size()) throw LineError{"expect text needs a control"};
        ParseTarget(t[i], step, false);
        step.text = NeedQuoted(t, i + 1, "the expected text");
        NoMore(t, i + 2);
    } else if (what == "enabled" || what == "disabled" || what == "focus" || what == "visible" ||
               what == "hidden") {
        if (i >= t.size()) throw LineError{"expect " + what + " needs a control"};
        ParseTarget(t[i], step, what == "focus" ? false : true);
        NoMore(t, i + 1);
    } else if (what == "ended") {
        NoMore(t, i);
    } else {
        throw LineError{"unknown expectation " + Quote(t[1].text)};
    }
}

Step ParseLine(const std::vector<Token>& t) {
    Step step;
    if (t[0].quoted) throw LineError{"a line begins with an action, not a quoted text"};
    step.verb = rt::LCase(t[0].text);
    const std::string& v = step.verb;
    if (v == "click" || v == "dblclick" || v == "rclick" || v == "press" || v == "release") {
        if (t.size() < 2) throw LineError{v + " what?"};
        ParseTarget(t[1], step, v == "press" || v == "release");
        if (t.size() > 2) {
            double x = 0, y = 0;
            if (t.size() != 4 || t[2].quoted || t[3].quoted || !ParseNumber(t[2].text, x) ||
                !ParseNumber(t[3].text, y))
                throw LineError{"a point is written as two numbers: " + v + " form.control x y"};
            step.hasPoint = true;
            step.x = static_cast<float>(x);
            step.y = static_cast<float>(y);
        }
    } else if (v == "choose") {
        if (t.size() < 3) throw LineError{"write: choose form.list \"item text\" (or an index)"};
        ParseTarget(t[1], step, true);
        if (t[2].quoted) {
            step.text = t[2].text;
        } else if (!ParseInt(t[2].text, step.number) || step.number < 0) {
            throw LineError{"choose takes the item's text in quotes or its index (0 to 32767)"};
        }
        NoMore(t, 3);
    } else if (v == "type") {
        std::size_t i = 1;
        if (i < t.size() && !t[i].quoted) ParseTarget(t[i++], step, true);
        step.text = NeedQuoted(t, i, "the keys to type");
        step.typedUtf8 = t[i].utf8;
        NoMore(t, i + 1);
    } else if (v == "tick" || v == "untick") {
        if (t.size() < 2) throw LineError{v + " what?"};
        ParseTarget(t[1], step, true);
        NoMore(t, 2);
    } else if (v == "scroll") {
        if (t.size() < 3 || t[2].quoted || !ParseInt(t[2].text, step.number))
            throw LineError{"write: scroll form.bar value (a whole number from -32768 to 32767)"};
        ParseTarget(t[1], step, true);
        NoMore(t, 3);
    } else if (v == "close") {
        if (t.size() < 2) throw LineError{"close which form?"};
        ParseTarget(t[1], step, false);
        if (!step.control.empty()) throw LineError{"close takes a form, not a control"};
        NoMore(t, 2);
    } else if (v == "wait") {
        if (t.size() < 2 || t[1].quoted || !ParseNumber(t[1].text, step.seconds) || step.seconds < 0 ||
            step.seconds > kLongestWait)
            throw LineError{"write: wait <seconds> (a number from 0 to 3600)"};
        NoMore(t, 2);
    } else if (v == "answer") {
        step.kind = StepKind::Answer;
        if (t.size() < 2 || t[1].quoted)
            throw LineError{"answer with which button? (OK, Cancel, Yes, No, ...)"};
        step.answer.kind = "MsgBox";
        step.answer.result = ButtonNumber(t[1].text);
        if (step.answer.result == 0) throw LineError{"unknown button " + Quote(t[1].text)};
        std::size_t next = 2;
        if (t.size() > next && t[next].quoted)
            step.answer.expectText = NeedQuoted(t, next++, "the text of the message");
        // "after <seconds>": the person reads that long before answering; the program runs on.
        if (t.size() > next && !t[next].quoted && rt::LCase(t[next].text) == "after") {
            double& after = step.answer.afterSeconds;
            if (t.size() < next + 2 || t[next + 1].quoted || !ParseNumber(t[next + 1].text, after) ||
                after < 0 || after > kLongestWait)
                throw LineError{
                    "write: answer <button> [\"text\"] after <seconds> (a number from 0 to 3600)"};
            next += 2;
        }
        if (t.size() > next && !t[next].quoted) throw LineError{"expected the text of the message in quotes"};
        NoMore(t, next);
    } else if (v == "file" || v == "popup") {
        step.kind = StepKind::Answer;
        step.answer.kind = v == "file" ? "File" : "PopupMenu";
        if (t.size() < 2)
            throw LineError{v == "file" ? "write: file \"path\" (or file cancel)"
                                        : "write: popup \"item\" (or popup cancel)"};
        if (!t[1].quoted && rt::LCase(t[1].text) == "cancel") {
            step.answer.result = 2;
        } else {
            step.answer.value = NeedQuoted(t, 1, v == "file" ? "the file's path" : "the menu item");
            step.answer.result = 1;
        }
        NoMore(t, 2);
    } else if (v == "dialog") {
        step.kind = StepKind::Answer;
        if (t.size() < 3) throw LineError{"write: dialog <name> <button> [\"value\"]"};
        step.answer.kind = t[1].text;
        if (step.answer.kind.empty()) throw LineError{"the dialog needs a name"};
        step.answer.result = ButtonNumber(t[2].text);
        if (t[2].quoted || step.answer.result == 0) throw LineError{"unknown button " + Quote(t[2].text)};
        if (t.size() > 3) step.answer.value = NeedQuoted(t, 3, "the value");
        NoMore(t, 4);
    } else if (v == "expect") {
        ParseExpect(t, step);
    } else {
        throw LineError{"unknown action " + Quote(t[0].text)};
    }
    return step;
}

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
    return rt::LCase(text).find(rt::LCase(part)) != std::string::npos;
}

std::string ButtonList(int buttonSet) {
    std::string s;
    const auto buttons = ButtonsOfSet(buttonSet);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) s += (i + 1 == buttons.size()) ? " and " : ", ";
        s += ButtonName(buttons[i]);
    }
    return s;
}

// The step's line as a failure quotes it (control characters shown, a long line cut).
std::string DescribeStep(const Step& s) { return s.source.empty() ? s.verb : Readable(s.source); }

bool KindFits(const Step& s, const Shown& q) {
    if (s.answer.kind == "File") return q.kind == "FileOpen" || q.kind == "FileSave";
    return rt::EqualNoCase(s.answer.kind, q.kind);
}

std::string KindWords(const std::string& kind) {
    if (kind == "MsgBox") return "a message box";
    if (kind == "File") return "a file dialog";
    if (kind == "PopupMenu") return "a pop-up menu";
    return "the dialog " + kind;
}

}  // namespace

// ---- Quoting the script ----

std::string Readable(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    std::size_t shown = 0;
    for (char ch : text) {
        if (shown == kQuotedLength) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += ch;
        }
        ++shown;
    }
    return out;
}

std::string Quote(std::string_view text) { return "\"" + Readable(text) + "\""; }

// ---- Steps ----

std::string Step::Target() const {
    if (form.empty()) return "";
    if (control.empty()) return form;
    std::string s = form + "." + control;
    if (index >= 0) s += "(" + std::to_string(index) + ")";
    return s;
}

int ButtonNumber(const std::string& name) {
    static const char* const names[] = {"ok", "cancel", "abort", "retry", "ignore", "yes", "no"};
    const std::string n = rt::LCase(name);
    for (int i = 0; i < 7; ++i) {
        if (n == names[i]) return i + 1;
    }
    return 0;
}

std::string ButtonName(int number) {
    static const char* const names[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return (number >= 1 && number <= 7) ? names[number - 1] : "button " + std::to_string(number);
}

std::vector<int> ButtonsOfSet(int buttonSet) {
    switch (buttonSet) {
        case 1:
            return {1, 2};
        case 2:
            return {3, 4, 5};
        case 3:
            return {6, 7, 2};
        case 4:
            return {6, 7};
        case 5:
            return {4, 2};
        default:
            return {1};
    }
}

ParsedScript ParseScript(const std::string& text, ScriptEncoding encoding) {
    ParsedScript result;
    std::size_t pos = 0;
    int line = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        ++line;
        const std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        try {
            // The words and quotes are ASCII, so a UTF-8 line splits as its code-page text does;
            // each piece is converted on its own.
            auto tokens = Tokenize(raw);
            if (tokens.empty()) continue;
            if (encoding == ScriptEncoding::Utf8) {
                for (Token& token : tokens) {
                    token.utf8 = token.text;
                    token.text = rt::FromUtf8(token.utf8);
                }
            }
            Step step = ParseLine(tokens);
            step.line = line;
            step.source = Trim(encoding == ScriptEncoding::Utf8 ? rt::FromUtf8(raw) : raw);
            result.steps.push_back(step);
        } catch (const LineError& e) {
            result.steps.clear();
            result.error = ParseError{line, e.message};
            return result;
        }
        if (end == text.size()) break;
    }
    return result;
}

void QueueStep(const Step& step) { g_steps.push_back(step); }

void QueueSteps(const std::vector<Step>& steps) {
    for (const Step& s : steps) g_steps.push_back(s);
}

bool QueueScript(const std::string& text, ParseError* error, ScriptEncoding encoding) {
    ParsedScript parsed = ParseScript(text, encoding);
    if (parsed.error) {
        if (error) *error = *parsed.error;
        return false;
    }
    QueueSteps(parsed.steps);
    return true;
}

std::size_t PendingSteps() { return g_steps.size(); }

const Step* PeekStep() { return g_steps.empty() ? nullptr : &g_steps.front(); }

std::optional<Step> NextAction() {
    ThrowIfFailed();
    if (g_steps.empty()) return std::nullopt;
    Step step = g_steps.front();
    g_steps.pop_front();
    g_lastLine = step.line;
    if (step.kind == StepKind::Answer) {
        FailAt(step.line,
               DescribeStep(step) + ": " + KindWords(step.answer.kind) + " was expected, but none was shown");
    }
    if (g_watcher) g_watcher(step);
    return step;
}

void ClearSteps() { g_steps.clear(); }

void WatchSteps(std::function<void(const Step&)> watcher) { g_watcher = std::move(watcher); }

StepScope::StepScope(const Step& step) : previous_(g_current) { g_current = &step; }
StepScope::~StepScope() { g_current = previous_; }
const Step* CurrentStep() { return g_current; }

void SetSessionActive(bool active) { g_session = active; }
bool SessionActive() { return g_session; }

int LastLineTaken() { return g_lastLine; }

bool TakeAnswerStep(const Shown& question, Answer& answer) {
    if (g_steps.empty() || g_steps.front().kind != StepKind::Answer) return false;
    Step step = g_steps.front();
    g_steps.pop_front();
    g_lastLine = step.line;
    const std::string what = DescribeStep(step);
    if (!KindFits(step, question))
        FailAt(step.line, what + ": expected " + KindWords(step.answer.kind) + ", but " + Describe(question) +
                              " was shown");
    if (!step.answer.expectText.empty() && !ContainsNoCase(question.text, step.answer.expectText))
        FailAt(step.line, what + ": the message \"" + question.text + "\" does not contain " +
                              Quote(step.answer.expectText));
    answer = step.answer;
    if (question.kind == "MsgBox") {
        const auto buttons = ButtonsOfSet(question.buttons);
        if (step.answerDefault) {
            int d = question.defaultButton;
            if (d < 1 || d > static_cast<int>(buttons.size())) d = 1;
            answer.result = buttons[d - 1];
        } else {
            bool offered = false;
            for (int b : buttons) offered = offered || b == answer.result;
            if (!offered)
                FailAt(step.line, what + ": the message box \"" + question.text + "\" has the buttons " +
                                      ButtonList(question.buttons));
        }
    }
    answer.kind = question.kind;
    answer.expectText.clear();
    return true;
}

Answer AskForInput(const Shown& question) {
    ThrowIfFailed();
    NotePersonTurn();
    if (SessionActive() || CurrentStep() != nullptr)
        FailAt(g_lastLine, "the script ends while " + question.text);
    bool answered = false;
    Answer a = AskUnexpectedHandler(question, answered);
    if (!answered)
        throw UnexpectedQuestion("unexpected wait for input: " + question.text + ": no action queued");
    return a;
}

void ResetScriptState() {
    g_steps.clear();
    g_current = nullptr;
    g_session = false;
    g_lastLine = 0;
    g_watcher = nullptr;
}

}  // namespace op
