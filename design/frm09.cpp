/*
 * Builds the sample label page: a proposed merge-field layout, shown filled in with the data
 * source's values, and a yes/no answer kept in gSampleAnswer. ShowSampleRecord fills the two
 * hidden lists, takes the layout from "Merge Fields" or, when that is empty, makes one from the
 * list's template and stores it. It then replaces the fields with their values and turns the
 * result into lblRecord's caption. The POSTNET box writes "Use Postnet" as soon as it is clicked,
 * and its state decides where Next leads.
 */
#include "design/frm09.h"

#include "design/FieldPages.h"
#include "engine/Fields.h"
#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/PageState.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/wz_Kelto.h"
#include "platform/runtime/conv.h"

namespace kelto {

namespace {

const std::vector<ControlPlace> kPlaces = {
    {"lbl", 0, 2640, 120, 5895, 735},         {"Frame1", -1, 2640, 960, 5895, 3015},
    {"lblRecord", -1, 240, 240, 5415, 1815},  {"lbl", 2, 240, 2160, 5415, 375},
    {"chkBarCode", -1, 240, 2580, 5415, 315}, {"opt", 0, 2880, 4140, 2655, 315},
    {"opt", 1, 2880, 4500, 2655, 315},
};

}  // namespace

// Example: template "0 1\r\n5" with two names gives the field of entry 0, a space, the field of
// entry 1 and a line break; the 5 adds nothing. Each digit is one entry, so "12" means entries 1
// and 2, not entry 12.
std::string MergeFieldsFromTemplate(const std::string& tmpl, const forms::ListControl& names) {
    std::string layout;
    for (char ch : tmpl) {
        if (ch >= '0' && ch <= '9') {
            const int d = ch - '0';
            if (d < names.ListCount()) layout += gFieldOpen + names.List(d) + gFieldClose;
        } else {
            layout += ch;
        }
    }
    return layout;
}

std::string GetFieldDataFromName(const std::string& sRTF) {
    std::string result = sRTF;
    // Runs up to gFieldCount but never past the end of gFields, whichever is smaller.
    for (int i = 1; i <= gFieldCount && i <= static_cast<int>(gFields.size()); ++i) {
        const FieldPair& f = gFields[static_cast<std::size_t>(i - 1)];
        result = ReplaceAll(result, gFieldOpen + f.Name + gFieldClose, f.Value);
    }
    return result;
}

std::string SampleCaption(const std::string& filled) {
    // An empty value leaves an empty line, for example "Ann\r\n\r\nRome"; this pass turns it into
    // "Ann\r\nRome".
    std::string sample = ReplaceAll(filled, "\r\n\r\n", "\r\n");
    sample = ReplaceAll(sample, "\r\r", "\r");
    // A first line whose value is empty leaves a leading break, and the sample would start one
    // line low.
    if (sample.compare(0, 2, "\r\n") == 0) sample.erase(0, 2);
    if (sample.compare(0, 1, "\n") == 0) sample.erase(0, 1);
    // A label caption takes a single "&" as an access-key marker; doubling it shows the character.
    return ReplaceAll(sample, "&", "&&");
}

frm09::frm09() : WizardPage("frm09") {
    PlaceForwardAndCancel(cmdNext, cmdCancel);
    // The question stands in the frame, under the sample.
    lbl[2].SetContainer(&Frame1);
    PlaceControls(*this, kPlaces);
    lbl[1].SetVisible(false);
    lblRecord.BorderStyle = 1;
    lblRecord.SetBackColor(forms::vbWhite);  // the sample shows as a white label
    // The two lists only carry the field names and values for ShowSampleRecord; they are never
    // shown.
    lstFldName.SetVisible(false);
    lstFldData.SetVisible(false);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdBack.Click = [this] { cmdBack_Click(); };
    cmdCancel.Click = [this] { AskCancel(); };
    opt.Click = [this](int i) { opt_Click(i); };
    chkBarCode.Click = [this] { chkBarCode_Click(); };
}

void frm09::Form_Load() {
    BeginLoad(1090, cmdCancel);
    cmdNext.SetDefault(true);
    // 1 stands for the first option and 2 for the second, as opt_Click stores them; a first
    // showing proposes yes.
    if (gSampleAnswer == 0) gSampleAnswer = 1;
    opt[gSampleAnswer == 2 ? 1 : 0].SetValue(true);
    SetUpPostnetBox(chkBarCode);
    LoadStrings_F09();
    ShowSampleRecord();
}

void frm09::LoadStrings_F09() {
    SetWizardButtonCaptions(*this);
    SetCaption(GetResString(1400));
    lbl[0].SetCaption(GetResString(1401));
    lbl[2].SetCaption(GetResString(1403));
    opt[0].SetCaption(GetResString(1404));
    opt[1].SetCaption(GetResString(1405));
    CaptionPostnetBox(chkBarCode);
    SetFontFromRegistry(lbl[0], "Head");
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&lbl[2], &opt[0], &opt[1], &lblRecord, &chkBarCode})
        SetFontFromRegistry(*c, "Label");
}

std::string frm09::DefaultMergeFields() { return MergeFieldsFromTemplate(ListFieldFormat(), lstFldName); }

void frm09::ShowSampleRecord() {
    FillFieldNameList(lstFldName);
    FillFieldValueList(lstFldData);
    std::string layout = ReadProgramSetting("Merge Fields");
    // The default layout is written back here, so that the pages that follow find it.
    if (layout.empty()) {
        layout = DefaultMergeFields();
        WriteProgramSetting("Merge Fields", layout);
    }
    lblRecord.SetCaption(SampleCaption(GetFieldDataFromName(layout)));
}

void frm09::opt_Click(int Index) { gSampleAnswer = Index + 1; }

void frm09::chkBarCode_Click() { WriteProgramSetting("Use Postnet", chkBarCode.Value() != 0 ? "1" : "0"); }

void frm09::cmdNext_Click() { LeaveTo(Flow_frm09_Next(chkBarCode.Value() != 0)); }

void frm09::cmdBack_Click() { LeaveTo(Flow_frm09_Back()); }

// The page proposes its sample: the focus stands on Next, as on the other pages that ask a
// question with a proposed answer.
void frm09::Form_Activate() {
    Activated();
    if (cmdNext.Enabled()) cmdNext.SetFocus();
}

void frm09::Form_Unload(int& Cancel) { ConfirmUnload(Cancel); }

}  // namespace kelto
