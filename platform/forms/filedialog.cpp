#include "platform/forms/filedialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/forms/internal.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/system/drives.h"

namespace forms {
namespace {

std::uint32_t g_lastError = 0;
constexpr int kMaxRefusals = 20;

std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

bool HasRoot(const std::string& p) {
    return (p.size() >= 2 && p[1] == ':') || (p.size() >= 1 && (p[0] == '\\' || p[0] == '/'));
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return (last == '\\' || last == '/') ? folder + name : folder + "\\" + name;
}

std::string::size_type NameStart(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The chosen path checked as the dialog checks it; "" with the warning in refusal when refused.
std::string Check(const OpenFileName& ofn, bool save, std::string value, std::string& refusal) {
    if (value.empty()) {
        refusal = "Type a file name.";
        return "";
    }
    std::string path = value;
    if (!HasRoot(path)) path = Join(ofn.initialDir.empty() ? sys::CurrentFolder() : ofn.initialDir, path);
    const auto start = NameStart(path);
    if (!ofn.defExt.empty() && path.find('.', start) == std::string::npos) path += "." + ofn.defExt;
    const std::string folder = path.substr(0, start);
    bool folderExists = false, fileExists = false;
    try {
        folderExists = folder.empty() || sys::ProgramFolderExists(folder);
        fileExists = sys::ProgramFileExists(path);
    } catch (const rt::RtError&) {
        refusal = path + "\r\nThe file name is not valid.";
        return "";
    }
    if (start == path.size()) {
        refusal = path + "\r\nThe file name is not valid.";
        return "";
    }
    if ((ofn.flags & OFN_PATHMUSTEXIST) && !folderExists) {
        refusal = path + "\r\nPath does not exist.\r\nCheck the path and try again.";
        return "";
    }
    if (!save && !fileExists) {
        if (ofn.flags & OFN_FILEMUSTEXIST) {
            refusal = path + "\r\nFile not found.\r\nCheck the file name and try again.";
            return "";
        }
        if (ofn.flags & OFN_CREATEPROMPT) {
            if (MsgBox(path + " does not exist.\r\nDo you want to create it?", vbYesNo | vbExclamation,
                       ofn.title.empty() ? "Open" : ofn.title) != vbYes) {
                refusal = path + "\r\nChoose another file.";
                return "";
            }
        }
    }
    if (save && fileExists && (ofn.flags & OFN_OVERWRITEPROMPT)) {
        if (MsgBox(path + " already exists.\r\nDo you want to replace it?", vbYesNo | vbExclamation,
                   ofn.title.empty() ? "Save As" : ofn.title) != vbYes) {
            refusal = path + "\r\nChoose another file.";
            return "";
        }
    }
    return path;
}

bool Run(OpenFileName& ofn, bool save) {
    g_lastError = 0;
    if (ofn.structSize != 76 && ofn.structSize != 88) {
        g_lastError = CDERR_STRUCTSIZE;
        return false;
    }
    op::Shown q;
    q.kind = save ? "FileSave" : "FileOpen";
    q.title = ofn.title.empty() ? (save ? "Save As" : "Open") : ofn.title;
    q.text = ofn.file.substr(0, ofn.file.find('\0'));
    std::string filter;
    for (const auto& [description, pattern] : ParseFilter(ofn.filter)) {
        if (!filter.empty()) filter += "|";
        filter += description + "|" + pattern;
    }
    q.fields["filter"] = filter;
    q.fields["filterIndex"] = std::to_string(ofn.filterIndex);
    q.fields["initialDir"] = ofn.initialDir;
    q.fields["defExt"] = ofn.defExt;
    q.fields["flags"] = Hex(ofn.flags);
    for (int attempt = 0; attempt < kMaxRefusals; ++attempt) {
        op::Answer a = op::Ask(q);
        if (a.result != vbOK) return false;
        std::string refusal;
        const std::string path = Check(ofn, save, a.value, refusal);
        if (path.empty()) {
            q.text = refusal;
            q.fields["warning"] = refusal;
            continue;
        }
        if (static_cast<int>(path.size()) > ofn.maxFile - 1) {
            g_lastError = FNERR_BUFFERTOOSMALL;
            return false;
        }
        ofn.file = path;
        ofn.fileOffset = static_cast<int>(NameStart(path));
        auto dot = path.rfind('.');
        ofn.fileExtension =
            (dot != std::string::npos && dot >= NameStart(path)) ? static_cast<int>(dot + 1) : 0;
        if (auto it = a.fields.find("filterIndex"); it != a.fields.end())
            ofn.filterIndex = std::atoi(it->second.c_str());
        if (!(ofn.flags & OFN_NOCHANGEDIR)) {
            try {
                sys::SetCurrentFolder(path.substr(0, NameStart(path)));
            } catch (const rt::RtError&) {
            }
        }
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ParseFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find('\0', start);
        if (end == std::string::npos) end = filter.size();
        if (end == start) break;  // the double \0 ends the list
        parts.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

bool GetOpenFileName(OpenFileName& ofn) { return Run(ofn, false); }
bool GetSaveFileName(OpenFileName& ofn) { return Run(ofn, true); }
std::uint32_t CommDlgExtendedError() { return g_lastError; }

void ResetFileDialogState() { g_lastError = 0; }

}  // namespace forms
