// The captions every page takes from the language library: the four wizard buttons and the
// edit menu of the pages with label editors.
#include "engine/FontsFromRegistry.h"
#include "engine/wz_Kelto.h"

namespace kelto {

void SetWizardButtonCaptions(forms::Form& page) {
    static const char* const kButtons[] = {"cmdHelp", "cmdBack", "cmdNext", "cmdCancel"};
    forms::CommandButton* buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        buttons[i] = page.Find<forms::CommandButton>(kButtons[i]);
        if (buttons[i] != nullptr) buttons[i]->SetCaption(GetResString(1001 + i));
    }
    for (forms::CommandButton* b : buttons) {
        if (b != nullptr) SetFontFromRegistry(*b, "Label");
    }
    SetFontFromRegistry(page, "Label");
}

void SetEditMenuCaptions(forms::Form& page) {
    static const int kItems[] = {0, 2, 3, 4, 5, 7};
    for (int k = 0; k < 6; ++k) {
        if (auto* item = page.Find<forms::Menu>("mnuEditItem", kItems[k]))
            item->SetCaption(GetResString(1691 + k));
    }
}

}  // namespace kelto
