// The welcome page: greets the user while start-up finishes and leads to the product page. Its
// Next is enabled by the start form at the end of start-up; its Back is never enabled; closing
// it is refused until start-up is done.
#pragma once
#include "pages/PageProtocol.h"

namespace kelto {

class frm01 : public WizardPage {
public:
    frm01();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 7};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void cmdNext_Click();
    void cmdCancel_Click();

private:
    void LoadStrings_F01();
};

}  // namespace kelto
