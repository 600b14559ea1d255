/*
 * Runs the new-list page, where a typed or saved-as name becomes a new address list. Keystrokes
 * are filtered by the name limit of the documents folder's volume, measured in Form_Load. Next
 * turns the text into a full .doc path with NewListPath, checks it with ValidateFilename and opens
 * it through AB_OpenDataFile. Only then does it make the list the data file, file it in the recent
 * list and show the record editor.
 */
#include "data/pages/frm08.h"

#include "data/CMDlg.h"
#include "data/pages/AddressBook.h"
#include "data/pages/DataSource.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/MRU_Routines.h"
#include "engine/PageState.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace kelto {

namespace {

forms::FormInstance<frm08> gNewListPage;

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 360, 5895, 495},       {"lbl", 1, 2640, 960, 5895, 495},
    {"lbl", 2, 2640, 1560, 5895, 495},      {"lbl", 3, 2640, 2280, 5895, 255},
    {"txtFile", -1, 2640, 2580, 4335, 315}, {"cmdSave", -1, 7080, 2550, 1455, 375},
};

constexpr int vbKeyBack = 8;
// A volume whose longest name component is at most this many characters is treated as a short-name
// volume by the key filter.
constexpr int kShortNameLimit = 12;

bool ShortNameCharacter(unsigned char c) {
    // Backspace must pass, or the box could not be edited.
    if (c == vbKeyBack) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view(":\\._^$~!#%&-{}()'@`").find(static_cast<char>(c)) != std::string_view::npos;
}

bool HasDrive(const std::string& path) {
    // "C:\x", or a path that starts with two backslashes, counts as having a drive.
    return (path.size() >= 2 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
}

bool FolderExists(const std::string& folder) {
    std::string f = folder;
    // A trailing backslash is cut before GetAttr, but not from a root such as "C:\", whose length
    // is 3.
    if (f.size() > 3 && f.back() == '\\') f.pop_back();
    try {
        return (rt::GetAttr(f) & rt::vbDirectory) != 0;
    } catch (const rt::RtError&) {
        return false;
    }
}

void Warn(const std::string& text) { forms::MsgBox(text, forms::vbExclamation); }

}  // namespace

std::string NewListPath(const std::string& typed) {
    std::string path = typed;
    if (!HasDrive(typed)) {
        // With gDocFolder C:\Docs\, "sub\list" gives C:\Docs\sub\list.doc, while "\x" keeps only
        // the drive and gives C:\x.doc.
        path = typed.rfind('\\', 0) == 0 ? gDocFolder.substr(0, 2) + typed : gDocFolder + typed;
    }
    // "List.DOC" keeps its extension because the check is lowercased, while "list.txt" becomes
    // list.txt.doc.
    if (LowerExtension(path) != ".doc") path += ".doc";
    return path;
}

frm08& NewListPage() { return gNewListPage.Get(); }
void ReleaseNewListPage() { gNewListPage.Release(); }

frm08::frm08() : AddressDataPage("frm08") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    txtFile.SetMaxLength(254);
    txtFile.Change = [this] { txtFile_Change(); };
    txtFile.KeyPress = [this](int& key) { txtFile_KeyPress(key); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(1080); };
}

void frm08::Form_Load() {
    BeginLoad(1080, cmdCancel);
    ShowSideImage();
    cmdNext.SetDefault(true);
    txtFile.SetText(gNewListFile);
    // Called directly so that Next's enabled state matches the name restored from gNewListFile.
    txtFile_Change();
    LoadStrings_F08();
    FitButtonToCaption(cmdSave, *this);
    VolumeLimit = GetMaxComponentLength(gDocFolder);
}

void frm08::LoadStrings_F08() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1350));
    for (int i = 0; i < 4; ++i) lbl[i].SetCaption(GetResString(1351 + i));
    cmdSave.SetCaption(GetResString(1355));
    SetFontFromRegistry(lbl[0], "Head");
    for (int i = 1; i < 4; ++i) SetFontFromRegistry(lbl[i], "Label");
    SetFontFromRegistry(cmdSave, "Label");
    SetFontFromRegistry(txtFile, "Label");
}

// The name box takes the focus: the person types the list's name and presses Enter.
void frm08::Form_Activate() {
    Activated();
    if (txtFile.Visible()) txtFile.SetFocus();
}

void frm08::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

void frm08::txtFile_Change() { cmdNext.SetEnabled(!txtFile.Text().empty()); }

void frm08::txtFile_KeyPress(int& KeyAscii) {
    const auto c = static_cast<unsigned char>(KeyAscii);
    bool pass = true;
    // On a short-name volume the key is upper-cased and must be in the short-name set, so
    // lower-case letters pass too. Elsewhere only * ; < > ? / | and the double quote are refused.
    if (VolumeLimit <= kShortNameLimit) {
        const std::string upper = rt::UCase(std::string(1, static_cast<char>(c)));
        pass = KeyAscii >= 0 && KeyAscii < 256 && ShortNameCharacter(static_cast<unsigned char>(upper[0]));
    } else {
        pass = std::string_view("*;<>?/|\"").find(static_cast<char>(c)) == std::string_view::npos;
    }
    if (!pass) {
        // A refused key beeps and is zeroed.
        forms::Beep();
        KeyAscii = 0;
    }
}

void frm08::cmdSave_Click() {
    // Uses text 1180, the same text that starts the browse filter, converted to the same
    // NUL-separated form.
    std::string filter = ReplaceAll(GetResString(1180), "|", std::string(1, '\0')) + '\0';
    CMDlg_SetFilter(filter);
    CMDlg_SetFilterIndex(1);
    CMDlg_SetInitDir(gDocFolder);
    CMDlg_SetDefExt("doc");
    CMDlg_SetFileName(txtFile.Text());
    const std::string chosen = CMDlg_ShowSave(hWnd());
    if (!chosen.empty()) txtFile.SetText(chosen);
}

bool frm08::ValidateFilename(const std::string& sFile) {
    std::string folder, file;
    SplitPath(sFile, folder, file);
    // A name with a reserved character, or one that is only ".doc" in any letter case, is refused.
    if (file.find_first_of("\\/:*?\"<>|") != std::string::npos || rt::LCase(file) == ".doc") {
        Warn(GetResStringAround(1607, sFile, 1608));
        return false;
    }
    const int limit = GetMaxComponentLength(folder);
    // The limit is measured on the target folder's own volume: a 14-character name in a folder
    // whose limit is 12 is refused, with 12 in the message.
    if (limit < static_cast<int>(file.size())) {
        Warn(GetResStringAround(1609, file, 1630) + std::to_string(limit) + GetResString(1631));
        return false;
    }
    std::string found;
    try {
        found = rt::Dir(sFile);
    } catch (const rt::RtError& e) {
        // When Dir fails, error 71 shows the runtime's own text, and any other error shows the
        // same message as a bad name.
        Warn(e.number == 71 ? rt::ErrorText(71) : GetResStringAround(1607, sFile, 1608));
        return false;
    }
    try {
        // An existing file passes only when the person answers OK.
        if (!found.empty() &&
            forms::MsgBox(GetResStringAround(1621, sFile, 1622), forms::vbOKCancel) == forms::vbCancel) {
            return false;
        }
        if (!FolderExists(folder)) {
            Warn(GetResString(1616) + folder);
            return false;
        }
    } catch (const rt::RtError& e) {
        Warn("<#" + std::to_string(e.number) + "> " + rt::ErrorText(e.number) +
             "\r\n(ValidateFilename) sFile$=" + sFile);
        return false;
    }
    return true;
}

void frm08::cmdNext_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    gNewListFile = NewListPath(txtFile.Text());
    // A failed check or open keeps the page and the saved layout, since AB_DataFileChanged runs
    // only after both succeed.
    if (!ValidateFilename(gNewListFile) || !AB_OpenDataFile(gNewListFile, *this)) {
        forms::SetMousePointer(forms::vbDefault);
        return;
    }
    AB_DataFileChanged(gNewListFile);
    gDataFile = gNewListFile;
    if (gIsRtfList) AB_LoadDataFile(gDataFile, true, *this);
    const std::string letter = MRUFind(gDataFile);
    if (!letter.empty()) {
        MRUMoveToFront(letter, gDataFile);
    } else {
        MRUAdd(gDataFile);
    }
    bool shown = true;
    try {
        ShowPage(PageId::frm16);
    } catch (const rt::RtError&) {
        shown = false;
    }
    if (Flow_frm08_Next(shown) == PageId::Stay) {
        forms::SetMousePointer(forms::vbDefault);
        return;
    }
    gPageChange = true;
    Unload();
}

void frm08::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    // Back keeps the raw text, not the expanded path, so returning to the page shows what was
    // typed.
    gNewListFile = txtFile.Text();
    LeaveTo(Flow_frm08_Back());
}

void frm08::cmdCancel_Click() { AskCancel(); }

}  // namespace kelto
