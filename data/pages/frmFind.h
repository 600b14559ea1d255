// The find dialog of the record editor: searches the record store for a text, in one field or
// in the whole record, one hit per click; after the last hit it says so and starts again from
// record 1.
#pragma once
#include "platform/forms/form.h"

namespace kelto {

class frm16;

class frmFind : public forms::Form {
public:
    frmFind();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 2};
    forms::TextBox txtFind{this, "txtFind"};
    forms::ComboBox cboField{this, "cboField"};
    forms::CommandButton cmdFind{this, "cmdFind"};
    forms::CommandButton cmdClose{this, "cmdClose"};

    void Form_Load() override;
    void LoadStrings_Find();
    void SetDBFileHandle(int store);
    void FindReset();
    void cmdFind_Click();

    frm16* Editor = nullptr;

private:
    int store_ = 0;
    int lastHit_ = 0;
};

extern forms::FormInstance<frmFind> gfrmFind;

}  // namespace kelto
