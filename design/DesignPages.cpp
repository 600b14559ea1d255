#include "design/DesignPages.h"

#include "design/frm06.h"
#include "pages/PageProtocol.h"

namespace kelto {

void InstallDesignPages() {
    SetPageForm(PageId::frm06, []() -> forms::Form& { return OneLabelPage(); });
}

void ResetDesignPagesState() { ReleaseOneLabelPage(); }

}  // namespace kelto
