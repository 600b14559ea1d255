// The calls into the word processor that the pages make (the welcome page's word target, the
// finish page's build, preview and close, the one-label page's return address). This table is where tests put
// stand-ins of their own; every entry starts out as the dispatch layer's routine of the same name
// (engine/word/Dispatch.h), and ResetPageWordState puts them back.
#pragma once
#include <functional>
#include <string>

#include "engine/Products.h"

namespace forms {
class Form;
}

namespace kelto {

struct PageWordLink {
    std::function<int()> dispTargetIndex;
    // The label document built from the layout and the six strings and put into a new document
    // of the word processor; True when it stands there.
    std::function<bool(const LabelLayout& record, std::string& sFromRTF, std::string& sToRTF,
                       std::string& sFromVertCtr, std::string& sToVertCtr, std::string& sDataFile,
                       std::string& sQuery)>
        dispLabelMakeRTF;
    // The active document in print preview, the page off screen until the user leaves it.
    std::function<void(forms::Form& page)> dispPrintPreview;
    // The active document closed without saving.
    std::function<void()> dispCloseNoSave;
    // The name of the active document ("" when none), and whether a document of that name is
    // open: the finish page tells its preview document from the user's own by them.
    std::function<std::string()> dispActiveDocName;
    std::function<bool(const std::string& name)> dispIsDocumentOpen;
    // The user's own address as the word processor keeps it (the one-label page's return
    // address); "" on a failure.
    std::function<std::string()> dispGetReturnAddress;
};

PageWordLink& PageWord();

void ResetPageWordState();

}  // namespace kelto
