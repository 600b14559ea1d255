#include "design/frm13.h"

#include <algorithm>

#include "design/SpinCtrl.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/wz_Kelto.h"
#include "pages/frm07.h"
#include "platform/forms/metrics.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"

namespace kelto {

std::int16_t gSetsOption = 0;

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 120, 5895, 735},     {"Frame1", -1, 2640, 960, 5895, 1455},
    {"opt", 0, 240, 360, 5415, 375},      {"txtSets", -1, 480, 345, 735, 405},
    {"opt", 1, 240, 900, 5415, 375},      {"Frame2", -1, 2640, 2640, 5895, 1695},
    {"optOrder", 0, 240, 360, 5415, 555}, {"optOrder", 1, 240, 1020, 5415, 555},
};

// The number a text shows, as the box writes it to the settings.
std::string NumberText(const std::string& text) {
    return std::to_string(static_cast<long long>(rt::Val(text)));
}

}  // namespace

std::int16_t GetMaxValue() {
    const int n = CountOccurrences(ReadDataFile("KeltoWz5.DAT"), std::string(1, '\0'));
    return static_cast<std::int16_t>(SetsThatFit(gDuplicateLabels ? 2 * n : n));
}

frm13::frm13() : WizardPage("frm13") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    txtSets.SetMaxLength(3);
    picSpin.BorderStyle = 0;
    // The spin button lies over the right end of the box: in front of it.
    picSpin.ZOrder(0);
    picSpin.AutoRedraw = true;
    tmrSpin.SetEnabled(false);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { AskCancel(); };
    opt.Click = [this](int i) { opt_Click(i); };
    optOrder.Click = [this](int i) { optOrder_Click(i); };
    txtSets.Change = [this] { txtSets_Change(); };
    txtSets.KeyPress = [this](int& key) { txtSets_KeyPress(key); };
    txtSets.KeyDown = [this](int& key, int shift) { txtSets_KeyDown(key, shift); };
    txtSets.KeyUp = [this](int& key, int shift) { txtSets_KeyUp(key, shift); };
    txtSets.LostFocus = [this] { SpinCtrlStep(txtSets, kSpinClamp); };
    picSpin.MouseDown = [this](int b, int s, float x, float y) { picSpin_MouseDown(b, s, x, y); };
    picSpin.MouseUp = [this](int b, int s, float x, float y) { picSpin_MouseUp(b, s, x, y); };
    tmrSpin.Tick = [this] { SpinCtrlRepeat(tmrSpin, txtSets); };
}

void frm13::Form_Load() {
    forms::SetMousePointer(forms::vbHourglass);
    CenterForm(*this);
    HelpContextID = 1120;
    ShowSideImage();
    cmdCancel.SetCancel(true);
    cmdNext.SetDefault(true);
    LoadStrings_F13();
    maximum_ = GetMaxValue();
    SpinCtrlInit(1, maximum_, 1, txtSets);
    SpinCtrlPlace(picSpin, txtSets);
    SpinCtrlDraw(picSpin, kSpinRaised);
    opt[gSetsOption == 1 ? 1 : 0].SetValue(true);
    const long long sets = rt::RoundEven(rt::Val(ReadProgramSetting("Replicate Sets")));
    if (sets >= 1) {
        txtSets.SetText(std::to_string(std::min<long long>(sets, maximum_)));
    } else {
        opt[1].SetValue(true);
    }
    optOrder[rt::RoundEven(rt::Val(ReadProgramSetting("Replicate Order"))) != 0 ? 1 : 0].SetValue(true);
}

void frm13::LoadStrings_F13() {
    SetWizardButtonCaptions(*this);
    SetFontFromRegistry(*this, "Label");
    SetCaption(GetResString(1700));
    lbl[0].SetCaption(GetResString(1701 + gLayout.LabelKind));
    Frame1.SetCaption(GetResString(1708));
    // Blanks make room for the box, which lies over the start of the caption.
    const long long blank = std::max<long long>(1, rt::RoundEven(forms::TextWidthTwips(Font, " ")));
    const long long n = rt::RoundEven(txtSets.Width + 30) / blank + 1;
    opt[0].SetCaption(std::string(static_cast<std::size_t>(n), ' ') + GetResString(1709));
    opt[1].SetCaption(GetResString(1710));
    Frame2.SetCaption(GetResString(1711));
    optOrder[0].SetCaption(GetResString(1721 + gLayout.LabelKind));
    optOrder[1].SetCaption(GetResString(1731 + gLayout.LabelKind));
    SetFontFromRegistry(lbl[0], "Head");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Frame1, &Frame2, &opt[0], &opt[1],
                                                                    &optOrder[0], &optOrder[1]})
        SetFontFromRegistry(*c, "Label");
}

void frm13::opt_Click(int Index) {
    gSetsOption = static_cast<std::int16_t>(Index);
    if (Index == 0) {
        txtSets.SetEnabled(true);
        picSpin.SetEnabled(true);
        if (txtSets.Visible()) txtSets.SetFocus();
    } else {
        txtSets.SetText(std::to_string(maximum_));
        txtSets.SetEnabled(false);
        picSpin.SetEnabled(false);
    }
}

void frm13::optOrder_Click(int Index) {
    WriteProgramSetting("Replicate Order", std::to_string(Index).c_str());
}

void frm13::txtSets_Change() { WriteProgramSetting("Replicate Sets", NumberText(txtSets.Text()).c_str()); }

void frm13::txtSets_KeyPress(int& KeyAscii) {
    if ((KeyAscii < '0' || KeyAscii > '9') && KeyAscii != 8) {
        forms::Beep();
        KeyAscii = 0;
    }
}

void frm13::txtSets_KeyDown(int& KeyCode, int) {
    if (KeyCode == 38) {
        SpinCtrlStep(txtSets, kSpinUp);
        SpinCtrlDraw(picSpin, kSpinUpperPressed);
    } else if (KeyCode == 40) {
        SpinCtrlStep(txtSets, kSpinDown);
        SpinCtrlDraw(picSpin, kSpinLowerPressed);
    }
}

void frm13::txtSets_KeyUp(int& KeyCode, int) {
    if (KeyCode == 38 || KeyCode == 40) SpinCtrlDraw(picSpin, kSpinRaised);
}

void frm13::picSpin_MouseDown(int, int, float, float Y) {
    const int direction = Y < static_cast<float>(rt::RoundEven(picSpin.Height / 2)) ? kSpinUp : kSpinDown;
    SpinCtrlStep(txtSets, direction);
    SpinCtrlDraw(picSpin, direction + 1);
    tmrSpin.SetInterval(500);
    tmrSpin.SetEnabled(true);
}

void frm13::picSpin_MouseUp(int, int, float, float) {
    tmrSpin.SetInterval(500);
    tmrSpin.SetEnabled(false);
    SpinCtrlDraw(picSpin, kSpinRaised);
}

void frm13::cmdNext_Click() {
    SpinCtrlStep(txtSets, kSpinClamp);
    LeaveTo(Flow_frm13_Next());
}

void frm13::cmdBack_Click() {
    LeaveTo(Flow_frm13_Back());
    forms::SetMousePointer(forms::vbDefault);
}

void frm13::Form_Activate() {
    Activated();
    cmdNext.SetFocus();
}

void frm13::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

}  // namespace kelto
