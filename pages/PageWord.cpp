#include "pages/PageWord.h"

#include "engine/word/Dispatch.h"

namespace kelto {

namespace {

PageWordLink Defaults() {
    PageWordLink link;
    link.dispTargetIndex = dispTargetIndex;
    link.dispLabelMakeRTF = dispLabelMakeRTF;
    link.dispPrintPreview = dispPrintPreview;
    link.dispCloseNoSave = dispCloseNoSave;
    link.dispActiveDocName = dispActiveDocName;
    link.dispIsDocumentOpen = dispIsDocumentOpen;
    link.dispGetReturnAddress = dispGetReturnAddress;
    return link;
}

PageWordLink gPageWord = Defaults();

}  // namespace

PageWordLink& PageWord() { return gPageWord; }

void ResetPageWordState() { gPageWord = Defaults(); }

}  // namespace kelto
