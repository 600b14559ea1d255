// The product page: lists every product of the product data file (code TAB name, item data the
// record number), finds one by code or by name with two type-ahead boxes, draws the chosen
// product's sheet and sets the current layout gLayout and the product's flags. Loaded once by
// the start form and kept loaded: Next and Back move it off screen, its activation brings it
// back. With both product sets installed it offers the switch between US and A4.
//
// The stored "Last Product" is restored by record number (a number outside 2 to n means 2); the
// product count is the file's length \ 310. The page's key preview searches only while the
// list has the focus and never for Space or control characters; a key on any other control
// reaches that control untouched.
//
// The sheet's picture (picView) keeps its designed size, a panel in the side column over the
// side picture's own sheet, and the sheet is drawn centred in it: at 240 twips an inch, or smaller
// for a sheet larger than a letter sheet; a sheet that leaves room shows its paper's edge. (Sized
// to each sheet, as first written, a landscape sheet reached over "Find products by:" and a
// postcard left the side picture's sheet showing around it.)
#pragma once
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "pages/PageProtocol.h"

namespace kelto {

// Record number 1 to n: code and product name, both trimmed; entry 1 (the header) empty.
extern std::vector<FieldPair> gProductList;

class frm02 : public WizardPage {
public:
    frm02();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 3};
    forms::ControlArray<forms::OptionButton> optOrder{this, "optOrder", 2};
    forms::ControlArray<forms::TextBox> Text1{this, "Text1", 2};
    forms::ControlArray<forms::CommandButton> cmd{this, "cmd", 2};
    forms::ListBox List1{this, "List1"};
    forms::ListBox List2{this, "List2"};
    forms::PictureBox picView{this, "picView"};
    forms::CommandButton cmdOther{this, "cmdOther"};
    forms::PictureBox picProductDB{this, "picProductDB"};
    forms::ControlArray<forms::OptionButton> optProductDB{this, "optProductDB", 2, &picProductDB};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    // Refills List1 by code (True) or by name, keeping the chosen product.
    void SortList(bool bBySKU);
    // Both order options as wide as the wider caption needs, their right edges kept.
    void SizeOptOrder();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void cmdOther_Click();
    void cmd_Click(int Index);
    void optOrder_Click(int Index);
    void optProductDB_Click(int Index);
    void List1_Click();
    void Text1_GotFocus(int Index);
    void Text1_LostFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);

    int ListOrder = 0;         // 0 by code, 1 by name
    bool TypingInBox = false;  // a type-ahead box has the focus

private:
    void LoadStrings_F02();
    void LoadProducts(const std::string& region);
    void SelectProduct(int recNo);
    void DrawProductPreview();
    void SaveLastProduct();
    std::string ProductRow(int recNo) const;
};

}  // namespace kelto
