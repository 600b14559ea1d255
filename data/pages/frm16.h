// The record editor: the open address list one record at a time, with navigation and the six
// record commands (new, duplicate, update, delete, undo, find). The list lives in the record
// store while the page is shown; it is read when the page loads (the rest of its rows on the
// first activation) and written back when the page is left.
//
// Record states (the first that fits): 0 every field box empty; 1 the new-record slot
// (gCurrentRecord = rows); 2 changed; 3 unchanged. The commands act on the record shown,
// gCurrentRecord, whatever has been typed into the record-number box since. While the rest of
// the list loads nothing is stored. The list is closed (saved, converted back) on every way
// out: Next, Back, Cancel and the window's close box; a save that fails keeps the page and its
// store.
#pragma once
#include <string>

#include "data/pages/AddressDataPage.h"

namespace kelto {

extern int gCurrentRecord;   // the record shown; rows for the new-record slot
extern bool gRecordChanged;  // the shown fields were edited since shown or stored

class frm16 : public AddressDataPage {
public:
    frm16();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 1};
    forms::Label lblView{this, "lblView"};
    forms::PictureBox picHolder{this, "picHolder"};
    forms::PictureBox picFlds{this, "picFlds", &picHolder};
    forms::ControlArray<forms::Label> lblFld{this, "lblFld", 1, &picFlds};
    forms::ControlArray<forms::TextBox> txtFld{this, "txtFld", 1, &picFlds};
    forms::VScrollBar VScroll1{this, "VScroll1"};
    forms::TextBox txtRec{this, "txtRec"};
    forms::ControlArray<forms::CommandButton> cmdRec{this, "cmdRec", 4};
    forms::ControlArray<forms::CommandButton> cmd{this, "cmd", 6};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void cmd_Click(int Index);
    void cmdRec_Click(int Index);
    void txtRec_KeyPress(int& KeyAscii);
    void txtFld_Change(int Index);
    void txtFld_GotFocus(int Index);
    void txtFld_KeyPress(int Index, int& KeyAscii);
    void VScroll1_Change();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

    bool AB_FormLoad();
    void AB_MakeFieldRows();
    void AB_LoadRestOfList();
    void AB_ShowRecord();
    void AB_ClearRecord();
    int AB_RecState() const;
    void AB_StoreShownRecord(int position);
    void AB_MoveRecord(int direction);
    void AB_GoToTypedRecord();
    void AB_FocusFirstField();
    void AB_FieldChanged();
    void AB_UpdateButtons();
    // Saves the list and, for a Word document, converts it back; false (page and store kept,
    // controls usable again) when that fails.
    bool AB_CloseList();

    bool ListClosed = false;
    bool RestLoaded = false;

private:
    int TypedRecord() const;
    std::vector<std::string> ShownTexts() const;
    void FillBoxes(bool empty);
    // The number of the shown record within 1 .. rows - 1; 0 when there is no stored record.
    int ShownStoredRecord() const;
    void EnableListControls(bool enabled);
    void ShowAt(int target);
    bool filling_ = false;
};

frm16& RecordEditorPage();
void ReleaseRecordEditorPage();

}  // namespace kelto
