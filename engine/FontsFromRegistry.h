// Fonts by role from the settings, and the small services every page uses while it loads:
// centring, fitting a button to its caption, the side picture, list-box tab stops and the
// lists of merge fields.
#pragma once
#include <string>

#include "platform/forms/forms.h"

namespace kelto {

// Gives obj the font stored for role under SettingsKey & "Fonts\" & role (face in the default
// value, "Size" in points, "Style" holding "Bold" and/or "Italic"). A role without a stored face
// leaves the font as it is. The last role read is cached (RegistryFontCache).
void SetFontFromRegistry(forms::Font& font, const std::string& role);
void SetFontFromRegistry(forms::Control& obj, const std::string& role);
void SetFontFromRegistry(forms::Form& obj, const std::string& role);
// The face stored for role, or role itself when none is stored (callers may pass a face).
std::string GetFontNameFromRegistry(const std::string& role);
// The stored "Size" as a number, 0 when none.
float GetFontSizeFromRegistry(const std::string& role);

// Centres the form on the screen.
void CenterForm(forms::Form& form);
// Width := the form's text width of the caption, rounded, + 360 twips; the button keeps its
// centre (rounded to a whole twip).
void FitButtonToCaption(forms::CommandButton& button, forms::Form& form);
// The page's image control "img" shows picture's picture, picture's height + 300 twips above
// the page's bottom edge, behind every other control.
void SetPageImage(forms::Image& picture, forms::Form& page);
// Tab stops at pos (and pos2) average character widths, in the list box's quarter units.
void SetListTab(forms::ListBox& list, int pos);
void SetListTabs(forms::ListBox& list, int pos1, int pos2);
// The list gets the names (or the first record's values) of the merge fields gFields.
void FillFieldNameList(forms::ListControl& list);
void FillFieldValueList(forms::ListControl& list);

void ResetFontsFromRegistryState();

}  // namespace kelto
