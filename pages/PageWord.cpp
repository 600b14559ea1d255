#include "pages/PageWord.h"

#include "engine/word/Dispatch.h"
#include "engine/word/Word8.h"
#include "platform/word/word.h"

namespace kelto {

namespace {

std::string ActiveDocName() {
    try {
        if (gWordApp && gWordApp->Documents().Count() > 0) return gWordApp->ActiveDocument().Name();
    } catch (const word::AutomationError&) {
    }
    return "";
}

bool IsDocumentOpen(const std::string& name) {
    try {
        if (!gWordApp || name.empty()) return false;
        gWordApp->Documents().Item(name);
        return true;
    } catch (const word::AutomationError&) {
        return false;
    }
}

PageWordLink Defaults() {
    PageWordLink link;
    link.dispTargetIndex = dispTargetIndex;
    link.dispLabelMakeRTF = dispLabelMakeRTF;
    link.dispPrintPreview = dispPrintPreview;
    link.dispCloseNoSave = dispCloseNoSave;
    link.dispActiveDocName = ActiveDocName;
    link.dispIsDocumentOpen = IsDocumentOpen;
    return link;
}

PageWordLink gPageWord = Defaults();

}  // namespace

PageWordLink& PageWord() { return gPageWord; }

void ResetPageWordState() { gPageWord = Defaults(); }

}  // namespace kelto
