/*
 * Lists the address-book kinds from texts 1170 to 1172 whose import converter is present, and
 * returns the chosen row in Result; Form_Load clears Result, OK sets it and Cancel clears it
 * again.
 */
#include "data/pages/frmUseAB.h"

#include "data/pages/AddressDataPage.h"
#include "engine/FontsFromRegistry.h"
#include "engine/wz_Kelto.h"

namespace kelto {

forms::FormInstance<frmUseAB> gfrmUseAB;

frmUseAB::frmUseAB() : Form("frmUseAB") {
    SetDialogFrame(*this, 4335, 2940);
    lbl.Move(240, 180, 3735, 435);
    List1.Move(240, 660, 3735, 1230);
    cmdOK.Move(1560, 2040, 1095, 375);
    cmdOK.SetDefault(true);
    cmdCancel.Move(2880, 2040, 1095, 375);
    cmdCancel.SetCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    List1.DblClick = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmUseAB::Form_Load() {
    CenterForm(*this);
    // A tab stop at 50 separates the display name from the kind code.
    SetListTab(List1, 50);
    Result.clear();
    LoadStrings_UseAB();
}

void frmUseAB::LoadStrings_UseAB() {
    SetCaption(GetResString(1160));
    lbl.SetCaption(GetResString(1161));
    cmdOK.SetCaption(GetResString(1162));
    cmdCancel.SetCaption(GetResString(1163));
    List1.Clear();
    for (int id = 1170; id <= 1172; ++id) {
        // Each text separates its parts with semicolons; turned into tabs, they split the row into
        // columns, and the part after the first tab is the code checked for a converter. A text
        // with no separator is skipped.
        const std::string row = ReplaceAll(GetResString(id), ";", "\t");
        const std::size_t tab = row.find('\t');
        if (tab == std::string::npos) continue;
        if (HasWordImportConverter(row.substr(tab + 1))) List1.AddItem(row);
    }
    // The first offered kind is preselected.
    if (List1.ListCount() > 0) List1.SetListIndex(0);
    SetFontFromRegistry(*this, "Label");
    for (forms::Control* c :
         {static_cast<forms::Control*>(&lbl), static_cast<forms::Control*>(&List1),
          static_cast<forms::Control*>(&cmdOK), static_cast<forms::Control*>(&cmdCancel)}) {
        SetFontFromRegistry(*c, "Label");
    }
}

void frmUseAB::cmdOK_Click() {
    // With nothing selected, Result stays empty, as with Cancel.
    Result = List1.ListIndex() >= 0 ? List1.List(List1.ListIndex()) : "";
    Unload();
}

void frmUseAB::cmdCancel_Click() {
    Result.clear();
    Unload();
}

}  // namespace kelto
