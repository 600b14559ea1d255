#include "data/pages/AddressDataPage.h"

namespace kelto {

AddressDataPage::AddressDataPage(const std::string& name) : WizardPage(name) {
    picStatus.Move(2640, 4680, 2175, 285);
    picStatus.AutoRedraw = true;
    picStatus.Font.SetName("Arial");
    picStatus.Font.SetBold(true);
    picStatus.SetVisible(false);
}

}  // namespace kelto
