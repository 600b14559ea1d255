#include "pages/frm07.h"

#include <algorithm>
#include <cstdlib>

#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/word/Word8.h"
#include "engine/wz_Kelto.h"
#include "pages/PageWord.h"
#include "pages/WizardPages.h"
#include "platform/runtime/conv.h"
#include "platform/system/windows.h"

namespace kelto {

int gSlowPreviewAnswer = 0;
std::string gPreviewDocName;

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 360, 5895, 615},    // heading
    {"lbl", 1, 2640, 1080, 5895, 2655},  // what the user can do afterwards
    {"chkShowHelp", -1, 2640, 4020, 2655, 315},
    {"cmdPreview", -1, 5400, 3960, 1935, 375},
};

const std::vector<ControlPlace> kMsgPlaces = {
    {"lbl", -1, 120, 120, 6840, 735},
    {"chk", -1, 120, 1020, 3975, 255},
    {"cmd", 0, 4320, 960, 1215, 375},
    {"cmd", 1, 5700, 960, 1215, 375},
};

constexpr const char kCellEnd = '\0';

// "1" centred, "0" top, from a stored centring ("-1", "1" or "0").
std::string CentringDigit(int value) { return std::to_string(std::abs(value)).substr(0, 1); }

// The centring digits fitted to n cells: cut to n, or padded with copies of the last digit.
std::string FitDigits(const std::string& digits, int n) {
    const auto count = static_cast<std::size_t>(n);
    if (digits.size() >= count) return digits.substr(0, count);
    const char pad = digits.empty() ? '0' : digits.back();
    return digits + std::string(count - digits.size(), pad);
}

forms::FormInstance<frmMsg> gSlowPreviewNotice;

}  // namespace

int SetsThatFit(int cells) {
    if (cells <= 0) return 1;
    const int sets = (static_cast<int>(gLayout.Down) * gLayout.Across) / cells;
    return std::clamp(sets, 1, 32767);
}

frm07::frm07() : WizardPage("frm07") {
    PlaceForwardAndCancel(cmdDone, cmdCancel);
    PlaceControls(*this, kPlaces);
    chkShowHelp.SetValue(forms::vbChecked);
    cmdDone.Click = [this] { cmdDone_Click(); };
    cmdPreview.Click = [this] { cmdPreview_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(1070); };
    chkShowHelp.Click = [this] { chkShowHelp_Click(); };
}

void frm07::Form_Load() {
    BeginLoad(1070, cmdCancel);
    cmdDone.SetDefault(true);
    const std::string showHelp = ReadProgramSetting("ShowPrintingHelp");
    if (!showHelp.empty())
        chkShowHelp.SetValue(rt::Val(showHelp) != 0 ? forms::vbChecked : forms::vbUnchecked);
    LoadStrings_F07();
    FitButtonToCaption(cmdPreview, *this);
}

void frm07::LoadStrings_F07() {
    cmdHelp.SetCaption(GetResString(1001));
    cmdBack.SetCaption(GetResString(1002));
    cmdCancel.SetCaption(GetResString(1004));
    SetCaption(GetResString(1300));
    if (gTabMode) {
        lbl[0].SetCaption(GetResString(1330));
        lbl[1].SetCaption(GetResString(1331) + "\r\n\r\n" + GetResString(1332) + "\r\n\r\n" +
                          GetResString(1333));
    } else {
        lbl[0].SetCaption(GetResString(1301 + gLayout.LabelKind));
        lbl[1].SetCaption(GetResString(1308 + gLayout.LabelKind));
    }
    cmdDone.SetCaption(GetResString(1315));
    cmdPreview.SetCaption(GetResString(1316));
    chkShowHelp.SetCaption(GetResString(1317));
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(lbl[1], "Text");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&cmdDone, &cmdPreview, &chkShowHelp,
                                                                    &cmdHelp, &cmdBack, &cmdCancel})
        SetFontFromRegistry(*c, "Label");
    SetFontFromRegistry(*this, "Label");
}

void frm07::Form_Activate() {
    gActivePageHwnd = hWnd();
    if (cmdDone.Enabled() && cmdDone.Visible()) cmdDone.SetFocus();
    forms::SetMousePointer(forms::vbDefault);
}

void frm07::chkShowHelp_Click() {
    WriteProgramSetting("ShowPrintingHelp", std::to_string(chkShowHelp.Value()).c_str());
}

void frm07::EnableButtons(bool bEnabled) {
    for (forms::CommandButton* b : {&cmdDone, &cmdBack, &cmdPreview, &cmdCancel, &cmdHelp})
        b->SetEnabled(bEnabled);
}

bool frm07::DoWork() {
    forms::SetMousePointer(forms::vbHourglass);
    EnableButtons(false);
    std::string sFromRTF, sToRTF, sFromVertCtr, sToVertCtr, sDataFile, sQuery;
    switch (gWizPath) {
        case 2:
            if (gRALabel) sFromRTF = ReadDataFile("KeltoWz3.DAT");
            sToRTF = ReadDataFile("KeltoWz4.DAT");
            sFromVertCtr = gMultVertCtrRA;
            sToVertCtr = gMultVertCtrTo;
            break;
        case 4:
            sToRTF = ReadDataFile("KeltoWz5.DAT");
            sToVertCtr = gMultVertCtrIndex;
            if (!gTabMode) {
                if (gDuplicateLabels) DuplicateEachLabel(sToRTF, sToVertCtr);
                ReplicateCells(sToRTF, sToVertCtr);
            }
            break;
        default:  // one label: from existing data (0), a new list (1), or identical labels (3)
            if (gRALabel) sFromRTF = ReadDataFile("KeltoWz1.DAT");
            sToRTF = ReadDataFile("KeltoWz2.DAT");
            sFromVertCtr = CentringDigit(static_cast<int>(rt::Val(ReadProgramSetting("Single VertCtr RA"))));
            gToVertCtr = static_cast<int>(rt::Val(ReadProgramSetting("Single VertCtr To")));
            sToVertCtr = CentringDigit(gToVertCtr);
            if (gWizPath == 0) {
                sDataFile = gDataSource;
                sQuery = gDataQuery;
            } else if (gWizPath == 1) {
                sDataFile = gNewListFile;
            }
            break;
    }
    const bool built =
        PageWord().dispLabelMakeRTF(gLayout, sFromRTF, sToRTF, sFromVertCtr, sToVertCtr, sDataFile, sQuery);
    ClipboardClear();
    forms::SetMousePointer(forms::vbDefault);
    if (built) return true;
    if (!gMergeNoResult) ShutDownWizard();
    EnableButtons(true);
    return false;
}

void frm07::DuplicateEachLabel(std::string& sToRTF, std::string& sVertCtr) {
    const int n = CountOccurrences(sToRTF, std::string(1, kCellEnd));
    const std::string digits = FitDigits(sVertCtr, n);
    std::string cells, centring;
    for (int i = 0; i < n; ++i) {
        const std::string cell = CutToken(sToRTF, std::string(1, kCellEnd));
        cells += cell + kCellEnd + cell + kCellEnd;
        centring += std::string(2, digits[static_cast<std::size_t>(i)]);
    }
    sToRTF = cells;
    sVertCtr = centring;
}

void frm07::ReplicateCells(std::string& sToRTF, std::string& sVertCtr) {
    const int n = CountOccurrences(sToRTF, std::string(1, kCellEnd));
    if (n == 0) return;
    const std::string digits = FitDigits(sVertCtr, n);
    int k = static_cast<int>(rt::Val(ReadProgramSetting("Replicate Sets")));
    if (k <= 0) k = SetsThatFit(n);  // as many sets as fit
    std::string cells, centring;
    if (rt::Val(ReadProgramSetting("Replicate Order")) != 0) {
        std::string rest = sToRTF;
        for (int i = 0; i < n; ++i) {
            const std::string cell = CutToken(rest, std::string(1, kCellEnd));
            for (int j = 0; j < k; ++j) cells += cell + kCellEnd;
            centring += std::string(static_cast<std::size_t>(k), digits[static_cast<std::size_t>(i)]);
        }
    } else {
        for (int j = 0; j < k; ++j) {
            cells += sToRTF;
            centring += digits;
        }
    }
    sToRTF = cells;
    sVertCtr = centring;
}

int frm07::SlowPreviewMsg() {
    if (rt::Val(ReadProgramSetting("NoShowSlowPreview")) == 0) {
        gSlowPreviewAnswer = 2;
        gSlowPreviewNotice->Show(forms::vbModal);
    }
    return gSlowPreviewAnswer;
}

// The preview's document is still open in the word processor (the user may have closed it).
bool frm07::PreviewDocumentStands() {
    if (gPreviewState != 1) return false;
    if (PageWord().dispIsDocumentOpen(gPreviewDocName)) return true;
    gPreviewState = 0;
    gPreviewDocName.clear();
    return false;
}

void frm07::cmdPreview_Click() {
    sys::ShowWindow(static_cast<sys::HWND>(gWordHwnd), sys::SW_SHOWMAXIMIZED);
    forms::SetMousePointer(forms::vbHourglass);
    WriteProgramSetting("ShowPrintingHelp", std::to_string(chkShowHelp.Value()).c_str());
    if (chkShowHelp.Value() == forms::vbChecked) {
        SetHelpTopWindow(true);
        ShowHelpTopic(3501);
        SetHelpTopWindow(false);
    }
    if (!PreviewDocumentStands()) {
        if (gWizPath == 0 && SlowPreviewMsg() == 2) {
            forms::SetMousePointer(forms::vbDefault);
            return;
        }
        if (!DoWork()) {
            CloseHelp();
            return;
        }
        gPreviewDocName = PageWord().dispActiveDocName();
    }
    gPreviewState = 1;
    PageWord().dispPrintPreview(*this);
    CloseHelp();
    forms::SetMousePointer(forms::vbDefault);
    EnableButtons(true);
    forms::DoEvents();
    if (cmdDone.Enabled() && cmdDone.Visible()) cmdDone.SetFocus();
}

void frm07::cmdDone_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    WriteProgramSetting("ShowPrintingHelp", std::to_string(chkShowHelp.Value()).c_str());
    if (!PreviewDocumentStands() && !DoWork()) return;
    if (chkShowHelp.Value() == forms::vbChecked) {
        SetHelpTopWindow(true);
        if (gLayout.HelpTopic != 0) ShowHelpTopic(gLayout.HelpTopic);
    }
    gFinished = true;
    ShutDownWizard();
}

// Back closes the preview's document unsaved, but only while it is the active document: a
// document the user has since made active, or the user's own, stays as it is.
void frm07::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    if (gPreviewState == 1) gPreviewState = 2;
    if (gPreviewState == 2) {
        if (!gPreviewDocName.empty() && PageWord().dispActiveDocName() == gPreviewDocName)
            PageWord().dispCloseNoSave();
        gPreviewDocName.clear();
        gWordHwnd = gWordHwndStart;
        sys::ShowWindow(static_cast<sys::HWND>(gWordHwnd), sys::SW_SHOWMAXIMIZED);
        gPreviewState = 0;
    }
    LeaveTo(Flow_frm07_Back());
}

void frm07::cmdCancel_Click() { AskCancel(); }

// Back closes the page's help as every page does; Finish ends the run without unloading the
// page, so the printing tips it opened stay open.
void frm07::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

frmMsg::frmMsg() : Form("frmMsg") {
    BorderStyle = forms::vbFixedDialog;
    SetClientSize(7080, 1575);  // the design's numbers are the inside: they hold the buttons
    MinButton = false;
    MaxButton = false;
    PlaceControls(*this, kMsgPlaces);
    cmd[0].SetDefault(true);
    cmd[1].SetCancel(true);
    cmd.Click = [this](int i) { cmd_Click(i); };
}

void frmMsg::Form_Load() {
    CenterForm(*this);
    SetCaption(GetResString(1300));
    lbl.SetCaption(GetResString(1623));
    chk.SetCaption(GetResString(1320));
    cmd[0].SetCaption(GetResString(1321));
    cmd[1].SetCaption(GetResString(1322));
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lbl, &chk, &cmd[0], &cmd[1]})
        SetFontFromRegistry(*c, "Label");
    forms::SetMousePointer(forms::vbDefault);
}

void frmMsg::Form_Activate() { cmd[0].SetFocus(); }

void frmMsg::cmd_Click(int Index) {
    if (Index == 0) {
        WriteProgramSetting("NoShowSlowPreview", std::to_string(chk.Value()).c_str());
        gSlowPreviewAnswer = 1;
    }
    Unload();
}

void ResetFinishPageState() {
    gSlowPreviewAnswer = 0;
    gPreviewDocName.clear();
    gSlowPreviewNotice.Release();
}

}  // namespace kelto
