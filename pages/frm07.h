// The finish page, the last page of every road: it gathers what the earlier pages left (the
// scratch files, the settings, the shared flags) for the creation method, hands it to the
// document builder, and either shows the result in the word processor's print preview and
// stays, or finishes (the document stays open, the printing help on request) and ends the run.
//
// The label's vertical centring on the one-label roads comes from the one-label page's settings
// "Single VertCtr To" and "Single VertCtr RA". Back after a preview closes the document the
// preview built only while it is the active document, never the user's own; Finish or a new
// Preview after the user closed the preview document builds it anew. "Replicate Sets" 0 means
// as many sets as fit on the sheet (SetsThatFit, the sets-per-sheet page's own maximum); a
// centring string shorter than its cells is padded with its last digit ("0" when it is empty).
// A merge that no record matched ends nothing: after the word processor's message the page
// stays as it was (a failed build ends the run only for other failures).
//
// The slow-preview notice frmMsg asks before a preview of labels merged from a data file; it
// comes up with the focus on its go-on button.
#pragma once
#include <string>

#include "pages/PageProtocol.h"

namespace kelto {

// How many sets of `cells` label texts fit on a sheet: the labels of the product's grid
// (Down x Across; a mini-sheet product's grid counts once) divided by the cells, at least 1.
// The sets-per-sheet page's maximum, and what the finish page repeats for "as many as fit".
int SetsThatFit(int cells);

// The notice's answer: 2 stop, 1 go on; 0 until a notice was shown.
extern int gSlowPreviewAnswer;
// The name of the document the last preview built ("" when none).
extern std::string gPreviewDocName;

class frm07 : public WizardPage {
public:
    frm07();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 2};
    forms::CommandButton cmdPreview{this, "cmdPreview"};
    forms::CheckBox chkShowHelp{this, "chkShowHelp"};
    forms::CommandButton cmdDone{this, "cmdDone"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void EnableButtons(bool bEnabled);
    // Builds the label document for the creation method: true when it stands in the word
    // processor. A merge that gave no document (no record matched; the word processor said so)
    // returns false and the page stays as it was, its buttons enabled; any other failed build
    // ends the run.
    bool DoWork();
    void ReplicateCells(std::string& sToRTF, std::string& sVertCtr);
    void DuplicateEachLabel(std::string& sToRTF, std::string& sVertCtr);
    int SlowPreviewMsg();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void cmdPreview_Click();
    void cmdDone_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void chkShowHelp_Click();

private:
    void LoadStrings_F07();
    bool PreviewDocumentStands();
};

class frmMsg : public forms::Form {
public:
    frmMsg();

    forms::Label lbl{this, "lbl"};
    forms::CheckBox chk{this, "chk"};
    forms::ControlArray<forms::CommandButton> cmd{this, "cmd", 2};

    void Form_Load() override;
    void Form_Activate() override;
    void cmd_Click(int Index);
};

void ResetFinishPageState();

}  // namespace kelto
