/*
 * Keeps the table of registered programs, the log of starts and the next task id, all emptied by
 * ResetProcessState. StartProcess splits the command line into candidate readings of program and
 * arguments. It tries each reading against the built-in registry editor and then FindHandler, runs
 * the first match's handler at once, logs the start and returns its id. Registrations are keyed in
 * upper case, either by file name with ".exe" added or by the full path FullPath gives, so lookups
 * compare the same normalized forms.
 */
#include "platform/system/process.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/regstore.h"

namespace sys {
namespace {

struct Registration {
    std::string key;  // upper-case file name, or upper-case full program path
    bool fullPath = false;
    ProgramHandler handler;
};

std::vector<Registration> g_programs;
std::vector<ProcessStart> g_log;
// The first start gets 260 (0x104), and each later start gets the next integer.
constexpr int kFirstTaskId = 0x104;
int g_nextTaskId = kFirstTaskId;

using rt::TrimLeftBlanks;
using rt::TrimRightBlanks;

// Any "\", "/" or ":" counts, so "C:WORD" is taken as named with a folder.
bool HasFolder(std::string_view program) { return program.find_first_of("\\/:") != std::string_view::npos; }

std::string_view FileNameOf(std::string_view program) {
    std::size_t at = program.find_last_of("\\/:");
    return at == std::string_view::npos ? program : program.substr(at + 1);
}

// Only the file name is checked for a dot: "C:\A.B\WORD" becomes "C:\A.B\WORD.exe", while
// "WORD.COM" stays as it is.
std::string WithExe(std::string_view program) {
    std::string out(program);
    if (FileNameOf(program).find('.') == std::string_view::npos) out += ".exe";
    return out;
}

std::optional<std::string> FullKey(std::string_view program) {
    try {
        return rt::UCase(FullPath(WithExe(program)));
    } catch (const rt::RtError&) {
        return std::nullopt;
    }
}

Registration MakeRegistration(const std::string& program) {
    Registration reg;
    reg.fullPath = HasFolder(program);
    if (reg.fullPath) {
        // When FullPath raises, the path as written, in upper case, becomes the key.
        reg.key = FullKey(program).value_or(rt::UCase(program));
    } else {
        reg.key = rt::UCase(WithExe(program));
    }
    return reg;
}

const ProgramHandler* FindHandler(std::string_view program) {
    // A name ending in a separator, such as "C:\Office\", names no file and matches nothing.
    if (FileNameOf(program).empty()) return nullptr;
    bool folder = HasFolder(program);
    if (folder) {
        std::optional<std::string> full = FullKey(program);
        for (const auto& reg : g_programs) {
            if (reg.fullPath && full && *full == reg.key) return &reg.handler;
        }
    }
    // This is also reached when a full-path lookup missed, so a path can still match a file-name
    // registration.
    std::string name = rt::UCase(WithExe(FileNameOf(program)));
    for (const auto& reg : g_programs) {
        if (reg.fullPath || reg.key != name) continue;
        // A program named with its folder must be there, as a program found by name needs no folder.
        if (!folder || ProgramFileExists(WithExe(program))) return &reg.handler;
    }
    return nullptr;
}

bool IsRegistryEditor(std::string_view program) {
    return rt::EqualNoCase(WithExe(FileNameOf(program)), "regedit.exe");
}

// "regedit [/s ...] file": the switches are skipped; the file is quoted or runs to the end.
void RunRegistryEditor(const ProcessStart& start) {
    std::string_view rest = TrimLeftBlanks(start.arguments);
    while (!rest.empty() && rest.front() == '/') {
        std::size_t end = rest.find_first_of(" \t");
        // A switch runs to the next blank, so "/s /q x.reg" leaves "x.reg".
        rest = end == std::string_view::npos ? std::string_view() : TrimLeftBlanks(rest.substr(end));
    }
    rest = TrimRightBlanks(rest);
    if (rest.empty()) return;
    std::string file;
    if (rest.front() == '"') {
        std::size_t close = rest.find('"', 1);
        // Without a closing quote, the file name is everything after the opening quote.
        file = rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    } else {
        file = rest;
    }
    if (!file.empty()) RegImportFile(file);
}

}  // namespace

void RegisterProgram(const std::string& program, ProgramHandler handler) {
    Registration reg = MakeRegistration(program);
    reg.handler = std::move(handler);
    for (auto& existing : g_programs) {
        if (existing.fullPath == reg.fullPath && existing.key == reg.key) {
            // The entry is replaced in place, so the table keeps its order and holds one entry per
            // key.
            existing = std::move(reg);
            return;
        }
    }
    g_programs.push_back(std::move(reg));
}

void UnregisterProgram(const std::string& program) {
    Registration reg = MakeRegistration(program);
    // A program that was never registered is ignored.
    for (auto it = g_programs.begin(); it != g_programs.end(); ++it) {
        if (it->fullPath == reg.fullPath && it->key == reg.key) {
            g_programs.erase(it);
            return;
        }
    }
}

int StartProcess(const std::string& commandLine, int windowStyle) {
    std::string_view line = TrimRightBlanks(TrimLeftBlanks(commandLine));
    // The ways of reading the program part, in the order they are tried.
    std::vector<std::pair<std::string_view, std::string_view>> readings;
    if (!line.empty() && line.front() == '"') {
        std::size_t close = line.find('"', 1);
        // A quoted line gives one reading only. Without a closing quote, everything after the
        // opening quote is the program.
        if (close == std::string_view::npos) {
            readings.emplace_back(line.substr(1), std::string_view());
        } else {
            readings.emplace_back(line.substr(1, close - 1), TrimLeftBlanks(line.substr(close + 1)));
        }
    } else {
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Each blank ends a reading, shortest first. "C:\Program Files\X\A.EXE /n" tries
            // "C:\Program", then "C:\Program Files\X\A.EXE" with "/n", then the whole line.
            if (line[i] == ' ' || line[i] == '\t')
                readings.emplace_back(line.substr(0, i), TrimLeftBlanks(line.substr(i)));
        }
        readings.emplace_back(line, std::string_view());
    }

    for (const auto& [program, arguments] : readings) {
        ProgramHandler handler;
        if (IsRegistryEditor(program)) {
            handler = RunRegistryEditor;
        } else if (const ProgramHandler* found = FindHandler(program)) {
            handler = *found;  // a copy: the program may change the table while it starts
        } else {
            continue;
        }
        ProcessStart start;
        // The id is taken before the handler runs, so a handler that raises uses up the id and
        // leaves no log entry.
        start.taskId = g_nextTaskId++;
        start.commandLine = commandLine;
        start.program = std::string(program);
        start.arguments = std::string(arguments);
        start.windowStyle = windowStyle;
        handler(start);
        g_log.push_back(start);
        return start.taskId;
    }
    rt::Raise(53);
}

const std::vector<ProcessStart>& ProcessLog() { return g_log; }

void ResetProcessState() {
    g_programs.clear();
    g_log.clear();
    g_nextTaskId = kFirstTaskId;
}

}  // namespace sys
