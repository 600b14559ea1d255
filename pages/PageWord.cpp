#include "pages/PageWord.h"

#include "engine/WordLink.h"

namespace kelto {

namespace {

PageWordLink Defaults() {
    PageWordLink link;
    link.dispTargetIndex = [] {
        const std::string target = WordCalls().dispGetTarget ? WordCalls().dispGetTarget() : "";
        if (target.size() == 7 && target.rfind("MSWord", 0) == 0 && target[6] >= '6' && target[6] <= '9')
            return 12 + (target[6] - '6');
        return 0;
    };
    link.dispLabelMakeRTF = [](const LabelLayout&, std::string&, std::string&, std::string&, std::string&,
                               std::string&, std::string&) { return false; };
    link.dispPrintPreview = [](forms::Form&) {};
    link.dispCloseNoSave = [] {};
    link.dispActiveDocName = [] { return std::string(); };
    link.dispIsDocumentOpen = [](const std::string&) { return false; };
    return link;
}

PageWordLink gPageWord = Defaults();

}  // namespace

PageWordLink& PageWord() { return gPageWord; }

void ResetPageWordState() { gPageWord = Defaults(); }

}  // namespace kelto
