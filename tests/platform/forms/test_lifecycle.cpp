// Forms: load, show, activation, unload with its questions, modal shows, the design that each
// load starts from, and destruction that waits for the running handler.
#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/system/windows.h"
#include "tests/platform/forms/forms_test_support.h"
#include "tests/support/run_error.h"

using testsupport::TestDialog;
using Strings = std::vector<std::string>;

namespace {

class Lifecycle : public testsupport::FormsTest {};

TEST_F(Lifecycle, ShowLoadsActivatesAndGivesTheFormAWindow) {
    TestDialog dlg;
    EXPECT_FALSE(dlg.Loaded());
    dlg.Show();
    EXPECT_EQ(dlg.log, (Strings{"Form_Load", "Form_Paint", "Form_Activate", "txtName_GotFocus"}));
    ASSERT_NE(dlg.hWnd(), 0u);
    EXPECT_EQ(sys::GetClassName(dlg.hWnd()), forms::kFormWindowClass);
    EXPECT_EQ(sys::GetWindowText(dlg.hWnd()), "Test dialog");
    EXPECT_EQ(sys::GetForegroundWindow(), dlg.hWnd());
    EXPECT_EQ(forms::ActiveForm(), &dlg);
    EXPECT_EQ(forms::FindForm("FRMTEST"), &dlg);
    // Windowed controls have child windows of the form; labels have none.
    EXPECT_TRUE(sys::IsChild(dlg.hWnd(), dlg.cmdOK.hWnd()));
    EXPECT_TRUE(sys::IsChild(dlg.fra.hWnd(), dlg.opt(1).hWnd()));
    EXPECT_EQ(dlg.lbl(0).hWnd(), 0u);
    dlg.SetCaption("Renamed");
    EXPECT_EQ(sys::GetWindowText(dlg.hWnd()), "Renamed");
}

TEST_F(Lifecycle, ControlsCountAsHiddenWhileTheirFormLoads) {
    TestDialog dlg;
    bool visibleDuringLoad = true;
    dlg.onLoad = [&] { visibleDuringLoad = dlg.cmdOK.Visible(); };
    dlg.Show();
    EXPECT_FALSE(visibleDuringLoad);
    EXPECT_TRUE(dlg.cmdOK.Visible());
    dlg.fra.SetVisible(false);
    EXPECT_FALSE(dlg.opt(0).Visible());
    EXPECT_TRUE(dlg.opt(0).OwnVisible());
}

TEST_F(Lifecycle, ActivationFollowsTheFormsOfThisProgramOnly) {
    TestDialog a("frmA"), b("frmB");
    a.Show();
    b.Show();
    EXPECT_EQ(a.Logged("Form_"), (Strings{"Form_Load", "Form_Paint", "Form_Activate", "Form_Deactivate"}));
    EXPECT_EQ(a.Logged("txtName_LostFocus").size(), 1u);
    // Another program's window comes to the front and goes: no activation events.
    sys::WindowSpec word;
    word.className = "OtherProgramFrame";
    word.threadId = sys::NewThreadId();
    const sys::HWND other = sys::CreateWindow(word);
    b.ClearLog();
    sys::SetForegroundWindow(other);
    forms::SyncActivation();
    sys::SetForegroundWindow(b.hWnd());
    forms::SyncActivation();
    EXPECT_TRUE(b.Logged("Form_").empty());
    // Bringing the first form back activates it again and restores its focus.
    a.ClearLog();
    a.Show();
    EXPECT_EQ(a.log, (Strings{"Form_Activate", "txtName_GotFocus"}));
    EXPECT_EQ(b.Logged("Form_Deactivate").size(), 1u);
}

TEST_F(Lifecycle, UnloadAsksBothHandlersAndEitherMayCancel) {
    TestDialog dlg;
    dlg.Show();
    const sys::HWND hwnd = dlg.hWnd();
    dlg.ClearLog();
    dlg.queryUnloadCancel = 1;
    EXPECT_FALSE(dlg.Unload());
    EXPECT_TRUE(dlg.Loaded());
    dlg.queryUnloadCancel = 0;
    dlg.unloadCancel = 1;
    EXPECT_FALSE(dlg.Unload());
    EXPECT_TRUE(dlg.Loaded());
    EXPECT_EQ(dlg.log, (Strings{"Form_QueryUnload 1", "Form_QueryUnload 1", "Form_Unload"}));
    dlg.unloadCancel = 0;
    dlg.ClearLog();
    forms::UserClose(dlg);
    EXPECT_EQ(dlg.log, (Strings{"Form_QueryUnload 0", "Form_Unload"}));
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_FALSE(sys::IsWindow(hwnd));
    EXPECT_EQ(forms::ActiveForm(), nullptr);
    EXPECT_TRUE(forms::Forms().empty());
}

TEST_F(Lifecycle, AFormThatUnloadsItselfWhileLoadingMakesTheShowFail) {
    TestDialog dlg;
    dlg.onLoad = [&] { dlg.Unload(); };
    EXPECT_EQ(testsupport::ErrorOf([&] { dlg.Show(); }), 364) << "the show did not fail";
    EXPECT_FALSE(dlg.Loaded());
    EXPECT_EQ(dlg.log, (Strings{"Form_Load", "Form_QueryUnload 1", "Form_Unload"}));
    EXPECT_TRUE(forms::Forms().empty());
    EXPECT_EQ(sys::GetForegroundWindow(), 0u);
}

TEST_F(Lifecycle, EveryLoadStartsFromTheDesign) {
    TestDialog dlg;
    dlg.Show();
    dlg.txtName.SetText("typed");
    dlg.lst.AddItem("one");
    dlg.chk.SetValue(1);
    dlg.cmdOK.SetEnabled(false);
    dlg.lbl.Load(1);
    dlg.lbl(1).SetCaption("runtime");
    dlg.pic.Line(0, 0, 100, 100);
    EXPECT_EQ(dlg.lbl(1).Caption(), "runtime");
    ASSERT_TRUE(dlg.Unload());
    EXPECT_FALSE(dlg.lbl.Exists(1));
    dlg.Show();
    EXPECT_EQ(dlg.txtName.Text(), "");
    EXPECT_EQ(dlg.lst.ListCount(), 0);
    EXPECT_EQ(dlg.chk.Value(), 0);
    EXPECT_TRUE(dlg.cmdOK.Enabled());
    EXPECT_EQ(dlg.lbl(0).Caption(), "Name:");
    EXPECT_TRUE(dlg.pic.DisplayList().empty());
    // The handlers stay.
    dlg.ClearLog();
    forms::UserClick(dlg.cmdOK);
    EXPECT_EQ(dlg.Logged("cmdOK"), (Strings{"cmdOK_Click"}));
}

// A form released by its own handler is destroyed only once that handler has returned.
class ReleasedForm : public TestDialog {
public:
    explicit ReleasedForm(bool* destroyed) : TestDialog("frmReleased"), destroyed_(destroyed) {}
    ~ReleasedForm() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

TEST_F(Lifecycle, DestructionWaitsForTheHandlerThatUnloadedTheForm) {
    bool destroyed = false;
    auto* instance = new forms::FormInstance<TestDialog>();
    struct Holder {
        std::unique_ptr<ReleasedForm> form;
    };
    // FormInstance makes its form itself; release a form made here through DeferDelete.
    auto form = std::make_unique<ReleasedForm>(&destroyed);
    ReleasedForm* raw = form.get();
    raw->Show();
    raw->lbl.Load(1);
    bool aliveInHandler = false;
    std::string captionInHandler;
    raw->onOK = [&] {
        raw->lbl(1).SetCaption("still here");
        forms::Control& element = raw->lbl(1);
        raw->Unload();
        forms::DeferDelete(std::unique_ptr<forms::Form>(form.release()));
        aliveInHandler = !destroyed;
        captionInHandler = static_cast<forms::Label&>(element).Caption();
    };
    forms::UserClick(raw->cmdOK);
    EXPECT_TRUE(aliveInHandler);
    EXPECT_EQ(captionInHandler, "still here");
    EXPECT_TRUE(destroyed);
    // The default-instance holder makes the form on first use and releases it the same way.
    EXPECT_FALSE(instance->Exists());
    (*instance)->Show();
    EXPECT_TRUE(instance->Exists());
    instance->Release();
    EXPECT_FALSE(instance->Exists());
    EXPECT_TRUE(forms::Forms().empty());
    delete instance;
}

// A page that releases its own default instance when it unloads, as the pages that start
// every visit afresh do.
class SelfReleasing : public TestDialog {
public:
    SelfReleasing() : TestDialog("frmSelf") {}
    void Form_Unload(int& Cancel) override;
};
forms::FormInstance<SelfReleasing> gSelf;
void SelfReleasing::Form_Unload(int& Cancel) { gSelf.Release(); }

TEST_F(Lifecycle, AFormReleasedByItsOwnUnloadOutsideAnyHandlerGoesAfterUnloadReturns) {
    // Unloaded (and so released) from code that no event runs: Unload and Load must not touch
    // the form after its release has taken effect (a sanitizer build shows any such access).
    gSelf->Show();
    EXPECT_TRUE(gSelf->Unload());
    EXPECT_FALSE(gSelf.Exists());
    gSelf->onLoad = [] { gSelf->Unload(); };
    EXPECT_THROW(gSelf->Show(), rt::RtError);
    EXPECT_FALSE(gSelf.Exists());
    EXPECT_TRUE(forms::Forms().empty());
}

TEST_F(Lifecycle, ModalShowRunsTheOperatorsStepsUntilTheFormIsGone) {
    TestDialog page("frmPage"), dlg("frmDlg");
    page.Show();
    dlg.onOK = [&] { dlg.Hide(); };
    bool pageDisabledMeanwhile = false;
    dlg.txtName.Change = [&] { pageDisabledMeanwhile = !page.Enabled(); };
    ASSERT_TRUE(op::QueueScript("type frmDlg.txtName \"abc\"\nclick frmDlg.cmdOK\n"));
    page.onOK = [&] { dlg.Show(forms::vbModal); };
    // Bringing the page to the front while the dialog is up leaves the dialog active.
    bool dialogStayedActive = false;
    dlg.txtName.GotFocus = [&] {
        sys::SetForegroundWindow(page.hWnd());
        forms::SyncActivation();
        dialogStayedActive = forms::ActiveForm() == &dlg && sys::GetForegroundWindow() == dlg.hWnd();
    };
    forms::UserClick(page.cmdOK);
    EXPECT_TRUE(dialogStayedActive);
    EXPECT_TRUE(pageDisabledMeanwhile);
    EXPECT_EQ(dlg.txtName.Text(), "abc");
    EXPECT_FALSE(dlg.Visible());
    EXPECT_TRUE(dlg.Loaded());
    EXPECT_TRUE(page.Enabled());
    EXPECT_EQ(forms::ActiveForm(), &page);
    EXPECT_EQ(forms::ModalForm(), nullptr);
}

// The form a modal dialog returns to is activated once its window is enabled again, so that the
// focus its activation gives stands: the person goes on typing there. Also when the dialog is
// only hidden.
TEST_F(Lifecycle, TheFormAModalDialogReturnsToTakesTheFocusItsActivationGives) {
    struct FocusingPage : TestDialog {
        using TestDialog::TestDialog;
        void Form_Activate() override {
            TestDialog::Form_Activate();
            if (Enabled()) txtName.SetFocus();
        }
    };
    for (bool unload : {true, false}) {
        SCOPED_TRACE(unload ? "unloaded" : "hidden");
        FocusingPage page("frmPage");
        TestDialog dlg("frmDlg");
        page.Show();
        dlg.onOK = [&] { unload ? (void)dlg.Unload() : dlg.Hide(); };
        page.onOK = [&] { dlg.Show(forms::vbModal); };
        ASSERT_TRUE(op::QueueScript("click frmDlg.cmdOK\n"));
        forms::UserClick(page.cmdOK);
        EXPECT_EQ(forms::ActiveForm(), &page);
        EXPECT_EQ(forms::ActiveControl(), &page.txtName);
        forms::ResetFormsState();
    }
}

TEST_F(Lifecycle, AModalFormWithNothingQueuedIsAnUnexpectedQuestion) {
    TestDialog dlg("frmFind");
    try {
        dlg.Show(forms::vbModal);
        FAIL() << "the modal show returned";
    } catch (const op::UnexpectedQuestion& e) {
        EXPECT_NE(std::string(e.what()).find("frmFind waits for input"), std::string::npos) << e.what();
    }
    EXPECT_EQ(forms::ModalForm(), nullptr);
    // A harness that answers closes the dialog as with its close box.
    forms::ResetFormsState();
    op::SetUnexpectedHandler([](const op::Shown&) {
        op::Answer a;
        a.result = 2;
        return a;
    });
    TestDialog again("frmFind");
    again.Show(forms::vbModal);
    EXPECT_FALSE(again.Loaded());
    EXPECT_EQ(again.Logged("Form_QueryUnload"), (Strings{"Form_QueryUnload 0"}));
}

TEST_F(Lifecycle, NoModelessShowWhileAModalFormIsUp) {
    TestDialog page("frmPage"), dlg("frmDlg"), other("frmOther");
    page.Show();
    int error = 0;
    dlg.onLoad = [&] {};
    dlg.onOK = [&] {
        error = testsupport::ErrorOf([&] { other.Show(); });
        dlg.Unload();
    };
    ASSERT_TRUE(op::QueueScript("click frmDlg.cmdOK\n"));
    dlg.Show(forms::vbModal);
    EXPECT_EQ(error, 401);
    EXPECT_FALSE(other.Visible());
    EXPECT_THROW(page.Show(forms::vbModal), rt::RtError);  // already shown: 400
}

TEST_F(Lifecycle, MessageBoxesInsideAModalDialogAreAnsweredInScriptOrder) {
    TestDialog dlg("frmDlg");
    int answer = 0;
    dlg.onOK = [&] {
        answer = forms::MsgBox("Save the list?", forms::vbYesNo | forms::vbQuestion, "Lists");
        dlg.Unload();
    };
    ASSERT_TRUE(op::QueueScript("click frmDlg.cmdOK\nanswer No \"Save\"\n"));
    dlg.Show(forms::vbModal);
    EXPECT_EQ(answer, forms::vbNo);
    ASSERT_NE(op::LastShown(), nullptr);
    EXPECT_EQ(op::LastShown()->title, "Lists");
    EXPECT_EQ(op::LastShown()->icon, forms::vbQuestion);
}

}  // namespace
