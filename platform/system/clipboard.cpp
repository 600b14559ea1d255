/*
 * Models the clipboard inside the process: a map from canonical format number to text, plus a list
 * of registered format names whose position gives their number from 0xC000. Every clipboard
 * operation first calls Open, which refuses the call while a test makes another program hold the
 * clipboard: for good, for a count of calls, or until a clock time. A refused call is counted and
 * raises 521. Registering a format never goes through Open.
 */
#include "platform/system/clipboard.h"

#include <cstdint>
#include <map>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/clock.h"

namespace sys {
namespace {

constexpr int kFirstRegistered = 0xC000;

std::map<int, std::string> g_data;      // by format number, RTF under its registered number
std::vector<std::string> g_registered;  // names of formats 0xC000, 0xC001, ...
bool g_heldForGood = false;
int g_heldCalls = 0;
double g_heldUntil = 0.0;
bool g_heldByTime = false;
int g_refused = 0;

int RegisteredNumber(const std::string& name) {
    for (std::size_t i = 0; i < g_registered.size(); ++i) {
        // The match ignores letter case, and the first name registered gets 0xC000, the second
        // 0xC001.
        if (rt::EqualNoCase(g_registered[i], name)) return kFirstRegistered + static_cast<int>(i);
    }
    g_registered.push_back(name);
    return kFirstRegistered + static_cast<int>(g_registered.size() - 1);
}

// The forms toolkit passes RTF as -16639; the low 16 bits alone (0xBF01) and the registered
// number mean the same format.
int Canonical(int format) {
    // CF_RTF (-16639) and its low 16 bits 0xBF01 both map to the number of "Rich Text Format",
    // registering that name on first use.
    if (format == CF_RTF || format == (CF_RTF & 0xFFFF)) return RegisteredNumber(kRtfFormatName);
    return format;
}

void Open() {
    // Checked in order: held for good, then held for counted calls, where each refused call uses
    // up one count, then held by time.
    bool held = g_heldForGood;
    if (!held && g_heldCalls > 0) {
        --g_heldCalls;
        held = true;
    }
    if (!held && g_heldByTime) {
        // Now() is the fake clock under tests; once the time has passed, the flag is cleared and
        // the time is not checked again.
        if (Now() < g_heldUntil) {
            held = true;
        } else {
            g_heldByTime = false;
        }
    }
    if (held) {
        // The refusal is counted before the raise.
        ++g_refused;
        rt::Raise(521);
    }
}

}  // namespace

int RegisterClipboardFormat(const std::string& name) {
    // An empty name gives 0 and registers nothing.
    if (name.empty()) return 0;
    return RegisteredNumber(name);
}

void ClipboardClear() {
    Open();
    g_data.clear();
}

void ClipboardSetText(const std::string& text, int format) {
    Open();
    // The text is cut at its first NUL before it is stored.
    g_data[Canonical(format)] = text.substr(0, text.find('\0'));
}

std::string ClipboardGetText(int format) {
    Open();
    auto it = g_data.find(Canonical(format));
    return it == g_data.end() ? std::string() : it->second;
}

bool ClipboardGetFormat(int format) {
    Open();
    return g_data.count(Canonical(format)) != 0;
}

void ClipboardHoldByOther(bool hold) {
    g_heldForGood = hold;
    // Setting the hold leaves the counted and timed holds alone; only a release clears them.
    if (!hold) {
        g_heldCalls = 0;
        g_heldByTime = false;
    }
}

// A negative count is taken as 0.
void ClipboardHoldForCalls(int calls) { g_heldCalls = calls > 0 ? calls : 0; }

void ClipboardHoldUntil(double time) {
    g_heldUntil = time;
    g_heldByTime = true;
}

int ClipboardRefusedCount() { return g_refused; }

void ResetClipboardState() {
    g_data.clear();
    g_heldForGood = false;
    g_heldCalls = 0;
    g_heldByTime = false;
    g_heldUntil = 0.0;
    g_refused = 0;
    // Registered format numbers stay: like handles, a number once given keeps its meaning.
}

}  // namespace sys
