// The product questions page: one question per set bit of the product's QuestionBits (mini
// sheets, orientation, return-address part, tent card, folded card; bits above 16 are no
// questions), asked one after the other on the same page, each with two options. Every answer
// changes the current layout gLayout or a shared flag and is stored as a Program setting that
// the page offers again next time.
//
// Each question's two candidate layouts are made from the layout as the earlier answers left it
// (the first question's from the product's stored record), so a later question never throws an
// earlier answer away. The candidates stay in gLayoutChoices between visits, so a page entered
// backwards starts from what the last forward pass chose. A stored option number other than 0
// or 1 is clamped to them.
#pragma once
#include <vector>

#include "engine/Products.h"
#include "pages/PageProtocol.h"

namespace kelto {

// Candidates of options 0 and 1 of question k at 2k - 2 and 2k - 1.
extern std::vector<LabelLayout> gLayoutChoices;

class frm18 : public WizardPage {
public:
    frm18();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 1};
    forms::ControlArray<forms::PictureBox> picView{this, "picView", 2};
    forms::ControlArray<forms::Frame> fra{this, "fra", 8};
    forms::ControlArray<forms::Image> imgOpt{this, "imgOpt", 8};  // imgOpt(i) inside fra(i)
    forms::ControlArray<forms::OptionButton> opt{this, "opt", 2};
    forms::CheckBox chk{this, "chk"};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void HelpTopic(long& lTopic) const;
    void GetAllBits();
    void LoadOptions_F18();
    void SaveSelection();
    bool SkipMiniSheetHalfForm();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void opt_Click(int Index);
    void imgOpt_Click(int Index);
    void picView_Click(int Index);
    void chk_Click();

    std::vector<int> QuestionBitList;  // the set bits, ascending
    int QuestionCount = 0;
    int CurrentQuestion = 0;  // 1-based
    bool MovingForward = true;
    bool SettingOption = false;
    bool PageActivated = false;

private:
    int CurrentBit() const;
    void MakeCandidates(int k);
    LabelLayout LayoutBeforeQuestion(int k);
    void DrawMiniLayout(forms::PictureBox& box, const forms::OptionButton& option, const LabelLayout& layout,
                        bool bDouble);
    void LoadStrings_F18();
};

}  // namespace kelto
