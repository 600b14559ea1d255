#include "design/LabelPageDesign.h"

#include "design/modActBar.h"

namespace kelto {

LabelTextPage::LabelTextPage(const std::string& name) : WizardPage(name) {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    picTBHolder.Move(2520, 0, 6255, 450);
    for (auto* p : {&picBar, &picBar2, &picBar3, &picColor2}) p->SetVisible(false);
    DesignLabelToolbar(ActiveBar1);
    DesignEditMenu(mnuEdit, mnuEditItem);

    ActiveBar1.ToolClick = [this](bar::Tool& t) { ActiveBar1_ToolClick(t); };
    ActiveBar1.ComboSelChange = [this](bar::Tool& t) { ActiveBar1_ComboSelChange(t); };
    ActiveBar1.ComboChange = [](bar::Tool& t) { ComboTyping(t); };
    ActiveBar1.ComboKeyDown = [this](bar::Band& b, bar::Tool& t, int& k, int s) {
        ActiveBar1_ComboKeyDown(b, t, k, s);
    };
    ActiveBar1.QueryCustomize = [](bool& cancel) { cancel = true; };
}

void DesignLabelToolbar(bar::ActiveBar& toolbar) {
    toolbar.AddBand("Standard");
    toolbar.AddTool("Standard", "FontName", bar::kToolCombo);
    toolbar.AddTool("Standard", "FontSize", bar::kToolCombo);
    toolbar.AddTool("Standard", "Color").subBand = "ColorPop";
    for (const char* name : {"Bold", "Italic", "Underline", "LeftAlign", "CenterAlign", "RightAlign",
                             "VertTopAlign", "VertCenterAlign"})
        toolbar.AddTool("Standard", name);
    toolbar.AddTool("Standard", "Zoom", bar::kToolCombo);
    toolbar.AddBand("ColorPop", true);
    for (const char* name :
         {"Black", "dkGray", "dkRed", "dkYellow", "dkGreen", "dkAzure", "dkBlue", "dkPurple", "ltGray",
          "ltRed", "ltYellow", "ltGreen", "ltAzure", "ltBlue", "ltPurple"})
        toolbar.AddTool("ColorPop", name);
}

void DesignEditMenu(forms::Menu& menu, forms::ControlArray<forms::Menu>& items) {
    menu.SetVisible(false);
    items[1].SetCaption("-");
    items[6].SetCaption("-");
}

void DropTabCharacter(int& KeyAscii) {
    if (KeyAscii == 9) KeyAscii = 0;
}

}  // namespace kelto
