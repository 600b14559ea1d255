#include "design/LabelPageDesign.h"

#include <memory>

#include "design/modActBar.h"
#include "engine/PageState.h"
#include "engine/PictureCanvas.h"

namespace kelto {

LabelTextPage::LabelTextPage(const std::string& name) : WizardPage(name) {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    // The toolbar's holder: the top of the page beside the side picture, without a border, so
    // that the band has room for the widest Zoom box (the fit entry of a place card).
    picTBHolder.Move(img.Width, 0, kPageWidth - img.Width, 450);
    picTBHolder.BorderStyle = 0;
    DesignToolbarSurfaces(picBar, picBar2, picBar3, picColor2);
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

LabelPicturePage::LabelPicturePage(const std::string& name) : LabelTextPage(name) {
    hscrlLbl.Change = [this] { picLblScroll.Left = -static_cast<float>(hscrlLbl.Value()); };
    vscrlLbl.Change = [this] { picLblScroll.Top = -static_cast<float>(vscrlLbl.Value()); };
}

void LabelPicturePage::ActiveBar1_ToolClick(bar::Tool& tool) {
    TextFormat f;
    int code = -1;
    ToolClicked(ActiveBar1, tool, f, code, picBar, picBar2, picBar3);
    if (code >= 0) ApplyTextFormat(TER[GetCurrentEditor() == 0 ? 0 : 1], f, code);
}

void LabelPicturePage::ActiveBar1_ComboSelChange(bar::Tool& tool) {
    TextFormat f;
    int code = -1;
    ComboChanged(tool, f, code);
    ApplyFromToolbar(f, code);
}

void LabelPicturePage::ActiveBar1_ComboKeyDown(bar::Band& band, bar::Tool& tool, int& KeyCode, int Shift) {
    TextFormat f;
    int code = -1;
    bool apply = false;
    ComboKeyDown(ActiveBar1, band, tool, KeyCode, Shift, &cmdCancel, &TER[GetCurrentEditor() == 0 ? 0 : 1],
                 apply, f, code);
    if (apply) ApplyFromToolbar(f, code);
}

void LabelPicturePage::ApplyFromToolbar(const TextFormat& format, int code) {
    if (code < 0) return;
    const int current = GetCurrentEditor() == 0 ? 0 : 1;
    if (code == tfZoom) {
        PageZoom = format.Zoom;
        LayOutPicture();
        ApplyTextFormat(TER[1 - current], format, code);
    }
    ApplyTextFormat(TER[current], format, code);
    if (TER[current].Visible()) TER[current].SetFocus();
}

void LabelPicturePage::LayOutPicture() {
    LayoutLabelPreview(TER[0], TER[1], picLblFrame, shp, vscrlLbl, hscrlLbl, gRALabel, PageZoom,
                       PictureRoomWidth, PictureRoomHeight);
}

void DesignLabelToolbar(bar::ActiveBar& toolbar) {
    toolbar.AddBand("Standard");
    // The combos as wide as their texts need (pixels), so that the band fits its holder.
    toolbar.AddTool("Standard", "FontName", bar::kToolCombo).Width = 109;
    toolbar.AddTool("Standard", "FontSize", bar::kToolCombo).Width = 32;
    toolbar.AddTool("Standard", "Color").subBand = "ColorPop";
    for (const char* name : {"Bold", "Italic", "Underline", "LeftAlign", "CenterAlign", "RightAlign",
                             "VertTopAlign", "VertCenterAlign"})
        toolbar.AddTool("Standard", name);
    // Set up with the width of its fit entry when it is enabled.
    toolbar.AddTool("Standard", "Zoom", bar::kToolCombo).Width = 60;
    // The colour tools, each with a swatch of its colour and the colour's name (the Black tool's
    // picture is drawn when the toolbar is set up).
    toolbar.AddBand("ColorPop", true);
    const struct {
        const char* name;
        const char* caption;
    } colours[] = {{"Black", "Black"},        {"dkGray", "Dark Gray"},
                   {"dkRed", "Dark Red"},     {"dkYellow", "Dark Yellow"},
                   {"dkGreen", "Dark Green"}, {"dkAzure", "Dark Azure"},
                   {"dkBlue", "Dark Blue"},   {"dkPurple", "Dark Purple"},
                   {"ltGray", "Light Gray"},  {"ltRed", "Red"},
                   {"ltYellow", "Yellow"},    {"ltGreen", "Green"},
                   {"ltAzure", "Azure"},      {"ltBlue", "Blue"},
                   {"ltPurple", "Purple"}};
    constexpr int kSwatch = 16;  // pixels
    const gdi::COLORREF kSwatchEdge = gdi::RGB(64, 64, 64), kNoMask = gdi::RGB(1, 2, 3);
    for (const auto& c : colours) {
        bar::Tool& tool = toolbar.AddTool("ColorPop", c.name);
        tool.Caption = c.caption;
        auto swatch = std::make_shared<gdi::Surface>(kSwatch, kSwatch,
                                                     static_cast<gdi::COLORREF>(ColourByName(c.name)));
        OutlineBox(*swatch, 0, 0, kSwatch, kSwatch, kSwatchEdge);
        tool.SetPicture(SurfacePicture(std::string("colour ") + c.name, swatch), kNoMask);
    }
}

void DesignToolbarSurfaces(forms::PictureBox& buffer, forms::PictureBox& icon, forms::PictureBox& strip,
                           forms::PictureBox& black) {
    constexpr float kPixel = forms::kTwipsPerPixel;
    buffer.Move(0, 0, 17 * 16 * kPixel, 16 * kPixel);
    icon.Move(0, 0, 16 * kPixel, 16 * kPixel);
    strip.Move(0, 0, 16 * kPixel, 3 * kPixel);
    black.Move(0, 0, 16 * kPixel, 16 * kPixel);
    for (forms::PictureBox* p : {&buffer, &icon, &strip, &black}) {
        p->BorderStyle = 0;
        p->SetVisible(false);
    }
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
