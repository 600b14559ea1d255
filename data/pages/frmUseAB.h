// The address-book dialog: the kinds of address book that the word processor can import
// (texts 1170 to 1172, each a display name and a kind code; only the kinds whose import
// converter is installed are offered). Its result is kept apart from the page's choice: OK
// sets Result to the chosen row (display name, TAB, code), Cancel leaves it empty, and the
// calling page takes a non-empty Result as its new source.
#pragma once
#include <string>

#include "platform/forms/form.h"

namespace kelto {

class frmUseAB : public forms::Form {
public:
    frmUseAB();

    forms::Label lbl{this, "lbl"};
    forms::ListBox List1{this, "List1"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void LoadStrings_UseAB();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::string Result;
};

extern forms::FormInstance<frmUseAB> gfrmUseAB;

}  // namespace kelto
