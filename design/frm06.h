// The one-label formatting page: the text of one label, typed and formatted in a zoomed picture
// of a single label, for the creation methods in which every label carries the same text
// (gWizPath 0 and 1, with merge fields; 3, identical labels). Return-address products split the
// label: the return-address editor TER(0) above, the label-text editor TER(1) below.
//
// The page keeps nothing after it closes: Next and Back save both editors to the scratch files
// KeltoWz1.DAT (return address, only with gRALabel) and KeltoWz2.DAT (label text) and their
// vertical centring to "Single VertCtr RA" and "Single VertCtr To"; every showing builds the page
// anew from them. A missing return address is Word's user address; on paths 0 and 1 a label
// without a merge field is rebuilt from the field layout "Merge Fields", and the POSTNET
// placeholder line stands at the top of the label when "Use Postnet" is on.
//
// Departures from the page as first written, each a mend of a fault:
// - A merge field is a whole one (opening marker, name, closing marker, HoldsMergeField): a text
//   that merely holds a marker character is no longer wiped on the identical-labels path, and
//   Next on paths 0 and 1 asks for a whole field.
// - Next looks for the field in the label text only: a field in the return address does not
//   make every label differ.
// - A refused Next keeps the bar-code line; it is taken out only when the page is left.
#pragma once
#include "design/LabelPageDesign.h"
#include "design/modActBar.h"
#include "design/modTer_KW.h"
#include "platform/editor/control.h"

namespace kelto {

class frm06 : public LabelPicturePage {
public:
    frm06();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 2};

    // Saves both editors to the scratch files and their centring to the settings.
    void InsertData();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

    // The label-text editor holds the POSTNET placeholder line.
    bool BarCodeShown = false;

private:
    void LoadStrings_F06();
    void LoadReturnAddress();
    void LoadLabelText();
    // The editor emptied down to its label cell.
    void EmptyLabel(TerEditor& editor);
    void ApplyStoredCentring(TerEditor& editor, const char* setting);
    void TakeOutBarCode();
    void ShowFormatOf(int index, bool withPageZoom);
    void TER_KeyDown(int index, int& keyCode, int shift);
};

}  // namespace kelto
