// The sample label page, shown in place of the field layout page when the chosen address list
// carries the wizard's own field layouts: it proposes a layout made from the list's template
// (kept in "Merge Fields" when that is empty), shows it filled with the first record's values,
// and asks whether it is right. Yes leads on to the formatting page (through the POSTNET fields
// page when the bar code is wanted), No to the field layout page.
//
// Departure from the routines as first written, the mend of a fault: a template digit beyond
// the last field adds nothing (it used to add an empty field, the two markers with nothing
// between them, which no source fills, so every label showed them as text).
#pragma once
#include <string>

#include "pages/PageProtocol.h"

namespace kelto {

// The layout made from a list's template: each digit d becomes the merge field of entry d of
// names (counting from 0), nothing when there is no such entry; every other character stays.
std::string MergeFieldsFromTemplate(const std::string& tmpl, const forms::ListControl& names);
// The text with every merge field of the data source (gFields, names exactly as written)
// replaced by its value; fields the source lacks stay with their markers.
std::string GetFieldDataFromName(const std::string& sRTF);
// The sample as the page shows it: empty lines a value left gone, no leading line break, "&"
// doubled for the caption.
std::string SampleCaption(const std::string& filled);

class frm09 : public WizardPage {
public:
    frm09();

    forms::Frame Frame1{this, "Frame1"};
    forms::Label lblRecord{this, "lblRecord", &Frame1};
    forms::ControlArray<forms::Label> lbl{this, "lbl", 3};  // 0 the title, 2 the question (in Frame1)
    forms::CheckBox chkBarCode{this, "chkBarCode", &Frame1};
    forms::ControlArray<forms::OptionButton> opt{this, "opt", 2};
    forms::ListBox lstFldName{this, "lstFldName"};
    forms::ListBox lstFldData{this, "lstFldData"};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    std::string DefaultMergeFields();
    void ShowSampleRecord();
    void LoadStrings_F09();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void opt_Click(int Index);
    void chkBarCode_Click();
    void cmdNext_Click();
    void cmdBack_Click();
};

}  // namespace kelto
