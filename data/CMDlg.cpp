#include "data/CMDlg.h"

#include <cstdint>
#include <cstdio>

#include "platform/forms/filedialog.h"
#include "platform/forms/msgbox.h"

namespace kelto {

namespace {

struct DialogSettings {
    std::string filter;
    int filterIndex = 0;
    std::string initDir;
    std::string title;
    std::string defExt;
    std::string fileName;
};
DialogSettings gSettings;

constexpr std::uint32_t kOpenFlags =
    forms::OFN_FILEMUSTEXIST | forms::OFN_PATHMUSTEXIST | forms::OFN_HIDEREADONLY;
constexpr std::uint32_t kSaveFlags = forms::OFN_PATHMUSTEXIST | forms::OFN_HIDEREADONLY;

std::string ShowDialog(sys::HWND owner, bool save) {
    forms::OpenFileName ofn;
    ofn.structSize = 76;
    ofn.owner = owner;
    ofn.filter = gSettings.filter;
    ofn.filterIndex = gSettings.filterIndex;
    ofn.initialDir = gSettings.initDir;
    ofn.title = gSettings.title;
    ofn.defExt = gSettings.defExt;
    ofn.file = gSettings.fileName;
    ofn.maxFile = kCMDlgBufferSize;
    ofn.flags = save ? kSaveFlags : kOpenFlags;
    const bool chosen = save ? forms::GetSaveFileName(ofn) : forms::GetOpenFileName(ofn);
    if (!chosen) {
        if (const std::uint32_t error = forms::CommDlgExtendedError(); error != 0) {
            char code[16];
            std::snprintf(code, sizeof code, "%X", static_cast<unsigned>(error));
            forms::MsgBox(std::string("The file dialog could not be shown (error &H") + code + ").",
                          forms::vbExclamation);
        }
        return "";
    }
    const std::size_t end = ofn.file.find('\0');
    return end == std::string::npos ? ofn.file : ofn.file.substr(0, end);
}

}  // namespace

void CMDlg_SetFilter(const std::string& filter) { gSettings.filter = filter; }
void CMDlg_SetFilterIndex(int index) { gSettings.filterIndex = index; }
void CMDlg_SetInitDir(const std::string& folder) { gSettings.initDir = folder; }
void CMDlg_SetTitle(const std::string& title) { gSettings.title = title; }
void CMDlg_SetDefExt(const std::string& extension) { gSettings.defExt = extension; }
void CMDlg_SetFileName(const std::string& fileName) { gSettings.fileName = fileName; }

std::string CMDlg_ShowOpen(sys::HWND owner) { return ShowDialog(owner, false); }
std::string CMDlg_ShowSave(sys::HWND owner) { return ShowDialog(owner, true); }

void ResetCMDlgState() { gSettings = DialogSettings{}; }

}  // namespace kelto
