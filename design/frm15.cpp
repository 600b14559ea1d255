#include "design/frm15.h"

#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/wz_Kelto.h"

namespace kelto {

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 120, 5895, 735},  {"lbl", 1, 2640, 960, 5895, 975},  {"lbl", 2, 2640, 2160, 5895, 255},
    {"cbo", 0, 2640, 2460, 3615, 315}, {"lbl", 3, 2640, 3180, 5895, 255}, {"cbo", 1, 2640, 3480, 3615, 315},
};

}  // namespace

int PreselectField(const forms::ListControl& list, const std::string& stored, const std::string& usual,
                   const std::string& fallback) {
    const int index = list.FindString(stored.empty() ? usual : stored);
    return index >= 0 ? index : list.FindString(fallback);
}

frm15::frm15() : WizardPage("frm15") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    for (int i = 0; i < 2; ++i) cbo[i].SetStyle(forms::vbComboDropdownList);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { AskCancel(); };
    cbo.Click = [this](int i) { cbo_Click(i); };
}

void frm15::Form_Load() {
    forms::SetMousePointer(forms::vbHourglass);
    CenterForm(*this);
    LoadFieldsToForm15();
    cmdCancel.SetCancel(true);
    if (BothChosen()) {
        cmdNext.SetDefault(true);
    } else {
        cmdNext.SetEnabled(false);
    }
    LoadStrings_F15();
}

void frm15::LoadFieldsToForm15() {
    HelpContextID = 2028;
    FillFieldNameList(cbo[0]);
    FillFieldNameList(cbo[1]);
    std::string stored = ReadProgramSetting("Postnet Fields");
    const std::string street = CutToken(stored, std::string(1, '\0'));
    const std::pair<std::string, std::pair<const char*, const char*>> choices[] = {
        {street, {"Address2", "Street_Address"}}, {stored, {"Zip", "Postal_Code"}}};
    for (int i = 0; i < 2; ++i) {
        const auto& [name, usual] = choices[i];
        const int index = PreselectField(cbo[i], name, usual.first, usual.second);
        if (index >= 0) cbo[i].SetListIndex(index);
    }
}

void frm15::LoadStrings_F15() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1775));
    for (int i = 0; i < 4; ++i) lbl[i].SetCaption(GetResString(1776 + i));
    SetFontFromRegistry(lbl[0], "Head");
    SetFontFromRegistry(lbl[1], "SubHead");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lbl[2], &lbl[3], &cbo[0], &cbo[1]})
        SetFontFromRegistry(*c, "Label");
}

void frm15::cbo_Click(int) {
    if (!BothChosen()) return;
    cmdNext.SetEnabled(true);
    cmdNext.SetDefault(true);
}

void frm15::SaveChoice() {
    std::string value = cbo[0].Text() + '\x01' + cbo[1].Text();
    WriteProgramSetting("Postnet Fields", value);
}

void frm15::cmdNext_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    SaveChoice();
    LeaveTo(Flow_frm15_Next());
}

void frm15::cmdBack_Click() {
    forms::SetMousePointer(forms::vbHourglass);
    SaveChoice();
    LeaveTo(Flow_frm15_Back());
    forms::SetMousePointer(forms::vbDefault);
}

// The street field's list takes the focus; Enter goes on when both lists show a field.
void frm15::Form_Activate() {
    Activated();
    if (cbo[0].Visible()) cbo[0].SetFocus();
}

void frm15::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

}  // namespace kelto
