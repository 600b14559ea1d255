// The data-source page: a recent data source, any file through the Open dialog, or an address
// book that the word processor imports. View opens an address list in the record editor;
// Next reads the source's field names where the wizard can read the source itself.
//
// The saved field layout and label texts belong to the data file ("Data File", see
// DataSource.h). They are emptied when the page moves on with another source (Next, View or
// Back), never for a source that turns out unreadable: the page then stays and keeps them.
#pragma once
#include <string>

#include "data/pages/AddressDataPage.h"

namespace kelto {

class frm04 : public AddressDataPage {
public:
    frm04();

    forms::ControlArray<forms::Label> lbl{this, "lbl", 2};
    forms::ListBox List1{this, "List1"};
    forms::CommandButton cmdOpen{this, "cmdOpen"};
    forms::CommandButton cmdView{this, "cmdView"};
    forms::CommandButton cmdUseAB{this, "cmdUseAB"};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void List1_Click();
    void cmdOpen_Click();
    void cmdUseAB_Click();
    void cmdView_Click();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();

private:
    struct Selected {
        std::string letter, path, description;
    };
    Selected GetSelectedFile() const;
    // Files entry in the recent list and shows the list again, its newest item selected.
    void FileEntry(const std::string& entry);
    // Reads the field names of the chosen source; false when the page must stay.
    bool ReadSourceFields(const std::string& path, const std::string& description, bool& fieldFormat);
    void LoadStrings_F04();
};

// The page form of the data-source page.
frm04& DataSourcePage();
void ReleaseDataSourcePage();

}  // namespace kelto
