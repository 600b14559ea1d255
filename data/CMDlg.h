// The common Open and Save As dialogs for the address-data pages. The module keeps one set of
// settings between calls: a setting keeps its value until it is set again, so every later
// dialog uses it too (a default extension set for a Save As also applies to a later Open).
//
// The file buffer holds the machine's longest paths (kCMDlgBufferSize characters), so a long
// path is returned rather than failing as if cancelled; a dialog that fails for any other
// reason than a cancel says so in a message box and gives the empty text.
#pragma once
#include <string>

#include "platform/system/windows.h"

namespace kelto {

constexpr int kCMDlgBufferSize = 32768;

// Pairs of description and pattern separated by character 0, the whole ending with an
// extra character 0.
void CMDlg_SetFilter(const std::string& filter);
void CMDlg_SetFilterIndex(int index);  // 1-based
void CMDlg_SetInitDir(const std::string& folder);
void CMDlg_SetTitle(const std::string& title);
void CMDlg_SetDefExt(const std::string& extension);  // without the point
void CMDlg_SetFileName(const std::string& fileName);

// The chosen path, or "" when the person cancels or the dialog fails.
std::string CMDlg_ShowOpen(sys::HWND owner);
std::string CMDlg_ShowSave(sys::HWND owner);

void ResetCMDlgState();

}  // namespace kelto
