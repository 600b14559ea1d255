// The fixture of the label-editor tests: a fresh machine and program state, the language texts
// the editors and the toolbar use, a product layout, and a test form laid out as the one-label
// page: two label editors in a zoomed frame, the formatting toolbar, its picture boxes, the
// edit menu. The form routes the editors' and the toolbar's events as that page does.
#pragma once
#include <string>
#include <vector>

#include "design/modActBar.h"
#include "design/modTer_KW.h"
#include "platform/editor/ter.h"
#include "platform/forms/forms.h"
#include "platform/toolbar/toolbar.h"
#include "tests/engine/engine_test_support.h"

namespace testsupport {

class frmLabelTest : public forms::Form {
public:
    frmLabelTest();
    forms::PictureBox picLblFrame{this, "picLblFrame"};
    forms::PictureBox picLblScroll{this, "picLblScroll", &picLblFrame};
    forms::Shape shp{this, "shp", &picLblScroll};
    ter::TerArray TER{this, "TER", 2, &picLblScroll};
    forms::VScrollBar vscrlLbl{this, "vscrlLbl"};
    forms::HScrollBar hscrlLbl{this, "hscrlLbl"};
    bar::ActiveBar ActiveBar1{this, "ActiveBar1"};
    forms::PictureBox picBuffer{this, "picBuffer"};
    forms::PictureBox picIcon{this, "picIcon"};
    forms::PictureBox picStrip{this, "picStrip"};
    forms::PictureBox picBlack{this, "picBlack"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::Menu mnuEdit{this, "mnuEdit"};
    forms::ControlArray<forms::Menu> mnuEditItem{this, "mnuEditItem", 8, &mnuEdit};

    int pageZoom = 100;
    bool withReturnAddress = false;
    void Form_Load() override;
    // The editor the toolbar acts on.
    ter::TerControl& Current() { return TER[kelto::GetCurrentEditor()]; }
    void Apply(const kelto::TextFormat& format, int code);
};

class DesignTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    frmLabelTest& Form();
    ter::TerControl& Ed(int i = 1) { return Form().TER[i]; }
    sys::HWND W(int i = 1) { return Form().TER[i].hWnd(); }
    // The editor's text with "|" at the caret and [ ] around the selection; line ends "/",
    // cell ends "#", row ends "=".
    std::string Shown(int i = 1);
    // The editor's cell text as the pages read it.
    std::string PlainOf(int i = 1);
    // A point (twips) two pixels into the character at column of the editor's first line, by
    // the kit's layout.
    float AtColumn(int column, int i = 1);

private:
    std::unique_ptr<frmLabelTest> form_;
};

// A layout (inches) of a 4 x 2 label with 0.1 inner margins on a letter sheet.
void UseLayout(float labelWidth = 4, float labelHeight = 2);

}  // namespace testsupport
