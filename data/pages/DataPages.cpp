/*
 * Joins the three address-data pages to the page protocol and puts their shared state back to a
 * fresh start.
 */
#include "data/pages/DataPages.h"

#include "data/pages/AddressBook.h"
#include "data/pages/frm04.h"
#include "data/pages/frm08.h"
#include "data/pages/frm16.h"
#include "data/pages/frmFind.h"
#include "data/pages/frmUseAB.h"
#include "pages/PageProtocol.h"

namespace kelto {

void InstallAddressDataPages() {
    SetPageForm(PageId::frm04, []() -> forms::Form& { return DataSourcePage(); });
    SetPageForm(PageId::frm08, []() -> forms::Form& { return NewListPage(); });
    SetPageForm(PageId::frm16, []() -> forms::Form& { return RecordEditorPage(); });
}

// Every page and dialog instance is released, and the current record and its changed flag are
// zeroed, so a later pass through the pages starts empty.
void ResetAddressDataPagesState() {
    ReleaseDataSourcePage();
    ReleaseNewListPage();
    ReleaseRecordEditorPage();
    gfrmFind.Release();
    gCurrentRecord = 0;
    gRecordChanged = false;
    gfrmUseAB.Release();
    ResetAddressBookState();
}

}  // namespace kelto
