// Run-time errors, the end of the process, and the hooks that run before it.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace rt {

// A trapped run-time error, raised by the platform's calls (files, clipboard, ...).
// The program's routines catch it at their own boundary, as their error traps do.
struct RtError : std::runtime_error {
    int number;
    explicit RtError(int n);
    RtError(int n, const std::string& description);
};

// The run-time's description of error number n ("File not found" for 53, ...).
std::string ErrorText(int number);

[[noreturn]] void Raise(int number);
[[noreturn]] void Raise(int number, const std::string& description);

// Thrown by EndProcess under test, caught by the event loop's dispatcher and the test harness.
struct ProcessEnded {
    int code;
};

// Ends the process: runs the exit hooks (newest first), then exits, or throws ProcessEnded under test.
[[noreturn]] void EndProcess(int code = 0);

// Under test EndProcess throws ProcessEnded instead of exiting. Default: on.
void SetEndThrows(bool throws);

// Hooks run once by EndProcess, newest first (the word processor keeps its documents, ...).
int AddExitHook(std::function<void()> hook);
void RemoveExitHook(int id);
void ClearExitHooks();

}  // namespace rt
