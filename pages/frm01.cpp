#include "pages/frm01.h"

#include "engine/FontsFromRegistry.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"
#include "pages/PageWord.h"

namespace kelto {

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 360, 5895, 495},   // title
    {"lbl", 1, 2640, 900, 5895, 375},   // the word processor it works with
    {"lbl", 2, 2640, 1320, 5895, 255},  // version
    {"lbl", 3, 2640, 1800, 5895, 615},  // note
    {"lbl", 4, 2640, 2640, 5895, 495},  // the three steps
    {"lbl", 5, 2640, 3240, 5895, 495}, {"lbl", 6, 2640, 3840, 5895, 495},
};

}  // namespace

frm01::frm01() : WizardPage("frm01") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frm01::Form_Load() {
    BeginLoad(1010, cmdCancel);
    cmdNext.SetEnabled(false);
    cmdBack.SetEnabled(false);
    LoadStrings_F01();
    ShowSideImage();
}

void frm01::LoadStrings_F01() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1010));
    lbl[0].SetCaption(GetResString(1011));
    lbl[1].SetCaption(GetResString(1000 + PageWord().dispTargetIndex()));
    lbl[2].SetCaption(GetResString(1031) + "2.11 - MSW2000");
    for (int i = 3; i <= 6; ++i) lbl[i].SetCaption(GetResString(1029 + i));
    SetFontFromRegistry(lbl[0], "Title");
    SetFontFromRegistry(lbl[1], "SubTitle");
    SetFontFromRegistry(lbl[2], "SubHead");
    SetFontFromRegistry(lbl[3], "Note");
    for (int i = 4; i <= 6; ++i) SetFontFromRegistry(lbl[i], "Text");
}

void frm01::Form_Activate() { gActivePageHwnd = hWnd(); }

void frm01::Form_QueryUnload(int& Cancel, int UnloadMode) {
    if (UnloadMode == forms::vbFormControlMenu && !GetStartupDone()) Cancel = 1;
}

void frm01::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

void frm01::cmdNext_Click() { LeaveTo(Flow_frm01_Next()); }

void frm01::cmdCancel_Click() {
    if (GetStartupDone()) AskCancel();
}

}  // namespace kelto
