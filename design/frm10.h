// The many-different-labels page: every label of the sheet gets a text of its own (and, on
// return-address products, a return address of its own), edited one at a time in the zoomed
// single-label picture. A counter, five buttons and a thumbnail of the sheet (SheetViewer.h)
// pick the label; every way of moving goes through the counter's change handling, which stores
// the label left and shows the label reached. The labels live in gLabelCells while the page is
// open; Next and Back write them to KeltoWz3.DAT and KeltoWz4.DAT and their centring digits to
// "Mult VertCtr RA" and "Mult VertCtr To" (and the mirrors gMultVertCtrRA, gMultVertCtrTo).
//
// Duplicate mode (products that print each label twice): edited label n is sheet cell 2n - 1,
// and its text fills cell 2n too. Departures from the routines as first written, each a mend:
// - With an odd label count the last edited label is (count + 1) \ 2 (for the counter, ">l",
//   BackTap and the thumbnail), the counter always shows a whole number, and the last label
//   copies into no neighbour (it used to put "7.5" in the counter and copy past the last cell).
// - Clear All gives the fresh label-text cell the default centring (gLayout.VertCenter), so the
//   store that follows does not read it back as top-aligned over the default just set.
// - The Tab character is not typed into the editors: Tab moves between editors and labels.
// - The label's picture keeps to its designed room (3660 x 3000 twips with its border): a wide
//   label used to widen it over the side picture and the sheet's picture; it scrolls instead.
// - Next Label, fitted to its caption about its centre, went over the side picture and into
//   Clear All, whose caption was cut at both ends on the cards' pages: both are fitted and
//   stand side by side under the label's picture (PlaceLabelButtons).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "design/LabelPageDesign.h"
#include "design/modTer_KW.h"
#include "platform/editor/control.h"
#include "platform/toolbar/toolbar.h"

namespace kelto {

// One label of the sheet.
struct LabelCell {
    std::string FromRTF;           // return-address text as GetLabelRtf hands it out; "" none
    std::string ToRTF;             // label text, same form
    std::int16_t FromVertCtr = 0;  // 0 top, non-zero centred
    std::int16_t ToVertCtr = 0;
};

// The labels of the page, indexes 1 to the label count in sheet order (index 0 unused).
extern std::vector<LabelCell> gLabelCells;

// Across x Down, doubled with mini sheets.
int SheetLabelCount();

class frm10 : public LabelPicturePage {
public:
    frm10();

    forms::PictureBox picView{this, "picView"};
    forms::CommandButton cmdFirstLbl{this, "cmdFirstLbl"};
    forms::CommandButton cmdPrevLbl{this, "cmdPrevLbl"};
    forms::TextBox txtCntLbl{this, "txtCntLbl"};
    forms::CommandButton cmdNextLbl{this, "cmdNextLbl"};
    forms::CommandButton cmdLastLbl{this, "cmdLastLbl"};
    forms::CommandButton cmdNextLabel{this, "cmdNextLabel"};
    forms::CommandButton cmdClearAll{this, "cmdClearAll"};
    forms::ControlArray<forms::Label> lbl{this, "lbl", 2};

    // ---- Public methods ----
    void BackTap();
    int InsertNumCvtToViewer(int n) const { return 2 * n - 1; }
    int InsertNumCvtFromViewer(int n) const { return (n + 1) / 2; }
    void GetVertAlign_F10();

    // ---- Inner operations ----
    void LoadAllLabels();
    void SwitchLabel(int oldLabel, int newLabel);
    void SaveAllLabels();
    // The last edited label: the label count, in duplicate mode its pairs ((count + 1) \ 2).
    int LastLabel() const;

    // ---- Page state ----
    int CurrentLabel = 1;
    bool DuplicateMode = false;
    bool CounterTyping = false;
    bool FocusOnShow = false;  // the first activation after the load focuses TER(1)

    // ---- Events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void txtCntLbl_Change();
    void txtCntLbl_KeyPress(int& KeyAscii);
    void txtCntLbl_GotFocus();
    void txtCntLbl_LostFocus();
    void cmdFirstLbl_Click();
    void cmdPrevLbl_Click();
    void cmdNextLbl_Click();
    void cmdLastLbl_Click();
    void cmdNextLabel_Click();
    void cmdClearAll_Click();
    void picView_MouseDown(int Button, int Shift, float X, float Y);
    void TER_GotFocus(int Index);
    void TER_Click(int Index);
    void TER_KeyDown(int Index, int& KeyCode, int Shift);
    void TER_KeyUp(int Index, int& KeyCode, int Shift);
    void TER_CaretMoved(int Index);
    void TER_SelectionChanged(int Index);
    void TER_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void TER_CaretShown(int Index);
    void TER_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void TER_CommandNotice(int Index, int Kind, int Value);
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

private:
    void SetCounter(int n);
    void StoreLabel(int cell, TextFormat& lastFormat);
    void ShowFormatOf(int index);
    void DrawViewer();
    void LoadStrings_F10();
    // The buttons under the label's picture stay in its column, whole: Next Label, fitted to
    // its caption, no further left than the page's column; Clear All fitted to its caption too and
    // standing after it.
    void PlaceLabelButtons();
};

}  // namespace kelto
