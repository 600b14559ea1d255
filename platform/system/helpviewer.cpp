#include "platform/system/helpviewer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"

namespace sys {
namespace {

std::vector<HelpCall> g_calls;
HWND g_window = 0;
HelpTopic g_shown;  // what the window shows while it is open
std::string g_shownWindowName;
std::vector<HelpTopic> g_popups;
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

HelpFile ReadHelp(const std::string& programPath) {
    std::ifstream in(rt::HostPath(programPath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseHelpFile(text.str());
}

// The topic as the file holds it, or one that says the file lacks it.
HelpTopic TopicOf(const HelpFile& help, const std::string& file, std::uint32_t context) {
    if (const HelpTopic* topic = help.Find(context)) return *topic;
    HelpTopic missing;
    missing.context = context;
    missing.title = "Help Topics";
    missing.paragraphs.push_back("The topic " + std::to_string(context) + " is not in the help file " +
                                 FileTitle(file) + ".");
    return missing;
}

void OpenWindow(const std::string& file, const std::string& title) {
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
    SetWindowText(g_window, title.empty() ? FileTitle(file) : title);
    ShowWindow(g_window, SW_SHOWNORMAL);
}

}  // namespace

const HelpTopic* HelpFile::Find(std::uint32_t context) const {
    for (const HelpTopic& topic : topics) {
        if (topic.context == context) return &topic;
    }
    return nullptr;
}

HelpFile ParseHelpFile(const std::string& text) {
    HelpFile help;
    HelpTopic* topic = nullptr;
    bool paragraphOpen = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == ';') continue;
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            const std::string number = close == std::string::npos ? "" : line.substr(1, close - 1);
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos &&
                number.size() <= 9) {
                std::string title = line.substr(close + 1);
                title.erase(0, title.find_first_not_of(' '));
                help.topics.push_back({static_cast<std::uint32_t>(std::stoul(number)), title, {}});
                topic = &help.topics.back();
                paragraphOpen = false;
                continue;
            }
        }
        if (!topic) {
            if (line.rfind("title ", 0) == 0) help.title = line.substr(6);
            continue;
        }
        if (line.find_first_not_of(' ') == std::string::npos) {
            paragraphOpen = false;
        } else if (line.rfind("- ", 0) == 0 || !paragraphOpen) {
            topic->paragraphs.push_back(line);
            paragraphOpen = true;
        } else {
            topic->paragraphs.back() += " " + line.substr(line.find_first_not_of(' '));
        }
    }
    // The first topic of a number is the one shown.
    std::vector<HelpTopic> kept;
    for (HelpTopic& t : help.topics) {
        bool seen = false;
        for (const HelpTopic& k : kept) seen = seen || k.context == t.context;
        if (!seen) kept.push_back(std::move(t));
    }
    help.topics = std::move(kept);
    return help;
}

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
            if (call.result) {
                const HelpFile help = ReadHelp(call.file);
                g_shown = TopicOf(help, call.file, data);
                g_shownWindowName = call.windowName;
                OpenWindow(call.file, help.title);
            }
            break;
        case HELP_CONTEXTPOPUP:
            call.result = FileThere(call.file);
            if (call.result) g_popups.push_back(TopicOf(ReadHelp(call.file), call.file, data));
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

const HelpTopic* ShownHelpTopic() { return HelpWindow() != 0 ? &g_shown : nullptr; }

std::string ShownHelpWindowName() { return HelpWindow() != 0 ? g_shownWindowName : std::string(); }

const std::vector<HelpTopic>& HelpPopups() { return g_popups; }

void ResetHelpState() {
    if (IsWindow(g_window)) DestroyWindow(g_window);
    g_window = 0;
    g_calls.clear();
    g_shown = HelpTopic{};
    g_shownWindowName.clear();
    g_popups.clear();
}

}  // namespace sys
