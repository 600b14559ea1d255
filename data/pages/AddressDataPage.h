// The wizard pages of the address data that read or write address lists: the data-source
// page, the new-list page and the record editor. Each shows a progress bar in its picStatus
// while a list is read or written, and holds the storage control through which Word
// documents are read for their field names.
#pragma once
#include <string>

#include "pages/PageProtocol.h"
#include "platform/storage/dwstorage.h"

namespace kelto {

class AddressDataPage : public WizardPage {
public:
    explicit AddressDataPage(const std::string& name);

    // 2175 x 285 twips, AutoRedraw, bold Arial 8.25; hidden until a long operation shows it.
    forms::PictureBox picStatus{this, "picStatus"};
    stg::DwStorage DwStorage1{this, "DwStorage1"};
};

// The frame of the pages' small modal dialogs: fixed dialog border, no minimise or maximise
// button, not in the task bar, Arial 8.25, the given size in twips.
void SetDialogFrame(forms::Form& dialog, float width, float height);

}  // namespace kelto
