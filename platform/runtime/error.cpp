/*
 * Maps run-time error numbers to their descriptions, builds and throws RtError, and runs the
 * process's exit path. Exit hooks live in one file-level list, each paired with an id from a
 * counter that starts at 1. EndProcess takes the whole list and runs it newest first. It then
 * either throws ProcessEnded or exits, as chosen by SetEndThrows.
 */
#include "platform/runtime/error.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace rt {
namespace {

const std::map<int, const char*>& ErrorTable() {
    // A function-local static, built on first use, so callers from other static initialisers find
    // it ready.
    static const std::map<int, const char*> table = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {49, "Bad DLL calling convention"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {381, "Invalid property array index"},
        {423, "Property or method not found"},
        {424, "Object required"},
        {429, "ActiveX component can't create object"},
        {438, "Object doesn't support this property or method"},
        {440, "Automation error"},
        {445, "Object doesn't support this action"},
        {449, "Argument not optional"},
        {450, "Wrong number of arguments or invalid property assignment"},
        {453, "Specified DLL function not found"},
        {457, "This key is already associated with an element of this collection"},
        {462, "The remote server machine does not exist or is unavailable"},
        {481, "Invalid picture"},
        {482, "Printer error"},
        {521, "Can't open Clipboard"},
        {735, "Can't save file to TEMP"},
        {744, "Search text not found"},
        {746, "Replacements too long"},
        {32755, "Dialog cancelled"},
    };
    return table;
}

bool g_endThrows = true;
std::vector<std::pair<int, std::function<void()>>> g_hooks;
// Ids are not reused within the process: ClearExitHooks and EndProcess empty the list but leave
// the counter where it is.
int g_nextHook = 1;

}  // namespace

RtError::RtError(int n) : std::runtime_error(ErrorText(n)), number(n) {}
RtError::RtError(int n, const std::string& description) : std::runtime_error(description), number(n) {}

std::string ErrorText(int number) {
    const auto& table = ErrorTable();
    auto it = table.find(number);
    if (it != table.end()) return it->second;
    // Any number not in the table, such as one a program raises for itself, gets this generic
    // text.
    return "Application-defined or object-defined error";
}

void Raise(int number) { throw RtError(number); }
void Raise(int number, const std::string& description) { throw RtError(number, description); }

void SetEndThrows(bool throws) { g_endThrows = throws; }

int AddExitHook(std::function<void()> hook) {
    g_hooks.emplace_back(g_nextHook, std::move(hook));
    // Returns the id before incrementing it, so the first hook registered gets 1.
    return g_nextHook++;
}

// An unknown or already removed id does nothing, and only the first entry with the id is erased.
void RemoveExitHook(int id) {
    for (auto it = g_hooks.begin(); it != g_hooks.end(); ++it) {
        if (it->first == id) {
            g_hooks.erase(it);
            return;
        }
    }
}

void ClearExitHooks() { g_hooks.clear(); }

void EndProcess(int code) {
    // Each hook runs once, even when a hook itself ends the process.
    auto hooks = std::move(g_hooks);
    // A moved-from vector is only guaranteed valid, so clearing makes it surely empty. A hook that
    // adds, removes or ends the process then touches only this fresh list, never the hooks being
    // run.
    g_hooks.clear();
    // Reverse iteration runs the newest hook first.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        // Whatever a hook throws is swallowed, a ProcessEnded from a nested EndProcess included,
        // so the remaining hooks still run and this end goes on.
        try {
            it->second();
        } catch (...) {
        }
    }
    // Under test the throw unwinds to whoever catches ProcessEnded instead of leaving the process.
    if (g_endThrows) throw ProcessEnded{code};
    std::exit(code);
}

}  // namespace rt
