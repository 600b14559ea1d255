#include "pages/frm03.h"

#include <algorithm>

#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/conv.h"

namespace kelto {

namespace {

// Top to bottom: new list, existing data, many different labels, identical labels, entries.
const std::vector<ControlPlace> kPlaces = {
    {"lbl", -1, 2640, 360, 5895, 1095}, {"opt", 1, 4320, 1800, 3855, 495}, {"opt", 0, 4320, 2280, 3855, 495},
    {"opt", 2, 4320, 2760, 3855, 495},  {"opt", 3, 4320, 3240, 3855, 495}, {"opt", 4, 4320, 3720, 3855, 495},
};

// The option of each DefaultPath (1 to 5 by the position from the top).
constexpr int kOptionOfDefaultPath[] = {1, 0, 2, 3, 4};

}  // namespace

frm03::frm03() : WizardPage("frm03") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    PlaceControls(*this, kPlaces);
    // The options follow each other in the tab order as they stand, top to bottom, so that the
    // arrow keys go down the page: the new list stands above the existing data.
    opt[1].SetTabIndex(opt[0].TabIndex());
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [] { ShowHelpTopic(1030); };
    opt.Click = [this](int i) { opt_Click(i); };
}

void frm03::Form_Load() {
    BeginLoad(1030, cmdCancel);
    ShowSideImage();
    cmdNext.SetDefault(true);
    cmdNext.SetEnabled(false);  // until an option is chosen

    DataFormatChanged = rt::Val(ReadProgramSetting("Product Data File Format")) != gLayout.DataFormat;
    const bool storedApplies = !DataFormatChanged &&
                               rt::Val(ReadProgramSetting("Product Default Path")) == gLayout.DefaultPath &&
                               !ReadProgramSetting("Wiz Path").empty();

    if (gDuplicateLabels) {
        opt[4].SetVisible(false);
    } else if (gFrameLayout) {
        opt[3].SetVisible(false);
        opt[4].SetVisible(false);
    } else if (gLayout.TextCount <= 0) {
        opt[4].SetVisible(false);
    } else {
        opt[4].SetVisible(true);
    }
    if (gLayout.DefaultPath == 5) opt[4].SetVisible(true);

    if (storedApplies) {
        const int stored = std::clamp(static_cast<int>(rt::Val(ReadProgramSetting("Wiz Path"))), 0, 4);
        if (opt[stored].OwnVisible()) {
            opt[stored].SetValue(true);
        } else {
            SelectDefaultPath();
        }
    } else {
        SelectDefaultPath();
    }

    LoadStrings_F03();

    if (gLayout.Across * gLayout.Down == 1 && (gLayout.QuestionBits & kAskMiniSheets) == 0) {
        opt[3].SetCaption(GetResString(1121 + gLayout.LabelKind));
        opt[2].SetVisible(false);
        opt[3].Top = opt[2].Top;
        if (opt[2].Value()) opt[3].SetValue(true);
    }
}

void frm03::SelectDefaultPath() {
    const int path = gLayout.DefaultPath;
    if (path >= 1 && path <= 5) opt[kOptionOfDefaultPath[path - 1]].SetValue(true);
}

void frm03::LoadStrings_F03() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1100));
    lbl.SetCaption(GetResString(1101 + gLayout.LabelKind));
    opt[0].SetCaption(GetResString(1108));
    opt[1].SetCaption(GetResString(1109));
    opt[2].SetCaption(GetResString(1110));
    opt[3].SetCaption(GetResString(1111 + gLayout.LabelKind));
    if (gDuplicateLabels) {
        opt[4].SetCaption(GetResString(1119));
    } else if (gLayout.TextCount > 0) {
        opt[4].SetCaption(GetResString(1118));
    }
    SetFontFromRegistry(lbl, "Head");
    for (int i = 0; i < 5; ++i) SetFontFromRegistry(opt[i], "Label");
}

void frm03::opt_Click(int Index) {
    gWizPath = Index;
    cmdNext.SetEnabled(true);
}

void frm03::Form_Activate() {
    Activated();
    if (cmdNext.Enabled()) cmdNext.SetFocus();
}

// The choice is kept for products of the same kind; a product of another data format empties
// the field layout and the saved label texts now that the user goes on with it.
void frm03::cmdNext_Click() {
    if (DataFormatChanged) {
        WriteProgramSetting("Merge Fields", "");
        ClearSavedLabelData();
        WriteProgramSetting("Postnet Fields", "");
    }
    WriteProgramSetting("Wiz Path", std::to_string(gWizPath).c_str());
    WriteProgramSetting("Product Default Path", std::to_string(gLayout.DefaultPath).c_str());
    WriteProgramSetting("Product Data File Format", std::to_string(gLayout.DataFormat).c_str());
    LeaveTo(Flow_frm03_Next());
}

void frm03::cmdBack_Click() { LeaveTo(Flow_frm03_Back()); }

void frm03::cmdCancel_Click() { AskCancel(); }

void frm03::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

}  // namespace kelto
