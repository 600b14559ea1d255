// The label-design pages as the program's default instances, and their place in the page
// protocol: InstallDesignPages puts them into the table of page forms (pages/PageProtocol.h),
// after the pages of the pages folder are installed; with them the field pages (FieldPages.h).
#pragma once

namespace kelto {

class frm10;
class frm12;

frm10& ManyLabelsPage();
frm12& ManyEntriesPage();
// The many-labels page lets its object go when it unloads: every visit starts afresh.
void ReleaseManyLabelsPage();

void InstallDesignPages();

// Every page of this folder back to its start.
void ResetDesignPagesState();

}  // namespace kelto
