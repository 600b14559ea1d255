// The page protocol every wizard page follows, and the page frame they share.
//
// Frame: a client area of 8775 x 5595 twips (the page's Width and Height are its outer size,
// fixed dialog border and caption included), no minimise or maximise button, not in the task
// bar, light grey, Arial 8.25, the side picture img at the left and the four wizard buttons in
// one row at y 5160 (cmdHelp, cmdBack, cmdNext or the finish page's cmdDone, cmdCancel). Each
// page writes the places of its own controls down once, in a table of ControlPlace that
// PlaceControls applies.
//
// Protocol: a page loads with the hourglass, centred, with its help topic, Cancel as the cancel
// button and its captions; it activates by becoming gActivePageHwnd with the default pointer; it
// leaves by showing its target, setting gPageChange and unloading itself, so that its unload
// handler (ConfirmUnloadPage) asks nothing. A close through the window's close box asks text
// 1617: No keeps the page, Yes ends the run. The product page is the exception: it is loaded
// once and only moved off and on screen.
//
// Pages are reached by PageId through a table of page forms: the pages of this folder put
// themselves in (InstallWizardPages, WizardPages.h), pages built in other folders register
// through SetPageForm. A page that nobody has registered is shown as a stand-in page of its
// name, with the frame only: its Back follows the flow, its Next stays disabled.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "pages/PageFlow.h"
#include "platform/forms/forms.h"

namespace kelto {

// ---- The frame ----
// The client area; every control of a page lies inside it.
constexpr float kPageWidth = 8775;
constexpr float kPageHeight = 5595;
constexpr float kWizardButtonTop = 5160;
constexpr float kWizardButtonWidth = 1095;
constexpr float kWizardButtonHeight = 375;
constexpr float kHelpButtonLeft = 4080;
constexpr float kBackButtonLeft = 5280;
constexpr float kNextButtonLeft = 6360;
constexpr float kCancelButtonLeft = 7560;
// Back ends where Next begins: at the buttons' width the pair would stand over each other.
constexpr float kBackButtonWidth = kNextButtonLeft - kBackButtonLeft;
constexpr const char* kPageDesignCaption = "Kelto Wizard";

// Where one control lies (index -1 for a control outside an array).
struct ControlPlace {
    const char* name;
    int index;
    float left, top, width, height;
};
// Moves each named control of the form to its place.
void PlaceControls(forms::Form& form, const std::vector<ControlPlace>& places);

// Option pictures: each image of 1440 x 1440 twips inside the frame of the same index.
constexpr float kOptionPictureSize = 1440;
void PutPicturesInFrames(forms::ControlArray<forms::Image>& pictures,
                         forms::ControlArray<forms::Frame>& frames);

// A page of the wizard: the frame, its side picture and the buttons every page has.
class WizardPage : public forms::Form {
public:
    explicit WizardPage(const std::string& name);

    forms::Image img{this, "img"};
    forms::CommandButton cmdHelp{this, "cmdHelp"};
    forms::CommandButton cmdBack{this, "cmdBack"};

protected:
    // Puts the page's forward button (cmdNext, or cmdDone) and its cmdCancel in their places;
    // the page's constructor calls it once its controls exist.
    void PlaceForwardAndCancel(forms::CommandButton& forward, forms::CommandButton& cancel);

    // Load steps every page shares: hourglass, centred, its help topic, the cancel button.
    void BeginLoad(int helpTopic, forms::CommandButton& cancel);
    // The shared side picture of the pages.
    void ShowSideImage();
    // Activation steps every page shares: the page activated last; pointer default.
    void Activated();
    // Leaves the page: hourglass, the target shown, gPageChange, the page unloaded.
    void LeaveTo(PageId target);
    // Cancel: text 1617; any answer but No ends the run.
    void AskCancel();
    // Unload: help closed, then the protocol's question for a close by the user.
    void ConfirmUnload(int& Cancel);
};

// ---- The table of page forms ----
using PageFormMaker = std::function<forms::Form&()>;
void SetPageForm(PageId page, PageFormMaker maker);
// The page's form: the registered one, else the stand-in of that name.
forms::Form& PageForm(PageId page);
// Shows the page (modeless); the product page is also moved back on screen.
void ShowPage(PageId page);

void ResetPageProtocolState();

}  // namespace kelto
