// The printer feed page, shown only when the sheet is narrower than the paper across the feed:
// are the labels to be shifted by the feed offset (a printer that takes the sheet in the middle
// of its tray) or placed as if the sheet lay at the paper's edge (option 0, offset 0)? The
// choice is kept in "Printer Feed"; a stored number other than 0 or 1 is clamped to them.
#pragma once
#include "pages/PageProtocol.h"

namespace kelto {

class frm14 : public WizardPage {
public:
    frm14();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 1};
    forms::ControlArray<forms::Frame> fra{this, "fra", 2};
    forms::ControlArray<forms::Image> imgPrint{this, "imgPrint", 2};  // imgPrint(i) inside fra(i)
    forms::ControlArray<forms::OptionButton> opt{this, "opt", 2};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    // Selects the stored option; stores the chosen one.
    void GetCurrentSetting();
    void SetCurrentSetting(int& index);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void opt_Click(int Index);
    void imgPrint_Click(int Index);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
};

}  // namespace kelto
