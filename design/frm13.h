// The sets-per-sheet page, after the many-entries page for products that are not tab dividers:
// the entries typed there form one set; how many sets go on each sheet (a number in txtSets
// with the spin button picSpin, or as many as fit) and in which order. Both answers are the
// settings "Replicate Sets" and "Replicate Order", which the finish page uses.
//
// Departures from the routines as first written, each a mend of a fault:
// - Next (also Enter on the default button while the box has the focus) first brings the box
//   into the range as losing the focus does: a typed 0, an empty box or a number above the
//   maximum never reaches the finish page.
// - The maximum is at least 1 (more entries than labels, or none, give one set), so "as many
//   as fit" never stores 0.
// - A stored "Replicate Sets" below 1 selects as many as fit; one above the maximum, however
//   large, gives the maximum.
// - A stored "Replicate Order" other than "0" selects the second order (as the finish page
//   reads it); it is never used as an index.
#pragma once
#include <cstdint>

#include "pages/PageProtocol.h"

namespace kelto {

// The index of the option button clicked last in this run (not stored).
extern std::int16_t gSetsOption;

// How many sets of the many-entries page's entries fit on a sheet (at least 1).
std::int16_t GetMaxValue();

class frm13 : public WizardPage {
public:
    frm13();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 1};
    forms::Frame Frame1{this, "Frame1"};
    forms::ControlArray<forms::OptionButton> opt{this, "opt", 2, &Frame1};
    forms::TextBox txtSets{this, "txtSets", &Frame1};
    forms::PictureBox picSpin{this, "picSpin", &Frame1};
    forms::Frame Frame2{this, "Frame2"};
    forms::ControlArray<forms::OptionButton> optOrder{this, "optOrder", 2, &Frame2};
    forms::Timer tmrSpin{this, "tmrSpin"};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    std::int16_t GetMaxValue() { return kelto::GetMaxValue(); }
    void LoadStrings_F13();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void opt_Click(int Index);
    void optOrder_Click(int Index);
    void txtSets_Change();
    void txtSets_KeyPress(int& KeyAscii);
    void txtSets_KeyDown(int& KeyCode, int Shift);
    void txtSets_KeyUp(int& KeyCode, int Shift);
    void picSpin_MouseDown(int Button, int Shift, float X, float Y);
    void picSpin_MouseUp(int Button, int Shift, float X, float Y);
    void cmdNext_Click();
    void cmdBack_Click();

private:
    std::int16_t maximum_ = 1;
};

}  // namespace kelto
