// The new-list page: the name of a new address list. Next checks the name, creates the list
// from the blank template (or takes an existing file of that name after asking), makes it the
// data file and opens the record editor on it.
//
// A typed name without a drive is taken in the documents folder (gDocFolder), also when it
// names a subfolder ("sub\list"), so it never depends on the current folder.
#pragma once
#include <string>

#include "data/pages/AddressDataPage.h"

namespace kelto {

class frm08 : public AddressDataPage {
public:
    frm08();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 4};
    forms::TextBox txtFile{this, "txtFile"};
    forms::CommandButton cmdSave{this, "cmdSave"};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void txtFile_Change();
    void txtFile_KeyPress(int& KeyAscii);
    void cmdSave_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

    // True when sFile may be the new list's path; each refusal shows its own message.
    bool ValidateFilename(const std::string& sFile);

    // The longest file-name component the volume of gDocFolder allows, measured on load.
    int VolumeLimit = 256;

private:
    void LoadStrings_F08();
};

// The path a typed name stands for: taken in gDocFolder unless it names a drive, with ".doc"
// appended unless it ends in it (any letter case).
std::string NewListPath(const std::string& typed);

frm08& NewListPage();
void ReleaseNewListPage();

}  // namespace kelto
