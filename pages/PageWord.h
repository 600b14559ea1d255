// The calls into the word processor that the pages make (the welcome page's word target, the
// finish page's build, preview and close). They belong to the dispatch layer (disp...); this
// table is where that layer plugs in, and where tests put stand-ins of their own. Every entry
// starts out as the default below; ResetPageWordState puts the defaults back.
//
// Defaults while no dispatch layer is linked in: dispTargetIndex maps the engine's
// dispGetTarget ("MSWord6" to "MSWord9" give 12 to 15, anything else 0); dispLabelMakeRTF
// builds nothing and returns False; dispPrintPreview and dispCloseNoSave do nothing;
// dispActiveDocName is "" and dispIsDocumentOpen False.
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
};

PageWordLink& PageWord();

void ResetPageWordState();

}  // namespace kelto
