// The table-choice dialog: the tables of an Access database in a list; OK (or a double
// click) takes the selected one, Cancel leaves the name empty. DAO_Module fills the list and
// shows it modally.
#pragma once
#include "platform/forms/form.h"

namespace kelto {

class frmSelTable : public forms::Form {
public:
    frmSelTable();
    forms::ListBox List1{this, "List1"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton Cancel{this, "Cancel"};

    void Form_Load() override;
    void List1_Click();
    void List1_DblClick();
    void cmdOK_Click();
    void Cancel_Click();
};

extern forms::FormInstance<frmSelTable> gfrmSelTable;

}  // namespace kelto
