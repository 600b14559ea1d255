/*
 * Searches frm16's record store one hit at a time. The editor sets Editor, the store handle and
 * the field list; each Find click then asks dbRecFind for the next hit after lastHit_ and shows it
 * in the editor. Changing the text or the field calls FindReset, so the next search starts over.
 */
#include "data/pages/frmFind.h"

#include "data/RTF_Data.h"
#include "data/pages/AddressDataPage.h"
#include "data/pages/frm16.h"
#include "engine/FontsFromRegistry.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"

namespace kelto {

forms::FormInstance<frmFind> gfrmFind;

frmFind::frmFind() : Form("frmFind") {
    SetDialogFrame(*this, 4455, 2460);
    lbl[0].Move(240, 180, 2775, 255);
    txtFind.Move(240, 435, 2775, 315);
    lbl[1].Move(240, 900, 2775, 255);
    cboField.Move(240, 1155, 2775, 315);
    cboField.SetStyle(2);
    cmdFind.Move(3135, 435, 1095, 375);
    cmdFind.SetDefault(true);
    cmdClose.Move(3135, 915, 1095, 375);
    cmdClose.SetCancel(true);
    txtFind.Change = [this] {
        // Find can be pressed only when there is text to look for.
        cmdFind.SetEnabled(!txtFind.Text().empty());
        FindReset();
    };
    cboField.Click = [this] { FindReset(); };
    cmdFind.Click = [this] { cmdFind_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmFind::Form_Load() {
    CenterForm(*this);
    LoadStrings_Find();
    txtFind.SetText("");
}

void frmFind::LoadStrings_Find() {
    SetCaption(GetResString(1820));
    lbl[0].SetCaption(GetResString(1821));
    lbl[1].SetCaption(GetResString(1822));
    cmdFind.SetCaption(GetResString(1823));
    cmdClose.SetCaption(GetResString(1825));
    for (forms::Control* c :
         {static_cast<forms::Control*>(&lbl[0]), static_cast<forms::Control*>(&lbl[1]),
          static_cast<forms::Control*>(&txtFind), static_cast<forms::Control*>(&cboField),
          static_cast<forms::Control*>(&cmdFind), static_cast<forms::Control*>(&cmdClose)}) {
        SetFontFromRegistry(*c, "Label");
    }
}

void frmFind::SetDBFileHandle(int store) { store_ = store; }

void frmFind::FindReset() {
    cmdFind.SetCaption(GetResString(1823));
    lastHit_ = 0;
}

void frmFind::cmdFind_Click() {
    std::string text = txtFind.Text();
    // The field list index and the last hit go to dbRecFind; a lastHit_ of 0 starts the search
    // from the beginning.
    const int hit = dbRecFind(store_, cboField.ListIndex(), text, lastHit_);
    if (hit > 0) {
        // Without an editor, the hit is only remembered.
        if (Editor) {
            Editor->txtRec.SetText(std::to_string(hit));
            Editor->AB_ShowRecord();
        }
        // After the first hit the button caption becomes text 1824; FindReset puts back 1823.
        if (lastHit_ == 0) cmdFind.SetCaption(GetResString(1824));
        lastHit_ = hit;
        return;
    }
    // When there is no further hit, text 1830 is shown, and a search that had hits starts again
    // from the beginning.
    forms::MsgBox(GetResString(1830), forms::vbOKOnly);
    if (lastHit_ > 0) FindReset();
}

}  // namespace kelto
