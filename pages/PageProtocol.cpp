#include "pages/PageProtocol.h"

#include <array>
#include <memory>

#include "engine/FontsFromRegistry.h"
#include "engine/Help.h"
#include "engine/SidePicture.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/wz_Kelto.h"

namespace kelto {

namespace {

// The page that stands in for a page not built: the frame, a note of its name, Back by the
// flow, Next disabled, Cancel and close as on every page.
class PendingPage : public WizardPage {
public:
    explicit PendingPage(PageId page) : WizardPage(PageName(page)), page_(page) {
        PlaceForwardAndCancel(cmdNext, cmdCancel);
        PlaceControls(*this, {{"lbl", -1, 2640, 360, 5895, 975}});
        cmdBack.Click = [this] { cmdBack_Click(); };
        cmdCancel.Click = [this] { AskCancel(); };
    }

    forms::Label lbl{this, "lbl"};
    forms::CommandButton cmdNext{this, "cmdNext"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

    void Form_Load() override {
        BeginLoad(0, cmdCancel);
        SetWizardButtonCaptions(*this);
        lbl.SetCaption(Name());
        cmdNext.SetEnabled(false);
    }
    void Form_Activate() override { Activated(); }
    void Form_Unload(int& Cancel) override { ConfirmUnload(Cancel); }

    void cmdBack_Click() {
        const PageId target = Flow_PlainBack(page_);
        if (target != PageId::Stay) LeaveTo(target);
    }

private:
    PageId page_;
};

std::array<PageFormMaker, kPageCount> gPageForms;
std::array<std::unique_ptr<PendingPage>, kPageCount> gPendingPages;

}  // namespace

void PlaceControls(forms::Form& form, const std::vector<ControlPlace>& places) {
    for (const ControlPlace& p : places) {
        if (forms::Control* c = form.FindControl(p.name, p.index)) c->Move(p.left, p.top, p.width, p.height);
    }
}

void PutPicturesInFrames(forms::ControlArray<forms::Image>& pictures,
                         forms::ControlArray<forms::Frame>& frames) {
    for (int i : pictures.Indexes()) {
        pictures[i].SetContainer(&frames[i]);
        pictures[i].Move(0, 0, kOptionPictureSize, kOptionPictureSize);
    }
}

WizardPage::WizardPage(const std::string& name) : Form(name) {
    BorderStyle = forms::vbFixedDialog;
    SetClientSize(kPageWidth, kPageHeight);
    MinButton = false;
    MaxButton = false;
    ShowInTaskbar = false;
    SetBackColor(forms::RGB(192, 192, 192));
    Font = forms::Font("Arial", 8.25f);
    SetCaption(kPageDesignCaption);
    img.Move(0, 0, 2415, 4935);
    img.SetPicture(SidePicture());  // the picture's own size
    cmdHelp.Move(kHelpButtonLeft, kWizardButtonTop, kWizardButtonWidth, kWizardButtonHeight);
    cmdBack.Move(kBackButtonLeft, kWizardButtonTop, kBackButtonWidth, kWizardButtonHeight);
    cmdHelp.Click = [this] { ShowHelpTopic(HelpContextID); };
}

void WizardPage::PlaceForwardAndCancel(forms::CommandButton& forward, forms::CommandButton& cancel) {
    forward.Move(kNextButtonLeft, kWizardButtonTop, kWizardButtonWidth, kWizardButtonHeight);
    cancel.Move(kCancelButtonLeft, kWizardButtonTop, kWizardButtonWidth, kWizardButtonHeight);
}

void WizardPage::BeginLoad(int helpTopic, forms::CommandButton& cancel) {
    forms::SetMousePointer(forms::vbHourglass);
    CenterForm(*this);
    HelpContextID = helpTopic;
    cancel.SetCancel(true);
}

void WizardPage::ShowSideImage() { SetPageImage(StartForm().imgBackground, *this); }

void WizardPage::Activated() {
    gActivePageHwnd = hWnd();
    forms::SetMousePointer(forms::vbDefault);
}

void WizardPage::LeaveTo(PageId target) {
    forms::SetMousePointer(forms::vbHourglass);
    ShowPage(target);
    gPageChange = true;
    Unload();
}

void WizardPage::AskCancel() {
    if (ConfirmCancel() != forms::vbNo) ShutDownWizard();
}

void WizardPage::ConfirmUnload(int& Cancel) {
    CloseHelp();
    ConfirmUnloadPage(Cancel);
}

void SetPageForm(PageId page, PageFormMaker maker) {
    gPageForms.at(static_cast<std::size_t>(page)) = std::move(maker);
}

forms::Form& PageForm(PageId page) {
    const auto i = static_cast<std::size_t>(page);
    if (gPageForms.at(i)) return gPageForms[i]();
    if (!gPendingPages[i]) gPendingPages[i] = std::make_unique<PendingPage>(page);
    return *gPendingPages[i];
}

void ShowPage(PageId page) {
    forms::Form& form = PageForm(page);
    if (page == PageId::frm02) ShowFormOnscreen(form);
    form.Show(forms::vbModeless);
}

void ResetPageProtocolState() {
    gPageForms = {};
    for (auto& p : gPendingPages) {
        if (p) forms::DeferDelete(std::unique_ptr<forms::Form>(p.release()));
    }
}

}  // namespace kelto
