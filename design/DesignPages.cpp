/*
 * Keeps one frm10 and one frm12, hands them to the page table with SetPageForm and installs the
 * field pages with them. ResetDesignPagesState releases both, resets the field pages and empties
 * gLabelCells and gEditorCount.
 */
#include "design/DesignPages.h"

#include "design/FieldPages.h"
#include "design/frm10.h"
#include "design/frm12.h"
#include "pages/PageProtocol.h"

namespace kelto {

namespace {

forms::FormInstance<frm10> gManyLabels;
forms::FormInstance<frm12> gManyEntries;

}  // namespace

frm10& ManyLabelsPage() { return gManyLabels.Get(); }
frm12& ManyEntriesPage() { return gManyEntries.Get(); }
void ReleaseManyLabelsPage() { gManyLabels.Release(); }

void InstallDesignPages() {
    SetPageForm(PageId::frm10, []() -> forms::Form& { return ManyLabelsPage(); });
    SetPageForm(PageId::frm12, []() -> forms::Form& { return ManyEntriesPage(); });
    InstallFieldPages();
}

void ResetDesignPagesState() {
    gManyLabels.Release();
    gManyEntries.Release();
    ResetFieldPagesState();
    gLabelCells.clear();
    gEditorCount = 0;
}

}  // namespace kelto
