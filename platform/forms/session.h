// Running the operator's steps (platform/operator/script.h) against the forms: the session
// runner of the program keltowiz and of tests.
//
// A session runs the start of the program, then takes the steps one after the other. Each
// action is posted into the event loop and the loop runs until the action is done and nothing
// is left queued; a modal form that waits for the person takes the next steps itself (its own
// loop), so a dialog opened by a click is worked by the lines after that click. Answer steps
// are taken by the questions that the actions raise; expectations are checked when reached.
// The session stops at the first step that fails, or when the program ends (rt::ProcessEnded):
// steps left then fail, except "expect ended".
#pragma once
#include <functional>
#include <string>

#include "platform/operator/script.h"

namespace forms {

struct SessionResult {
    bool ok = true;
    bool ended = false;   // the program ended (rt::EndProcess)
    int exitCode = 0;     // its exit code
    int line = 0;         // the failing line (0: before the first line, or not a line)
    std::string message;  // what failed
    // "line 12: ..." for a failure, else a sentence about how the session ended.
    std::string Describe() const;
};

// Runs start (may be empty), then every queued step.
SessionResult RunSession(const std::function<void()>& start);
// Parses a script (Windows-1252, or UTF-8 text as a script file holds) and runs it; a malformed
// script fails at its line without running anything. Keys a UTF-8 script types go in the code
// page of the keyboard of the control they are typed into (Control::KeyboardCodePage), taken
// when the line begins.
SessionResult RunSessionScript(const std::string& text, const std::function<void()>& start,
                               op::ScriptEncoding encoding = op::ScriptEncoding::Windows1252);
// The same for a script file (host path; UTF-8 text, a byte-order mark allowed; UTF-16 text
// fails at line 1).
SessionResult RunSessionFile(const std::string& hostPath, const std::function<void()>& start);

// Performs one action or checks one expectation now (no event loop); fails through op::Fail,
// also when a handler lets an error escape (run-time errors and the like; the end of the
// process passes).
void PerformStep(const op::Step& step);

// Runs the event loop until no work is queued (at most a bounded number of rounds).
void SettleEvents();

}  // namespace forms
