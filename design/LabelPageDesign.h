// What the label pages' designs share: the formatting toolbar's bands and tools (the Standard
// band with the font, size, colour, style, alignment and zoom tools, and the colour pop-up), the
// editors' hidden edit menu with its two separators, and the drop of the Tab character that
// the pages' Tab handling has already acted on; LabelTextPage, the wizard page with the toolbar
// in its holder at the top, the four hidden picture boxes the toolbar draws with, the edit menu,
// Next and Cancel; LabelPicturePage, such a page with the zoomed picture of one label: the
// return-address and label-text editors TER(0) and TER(1) on the label outline shp, in a frame
// with scroll bars, and the toolbar's formats applied to the current editor (a zoom to both).
#pragma once
#include "design/modTer_KW.h"
#include "pages/PageProtocol.h"
#include "platform/editor/control.h"
#include "platform/forms/controls.h"
#include "platform/toolbar/toolbar.h"

namespace kelto {

class LabelTextPage : public WizardPage {
public:
    explicit LabelTextPage(const std::string& name);

    forms::PictureBox picTBHolder{this, "picTBHolder"};
    bar::ActiveBar ActiveBar1{this, "ActiveBar1", &picTBHolder};
    forms::PictureBox picBar{this, "picBar"};
    forms::PictureBox picBar2{this, "picBar2"};
    forms::PictureBox picBar3{this, "picBar3"};
    forms::PictureBox picColor2{this, "picColor2"};
    forms::Menu mnuEdit{this, "mnuEdit"};
    forms::ControlArray<forms::Menu> mnuEditItem{this, "mnuEditItem", 8, &mnuEdit};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    // The toolbar's events, routed to the page (typing in a combo goes to ComboTyping and the
    // bar's customising is refused here).
    virtual void ActiveBar1_ToolClick(bar::Tool& tool) = 0;
    virtual void ActiveBar1_ComboSelChange(bar::Tool& tool) = 0;
    virtual void ActiveBar1_ComboKeyDown(bar::Band& band, bar::Tool& tool, int& KeyCode, int Shift) = 0;
};

class LabelPicturePage : public LabelTextPage {
public:
    explicit LabelPicturePage(const std::string& name);

    forms::PictureBox picLblFrame{this, "picLblFrame"};
    forms::PictureBox picLblScroll{this, "picLblScroll", &picLblFrame};
    ter::TerArray TER{this, "TER", 2, &picLblScroll};
    forms::Shape shp{this, "shp", &picLblScroll};
    forms::VScrollBar vscrlLbl{this, "vscrlLbl"};
    forms::HScrollBar hscrlLbl{this, "hscrlLbl"};

    // The zoom of the label picture, percent.
    int PageZoom = 100;
    // The room the page gives the label's picture (twips): a larger label scrolls in it.
    int PictureRoomWidth = kMostLabelViewWidth;
    int PictureRoomHeight = kMostLabelViewHeight;
    // Lays the label's picture out at the page's zoom in its room.
    void LayOutPicture();

    // A tool's format goes to the current editor; a combo's too, which then takes the focus
    // back, and a new zoom lays the picture out again and reaches the other editor as well.
    void ActiveBar1_ToolClick(bar::Tool& tool) override;
    void ActiveBar1_ComboSelChange(bar::Tool& tool) override;
    void ActiveBar1_ComboKeyDown(bar::Band& band, bar::Tool& tool, int& KeyCode, int Shift) override;

protected:
    void ApplyFromToolbar(const TextFormat& format, int code);
};

// The toolbar as the pages design it, before SetUpToolbar fills it.
void DesignLabelToolbar(bar::ActiveBar& toolbar);
// The hidden picture boxes the toolbar draws with, borderless: the buffer holds a whole strip
// of icon cells (17 cells of 16 x 16 pixels), the icon one cell, the strip the colour bar under
// the Color tool's icon (16 x 3), the black picture one cell.
void DesignToolbarSurfaces(forms::PictureBox& buffer, forms::PictureBox& icon, forms::PictureBox& strip,
                           forms::PictureBox& black);
// The edit menu hidden, items 1 and 6 separators.
void DesignEditMenu(forms::Menu& menu, forms::ControlArray<forms::Menu>& items);
// An editor's KeyPress on the label pages: Tab moves between editors and labels (the pages'
// key-down handling), so its character is not typed into the editor it leaves.
void DropTabCharacter(int& KeyAscii);

}  // namespace kelto
