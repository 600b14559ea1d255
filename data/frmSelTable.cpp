#include "data/frmSelTable.h"

#include "data/DAO_Module.h"

namespace kelto {

forms::FormInstance<frmSelTable> gfrmSelTable;

frmSelTable::frmSelTable() : Form("frmSelTable") {
    SetCaption("Select Table");
    BorderStyle = forms::vbFixedDialog;
    ControlBox = false;
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    Font.SetName("Arial");
    Font.SetSize(8.25f);
    SetClientSize(3015, 3180);  // the design's numbers are the inside: they hold the buttons
    List1.Move(240, 240, 2535, 2160);
    cmdOK.SetCaption("OK");
    cmdOK.SetDefault(true);
    cmdOK.Move(240, 2640, 1215, 375);
    Cancel.SetCaption("Cancel");
    Cancel.SetCancel(true);
    Cancel.Move(1560, 2640, 1215, 375);
    List1.Click = [this] { List1_Click(); };
    List1.DblClick = [this] { List1_DblClick(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    Cancel.Click = [this] { Cancel_Click(); };
}

void frmSelTable::Form_Load() {
    Left = (forms::Screen.Width() - Width) / 2;
    Top = (forms::Screen.Height() - Height) / 2;
    cmdOK.SetEnabled(false);
}

void frmSelTable::List1_Click() {
    cmdOK.SetEnabled(true);
    cmdOK.SetDefault(true);
}

void frmSelTable::List1_DblClick() { cmdOK_Click(); }

void frmSelTable::cmdOK_Click() {
    if (List1.ListIndex() >= 0) daoSetTableName(List1.List(List1.ListIndex()));
    Unload();
}

void frmSelTable::Cancel_Click() { Unload(); }

}  // namespace kelto
