// modActBar: the formatting toolbar of the label pages. It fills the bar (icons, tooltips, the
// font, size and zoom lists, the colour tool), keeps its tools in step with the format at the
// caret (ShowTextFormat), turns each tool action into a TextFormat attribute and a code that
// the page applies to the current editor (ApplyTextFormat, modTer_KW), and builds once at
// start-up the list of installed fonts.
//
// Departures from the routines as first written, each a mend of a fault:
// - At load the colour tool that is checked is the one of the stored colour (none when no tool
//   has it), not Black whatever the colour.
// - A click on Color applies the current colour and keeps its name (it used to become "Color",
//   so that no colour tool was checked afterwards).
// - A size or zoom picked from a list gets the bounds a typed one gets (size at least 4, zoom
//   20 to 200).
// - An empty font name applies nothing (it used to select the list's first font).
// - A disabled Zoom box shows "100%", the zoom the editors of a page without zoom keep (it used
//   to stay empty).
// - The vertical alignment shown is kept per editor: GetToolbarVertAlign tells the one of the
//   editor asked for (the finish page reads the label editor's, index 1).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "design/modTer_KW.h"
#include "platform/forms/controls.h"
#include "platform/toolbar/toolbar.h"

namespace kelto {

struct FontListEntry {
    std::string Name;
    std::int32_t Charset = 0;
};

extern std::vector<FontListEntry> gFontList;
extern std::int32_t gFontCount;
extern std::int32_t gCurrentColor;
extern std::string gCurrentColorName;
extern std::string gZoomFitText;
extern std::int32_t gZoomComboWidth;
extern std::int16_t gCurrentZoom;
extern bool gZoomDisabled;

// Set-up.
void PrepareZoomFitText(forms::Form& form);
void SetUpToolbar(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                  forms::PictureBox& strip, forms::PictureBox& blackPicture, bool zoomDisabled);
void BuildToolbar(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                  bool zoomDisabled);
void DrawToolIcons(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon);
void SetToolTips(bar::ActiveBar& toolbar);
void FillFontList(bar::ActiveBar& toolbar);
void FillSizeList(bar::ActiveBar& toolbar);
void FillZoomList(bar::ActiveBar& toolbar, bool zoomDisabled);
void InitColorTool(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                   forms::PictureBox& strip, forms::PictureBox& blackPicture);

// Actions: each gives the TextFormat attribute and the code (-1 when nothing is to be applied).
void ToolClicked(bar::ActiveBar& toolbar, bar::Tool& tool, TextFormat& format, int& code,
                 forms::PictureBox& buffer, forms::PictureBox& icon, forms::PictureBox& strip);
void ComboChanged(bar::Tool& tool, TextFormat& format, int& code);
void ComboKeyDown(bar::ActiveBar& toolbar, bar::Band& band, bar::Tool& tool, int& keyCode, int shift,
                  forms::Control* backTarget, forms::Control* forwardTarget, bool& apply, TextFormat& format,
                  int& code);
void ComboTyping(bar::Tool& tool);
void TypedFontName(bar::Tool& tool, TextFormat& format, int& code);
void TypedFontSize(bar::Tool& tool, TextFormat& format, int& code);
void TypedZoom(bar::Tool& tool, TextFormat& format, int& code);
int ClampZoom(int value);

// Showing the caret's format.
void ShowTextFormat(bar::ActiveBar& toolbar, const TextFormat& format);
void SetToolChecked(bar::ActiveBar& toolbar, const std::string& name, int value);
void SetHorzAlignTools(bar::ActiveBar& toolbar, int align);
void SetVertAlignTools(bar::ActiveBar& toolbar, int value);
// The vertical alignment last shown for an editor (-1 centred, 0 top).
void GetToolbarVertAlign(int& value, int editorIndex = 1);

// Colour.
void SetToolbarColor(bar::ActiveBar& toolbar, forms::PictureBox& buffer, forms::PictureBox& icon,
                     forms::PictureBox& strip, std::int32_t colour);
void ClearColorChecks(bar::ActiveBar& toolbar);
std::int32_t ColourByName(const std::string& name);

// Installed fonts.
void LoadFontList(forms::Form& form);
int FontEnumProc(const std::string& face, int charset, int fontType);

void ResetActBarState();

}  // namespace kelto
