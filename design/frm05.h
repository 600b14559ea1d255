// The field layout page: which data fields go on which line of the label, for the creation
// methods that merge addresses (gWizPath 0 and 1). The data source's field names fill List1;
// the small editor TER holds the layout as plain lines in which each merge field stands as
// gFieldOpen & name & gFieldClose. The layout is kept in "Merge Fields" when the page is left.
// The POSTNET box ("Use Postnet") shows only when the product offers the bar code.
//
// Departures from the routines as first written, each a mend of a fault:
// - DropFieldsNotFound: an opening marker without a closing marker after it is plain text and
//   ends the search (it used to be cut with the rest of the text as a field); of two opening
//   markers before one closing marker the earlier is plain text. A source without fields drops
//   the stored fields only (it used to empty the whole layout, the user's own text with it).
// - Delete Field deletes the field around the caret only when the caret is in a field (an
//   opening marker before it and its closing marker after it), selected without the Shift
//   state; otherwise it deletes the selection. It never reaches back to a marker found earlier
//   in the text, nor selects from position -1.
// - Next and Back empty KeltoWz2.DAT, the one-label page's formatted label, when the layout
//   they store differs from the one stored before, and only then (Next used to empty it every
//   time, so that going Back and on again lost the person's formatting; Back never did, so that
//   a layout changed and left by Back kept a formatted label made from the old one).
// - The list, the editor and its etched frame end higher, so that the button rows stand apart
//   from each other and from the wizard buttons (they used to touch them).
#pragma once
#include <string>

#include "design/modTer_KW.h"
#include "pages/PageProtocol.h"

namespace kelto {

// Removes from the layout every merge field whose name the list does not hold as a whole entry
// (letter case aside): the field and both markers go, the rest of its line stays.
void DropFieldsNotFound(std::string& sFlds, const forms::ListControl& lst);

// The layout of a field-layout editor: its plain text without the final line break.
std::string ReadFieldLayout(TerEditor& editor);

class frm05 : public WizardPage {
public:
    frm05();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 4};
    forms::ListBox List1{this, "List1"};
    TerEditor TER{this, "TER"};
    forms::CommandButton cmdInsFld{this, "cmdInsFld"};
    forms::CommandButton cmdNL{this, "cmdNL"};
    forms::CommandButton cmdDelFld{this, "cmdDelFld"};
    forms::CommandButton cmdClearAll{this, "cmdClearAll"};
    forms::CommandButton cmdFilter{this, "cmdFilter"};
    forms::CheckBox chkBarCode{this, "chkBarCode"};
    forms::Menu mnuEdit{this, "mnuEdit"};
    forms::ControlArray<forms::Menu> mnuEditItem{this, "mnuEditItem", 8, &mnuEdit};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void EnableEditButtons();
    void LoadStrings_F05();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Paint() override;
    void Form_Unload(int& Cancel) override;
    void cmdInsFld_Click();
    void cmdNL_Click();
    void cmdDelFld_Click();
    void cmdClearAll_Click();
    void cmdFilter_Click();
    void chkBarCode_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void TER_KeyDown(int& KeyCode, int Shift);
    void TER_MouseDown(int Button, int Shift, float X, float Y);

private:
    void StoreLayout();
};

}  // namespace kelto
