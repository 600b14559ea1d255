#include "data/pages/DataPages.h"

#include "data/pages/AddressBook.h"
#include "data/pages/frm04.h"
#include "data/pages/frm08.h"
#include "data/pages/frmUseAB.h"
#include "pages/PageProtocol.h"

namespace kelto {

void InstallAddressDataPages() {
    SetPageForm(PageId::frm04, []() -> forms::Form& { return DataSourcePage(); });
    SetPageForm(PageId::frm08, []() -> forms::Form& { return NewListPage(); });
}

void ResetAddressDataPagesState() {
    ReleaseDataSourcePage();
    ReleaseNewListPage();
    gfrmUseAB.Release();
    ResetAddressBookState();
}

}  // namespace kelto
