// The POSTNET fields page: which field holds the street address and which the ZIP code, for the
// POSTNET bar code. The answer is "Postnet Fields": the two names with one separator between
// them, which the document builders put into the bar-code field. The stored names are
// preselected again (the first entry that begins with the name), else the usual names.
#pragma once
#include <string>

#include "pages/PageProtocol.h"

namespace kelto {

// The entry to preselect: the first that begins with stored (letter case aside), or with
// usual when stored is empty; when none does, the first that begins with fallback; -1 none.
int PreselectField(const forms::ListControl& list, const std::string& stored, const std::string& usual,
                   const std::string& fallback);

class frm15 : public WizardPage {
public:
    frm15();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 4};
    forms::ControlArray<forms::ComboBox> cbo{this, "cbo", 2};  // 0 street, 1 ZIP
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void LoadFieldsToForm15();
    void LoadStrings_F15();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void cbo_Click(int Index);
    void cmdNext_Click();
    void cmdBack_Click();

private:
    void SaveChoice();
    bool BothChosen() const { return cbo[0].ListIndex() >= 0 && cbo[1].ListIndex() >= 0; }
};

}  // namespace kelto
