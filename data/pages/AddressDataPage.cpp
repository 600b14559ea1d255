/*
 * Sets up the shared base of the address-data pages and the frame helper for their small modal
 * dialogs. The status picture starts hidden, so nothing shows until an operation reveals it.
 */
#include "data/pages/AddressDataPage.h"

namespace kelto {

AddressDataPage::AddressDataPage(const std::string& name) : WizardPage(name) {
    picStatus.Move(2640, 4680, 2175, 285);
    picStatus.AutoRedraw = true;
    picStatus.Font.SetName("Arial");
    picStatus.Font.SetBold(true);
    picStatus.SetVisible(false);
}

void SetDialogFrame(forms::Form& dialog, float width, float height) {
    dialog.BorderStyle = forms::vbFixedDialog;
    dialog.MinButton = false;
    dialog.MaxButton = false;
    dialog.ShowInTaskbar = false;
    dialog.Font.SetName("Arial");
    dialog.Font.SetSize(8.25f);
    dialog.Width = width;
    dialog.Height = height;
}

}  // namespace kelto
