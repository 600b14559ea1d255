// The pages that turn address data into a label layout (field layout frm05, sample label frm09,
// POSTNET fields frm15) and the sets-per-sheet page frm13, as the program's default instances,
// and their place in the page protocol: InstallFieldPages puts them into the table of page
// forms (pages/PageProtocol.h), after the pages of the pages folder are installed.
//
// The loaded address list's own field layouts come from the address-list module (AB_HasFieldFormat,
// AB_GetFieldFormat): whether the list carries them (the flow of frm05's Back) and its template
// (frm09's default layout). Tests may put others in their place with SetListFieldFormat.
#pragma once
#include <functional>
#include <string>

#include "platform/forms/controls.h"

namespace kelto {

class frm05;
class frm09;
class frm15;
class frm13;

frm05& FieldLayoutPage();
frm09& SampleLabelPage();
frm15& PostnetFieldsPage();
frm13& SetsPerSheetPage();

void InstallFieldPages();

// The POSTNET box of the field layout and sample label pages. SetUpPostnetBox: when the
// product offers the bar code, the box is shown, ticked when "Use Postnet" holds a number other
// than 0; CaptionPostnetBox gives it text 1406. Without the product's flag or the text, the box
// is hidden and unticked and "Use Postnet" becomes "0".
void SetUpPostnetBox(forms::CheckBox& box);
void CaptionPostnetBox(forms::CheckBox& box);

// The list's field layouts: carries them, and the template of the current data format.
void SetListFieldFormat(std::function<bool()> has, std::function<std::string()> get);
bool ListHasFieldFormat();
std::string ListFieldFormat();

void ResetFieldPagesState();

}  // namespace kelto
