/*
 * Keeps one instance each of frm05, frm09, frm15 and frm13, registers them in the page table, and
 * manages the POSTNET check box those pages share. ListHasFieldFormat and ListFieldFormat call
 * replaceable functions that default to the address-list module. ResetFieldPagesState releases the
 * pages, clears gSetsOption and puts the defaults back.
 */
#include "design/FieldPages.h"

#include "data/pages/AddressBook.h"
#include "design/frm05.h"
#include "design/frm09.h"
#include "design/frm13.h"
#include "design/frm15.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/conv.h"

namespace kelto {

namespace {

forms::FormInstance<frm05> gFieldLayout;
forms::FormInstance<frm09> gSampleLabel;
forms::FormInstance<frm15> gPostnetFields;
forms::FormInstance<frm13> gSetsPerSheet;

// Defaults, which ResetFieldPagesState restores.
std::function<bool()> gHasFieldFormat = AB_HasFieldFormat;
std::function<std::string()> gGetFieldFormat = AB_GetFieldFormat;

// Hiding also writes "0", so a later SetUpPostnetBox leaves the box unticked.
void HidePostnetBox(forms::CheckBox& box) {
    box.SetVisible(false);
    box.SetValue(0);
    WriteProgramSetting("Use Postnet", "0");
}

}  // namespace

void SetUpPostnetBox(forms::CheckBox& box) {
    if (gLayout.Flags & kFlagPostnet) {
        // The setting is read as a number: "2" ticks the box and "0" leaves it clear.
        box.SetValue(rt::RoundEven(rt::Val(ReadProgramSetting("Use Postnet"))) != 0 ? 1 : 0);
        box.SetVisible(true);
    } else {
        HidePostnetBox(box);
    }
}

void CaptionPostnetBox(forms::CheckBox& box) {
    // Quiet mode lets a missing text be detected through GetResStringFailed rather than reported;
    // it is switched off again on both paths.
    SetResStringQuiet(true);
    const std::string text = GetResString(1406);
    if (GetResStringFailed()) {
        HidePostnetBox(box);
    } else {
        box.SetCaption(text);
    }
    SetResStringQuiet(false);
}

frm05& FieldLayoutPage() { return gFieldLayout.Get(); }
frm09& SampleLabelPage() { return gSampleLabel.Get(); }
frm15& PostnetFieldsPage() { return gPostnetFields.Get(); }
frm13& SetsPerSheetPage() { return gSetsPerSheet.Get(); }

void InstallFieldPages() {
    SetPageForm(PageId::frm05, []() -> forms::Form& { return FieldLayoutPage(); });
    SetPageForm(PageId::frm09, []() -> forms::Form& { return SampleLabelPage(); });
    SetPageForm(PageId::frm15, []() -> forms::Form& { return PostnetFieldsPage(); });
    SetPageForm(PageId::frm13, []() -> forms::Form& { return SetsPerSheetPage(); });
}

void SetListFieldFormat(std::function<bool()> has, std::function<std::string()> get) {
    gHasFieldFormat = std::move(has);
    gGetFieldFormat = std::move(get);
}

// An empty function counts as no field layout; ListFieldFormat then gives an empty string.
bool ListHasFieldFormat() { return gHasFieldFormat && gHasFieldFormat(); }

std::string ListFieldFormat() { return gGetFieldFormat ? gGetFieldFormat() : std::string(); }

void ResetFieldPagesState() {
    gFieldLayout.Release();
    gSampleLabel.Release();
    gPostnetFields.Release();
    gSetsPerSheet.Release();
    gSetsOption = 0;
    gHasFieldFormat = AB_HasFieldFormat;
    gGetFieldFormat = AB_GetFieldFormat;
}

}  // namespace kelto
