#include "platform/system/helpviewer.h"

#include <filesystem>
#include <system_error>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"

namespace sys {
namespace {

std::vector<HelpCall> g_calls;
HWND g_window = 0;
std::uint32_t g_thread = 0;  // the viewer's thread and process, made at its first window
std::uint32_t g_process = 0;

bool FileThere(const std::string& programPath) {
    if (programPath.empty()) return false;
    try {
        std::error_code ec;
        return std::filesystem::is_regular_file(rt::HostPath(programPath), ec);
    } catch (const rt::RtError&) {
        return false;
    }
}

std::string FileTitle(const std::string& file) {
    const auto slash = file.find_last_of("\\/:");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

void OpenWindow(const std::string& file) {
    if (!IsWindow(g_window)) {
        if (g_thread == 0) {
            g_thread = NewThreadId();
            g_process = NewThreadId();
        }
        WindowSpec spec;
        spec.className = kHelpWindowClass;
        spec.threadId = g_thread;
        spec.processId = g_process;
        g_window = CreateWindow(spec);
    }
    SetWindowText(g_window, FileTitle(file));
    ShowWindow(g_window, SW_SHOWNORMAL);
}

}  // namespace

bool WinHelp(HWND owner, const std::string& helpFile, unsigned command, std::uint32_t data) {
    HelpCall call;
    call.owner = owner;
    call.helpFile = helpFile;
    const auto gt = helpFile.find('>');
    call.file = helpFile.substr(0, gt);
    call.windowName = gt == std::string::npos ? "" : helpFile.substr(gt + 1);
    call.command = command;
    call.data = data;

    switch (command) {
        case HELP_CONTEXT:
            call.result = FileThere(call.file);
            if (call.result) OpenWindow(call.file);
            break;
        case HELP_CONTEXTPOPUP:
            call.result = FileThere(call.file);
            break;
        case HELP_QUIT:
            if (IsWindow(g_window)) DestroyWindow(g_window);
            g_window = 0;
            call.result = true;
            break;
        default:
            call.result = false;
            break;
    }
    g_calls.push_back(call);
    return call.result;
}

const std::vector<HelpCall>& HelpCalls() { return g_calls; }

HWND HelpWindow() { return IsWindow(g_window) ? g_window : 0; }

void ResetHelpState() {
    if (IsWindow(g_window)) DestroyWindow(g_window);
    g_window = 0;
    g_calls.clear();
}

}  // namespace sys
