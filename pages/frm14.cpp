/*
 * Runs the printer feed page: the user picks one of two options, either by its button or by the
 * picture in the frame beside it. Each pick is written at once to the "Printer Feed" Program
 * setting and enables Next. On load the stored choice is selected again. Next passes the flow
 * whether option 0 is chosen, so the following page depends on the answer; Back, Cancel and
 * unloading go through the shared page protocol.
 */
#include "pages/frm14.h"

#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/OptionPictures.h"
#include "engine/Registry.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/conv.h"

namespace kelto {

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 360, 5895, 975},
    {"fra", 0, 3840, 1087, 1440, 1440},  // pictures at the left of their
                                         // options
    {"fra", 1, 3840, 3007, 1440, 1440},
    {"opt", 0, 5400, 1560, 3135, 495},
    {"opt", 1, 5400, 3480, 3135, 495},
};

}  // namespace

frm14::frm14() : WizardPage("frm14") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    PutPicturesInFrames(imgPrint, fra);
    for (int i : imgPrint.Indexes()) imgPrint[i].SetPicture(PrinterFeedPicture(i));
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(2025); };
    opt.Click = [this](int i) { opt_Click(i); };
    imgPrint.Click = [this](int i) { imgPrint_Click(i); };
}

void frm14::Form_Load() {
    BeginLoad(2025, cmdCancel);
    ShowSideImage();
    // Next starts disabled; only opt_Click enables it.
    cmdNext.SetEnabled(false);
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1750));
    lbl[0].SetCaption(GetResString(1751));
    opt[0].SetCaption(GetResString(1752));
    opt[1].SetCaption(GetResString(1753));
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(opt[0], "Label");
    SetFontFromRegistry(opt[1], "Label");
    GetCurrentSetting();
}

void frm14::GetCurrentSetting() {
    // A stored value of 1 or more selects option 1 and anything lower selects option 0, so a
    // stored 2 gives option 1 and a stored -1 gives option 0.
    opt[rt::Val(ReadProgramSetting("Printer Feed")) >= 1 ? 1 : 0].SetValue(true);
}

void frm14::SetCurrentSetting(int& index) {
    WriteProgramSetting("Printer Feed", std::to_string(index).c_str());
}

void frm14::opt_Click(int Index) {
    SetCurrentSetting(Index);
    cmdNext.SetEnabled(true);
    cmdNext.SetDefault(true);
    if (cmdNext.Visible()) cmdNext.SetFocus();
}

// Picture i sits in frame i, beside option i, so clicking it selects that option.
void frm14::imgPrint_Click(int Index) { opt[Index].SetValue(true); }

void frm14::Form_Activate() {
    Activated();
    if (cmdNext.Enabled()) cmdNext.SetFocus();
}

void frm14::cmdNext_Click() { LeaveTo(Flow_frm14_Next(opt[0].Value())); }

void frm14::cmdBack_Click() { LeaveTo(Flow_frm14_Back()); }

void frm14::cmdCancel_Click() { AskCancel(); }

void frm14::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

}  // namespace kelto
