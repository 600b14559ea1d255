// The creation method page: how the labels are to be made (gWizPath). It offers only the
// methods that suit the product, proposes the stored choice for products of the same kind (a
// stored choice whose option is hidden here gives way to the product's default), else the
// product's default method. Next stays disabled until an option is chosen. Choosing a product
// of another data format empties the saved label data, but only when the user goes on with
// Next: merely visiting the page loses nothing. The arrow keys move through the options in the
// order they stand on the page.
#pragma once
#include "pages/PageProtocol.h"

namespace kelto {

class frm03 : public WizardPage {
public:
    frm03();

    forms::Label lbl{this, "lbl"};
    forms::ControlArray<forms::OptionButton> opt{this, "opt", 5};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void opt_Click(int Index);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

    // The product is of another data format than the one the stored choice was made for.
    bool DataFormatChanged = false;

private:
    void LoadStrings_F03();
    void SelectDefaultPath();
};

}  // namespace kelto
