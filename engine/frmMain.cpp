/*
 * Holds the run's start-up results and flags and runs the start form. Its load handler reads the
 * settings, starts and connects the word processor through the WordCalls table, shows the welcome
 * page and hides itself off screen, and its timer drives WordWatchTick. Optional steps come from
 * the StartupParts hooks, and an empty hook is skipped. After the word processor may be locked,
 * ShutDownWizard ends the run and runs each step under Ignoring, so one failure cannot stop the
 * rest; the exit hook from GuardWordWindow covers any other end. ResetStartupState puts all of
 * this back to its first values.
 */
#include "engine/frmMain.h"

#include <exception>

#include "engine/Help.h"
#include "engine/Registry.h"
#include "engine/SidePicture.h"
#include "engine/UserProfile.h"
#include "engine/WordLink.h"
#include "engine/WordWatch.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/printers.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/app.h"
#include "platform/system/langlib.h"
#include "platform/system/windows.h"

namespace kelto {

std::string gAppPath;
bool gDebug = false;
std::intptr_t gResLib = 0;
std::string gLanguage;
std::string gAddressLayout;
std::string gProductFile;
bool gDualProducts = false;
std::string gTemplate;
std::string gDocFolder;
std::intptr_t gWordHwndStart = 0;
bool gFinished = false;
bool gPageChange = false;
bool gStartupDone = false;

namespace {

forms::FormInstance<frmMain> gStartForm;
StartupParts gStartupParts;
int gWordWindowHook = 0;  // the exit hook that gives the word processor its window back

// Adds a backslash only when the last character is not one, so "dir" and "dir\" both give "dir\";
// an empty path becomes "\".
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

// Runs one step of the way out; whatever it raises (but the end of the process) is ignored.
template <typename Step>
void Ignoring(Step step) {
    // Any other exception is swallowed by the catch-all below. Rethrowing ProcessEnded keeps an
    // EndProcess inside a step working.
    try {
        step();
    } catch (const rt::ProcessEnded&) {
        throw;
    } catch (...) {
    }
}

// From the moment the word processor may be locked, every end of the process, also one after
// a failure nothing trapped, gives it its window back.
void GuardWordWindow() {
    // Only one hook is registered at a time. The hook clears the id itself when it runs, so
    // ResetStartupState never removes a hook that has already run.
    if (gWordWindowHook != 0) return;
    gWordWindowHook = rt::AddExitHook([] {
        gWordWindowHook = 0;
        Ignoring(GiveWordItsWindow);
    });
}

// Closes files and ends with code 0, with no shutdown steps and no message of its own. Every
// caller in this file runs before GuardWordWindow.
[[noreturn]] void EndWithFilesClosed() {
    rt::CloseAll();
    rt::EndProcess(0);
}

}  // namespace

frmMain& StartForm() { return gStartForm.Get(); }
StartupParts& StartupHooks() { return gStartupParts; }

// Sets the designed look: a fixed-size window with no minimise or maximise button. The timer is
// built disabled, and each tick calls Timer1_Timer.
frmMain::frmMain() : Form("frmMain") {
    SetCaption(kStartFormCaption);
    MinButton = false;
    MaxButton = false;
    Width = 4560;
    Height = 1155;
    imgBackground.SetPicture(SidePicture());
    Timer1.SetInterval(kWatchIntervalMs);
    Timer1.SetEnabled(false);
    Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmMain::Form_Load() {
    if (gStartupParts.TerSetDefaultFlags) gStartupParts.TerSetDefaultFlags();
    // A second instance goes before it touches the user's data folder, which the first one uses.
    CheckPrevInstance();
    SetUpUserProfile();
    ReadStartupSettings();
    // With no printer installed, the program ends with a critical message before the word
    // processor is started.
    if (forms::Printers().empty()) {
        forms::SetMousePointer(forms::vbDefault);
        forms::MsgBox(GetResString(1613), forms::vbCritical);
        EndWithFilesClosed();
    }
    // A failed start or connect ends here with no message from this routine.
    if (!WordCalls().dispStartWord()) EndWithFilesClosed();
    if (gStartupParts.LoadFontList) gStartupParts.LoadFontList(*this);
    forms::SetMousePointer(forms::vbHourglass);
    // Start-up is marked unfinished while the pages load. It is set true only after every later
    // step has run.
    SetStartupDone(false);
    SetAppHelpFile();
    // An unknown "Target" setting makes dispSelectTarget end the process itself, so no return
    // value is checked.
    WordCalls().dispSelectTarget();
    forms::Form* welcome = gStartupParts.WelcomePage ? gStartupParts.WelcomePage() : nullptr;
    if (welcome) welcome->Show(forms::vbModeless);
    // Lets the modeless welcome page paint before the word processor's window is maximised behind
    // it.
    forms::DoEvents();
    gWordHwndStart = gWordHwnd;
    // The exit hook is set before ActivateWizard, so any later end of the process gives the window
    // back.
    GuardWordWindow();
    sys::ShowWindow(static_cast<sys::HWND>(gWordHwnd), sys::SW_SHOWMAXIMIZED);
    ActivateWizard();
    forms::SetMousePointer(forms::vbHourglass);
    WordCalls().dispPrintPreviewExit();
    // Default folder index 0, normalised to end in a backslash.
    gDocFolder = WithSlash(WordCalls().dispDefaultDirGet(0));
    SetCaption(GetResString(1600));
    // The form stays loaded but off screen. Closing it goes through Form_QueryUnload, which ends
    // the run.
    HideFormOffscreen(*this);
    if (forms::Form* product = gStartupParts.ProductPage ? gStartupParts.ProductPage() : nullptr)
        product->Load();
    WinInOrder_Put();
    if (gStartupParts.ChooseFieldDelimiters) gStartupParts.ChooseFieldDelimiters();
    // The button is only touched when a welcome page exists and has a cmdNext control.
    if (welcome) {
        if (auto* next = welcome->Find<forms::CommandButton>("cmdNext")) {
            next->SetEnabled(true);
            next->SetDefault(true);
            next->SetFocus();
        }
    }
    SetStartupDone(true);
    forms::SetMousePointer(forms::vbDefault);
}

void frmMain::ReadStartupSettings() {
    // Any setting that reads as a non-zero number turns debug mode on.
    gDebug = rt::Val(ReadProgramSetting("Debug")) != 0;
    if (gDebug) forms::MsgBox("Debug mode is turned on", forms::vbOKOnly);

    // The product code is "US" unless "Products" is set; "DUAL" instead reads the selected product
    // and writes back "US" when it is neither "US" nor "A4". For example, Products=DUAL with
    // Selected Product empty and Language empty gives code "US", library KtW32ENG.DLL and product
    // file KTUSENG.DAT. Products=A4 with Language FRA gives KTA4FRA.DAT.
    std::string code = "US";
    const std::string products = ReadRootSetting("Products");
    if (!products.empty()) code = products;
    if (products == "DUAL") {
        gDualProducts = true;
        code = ReadProgramSetting("Selected Product");
        if (code != "US" && code != "A4") {
            code = "US";
            WriteProgramSetting("Selected Product", code);
        }
    }
    gLanguage = ReadRootSetting("Language");
    if (gLanguage.empty()) gLanguage = "ENG";
    // The handle is stored as returned. ShutDownWizard frees it only when it is non-zero.
    gResLib = sys::LoadLibrary("KtW32" + gLanguage + ".DLL");
    gProductFile = "KT" + code + gLanguage + ".DAT";
    gAddressLayout = ReadRootSetting("Address Layout");
    if (gAddressLayout.empty()) gAddressLayout = "US";

    const std::string templatePath = ReadRootSetting("Template");
    // A missing setting shows texts 1626 and 1625 and ends. A path that FileExists rejects ends
    // with no message from this routine.
    if (templatePath.empty()) {
        forms::MsgBox(GetResStringAround(1626, "", 1625), forms::vbExclamation);
        EndWithFilesClosed();
    }
    if (!FileExists(templatePath, true)) EndWithFilesClosed();
    gTemplate = templatePath;
}

void frmMain::SetAppHelpFile() {
    // The folder always ends in a backslash. The qualified call reaches the engine-level
    // SetAppHelpFile, not this member.
    gAppPath = WithSlash(sys::AppPath());
    sys::SetAppTitle(GetResString(1600));
    kelto::SetAppHelpFile();
}

void frmMain::CheckPrevInstance() {
    if (!sys::AppPrevInstance()) return;
    // The first instance is found by the caption it shares with this form. This window's caption
    // is changed first, so FindWindow cannot return this window itself.
    const std::string kept = Caption();
    SetCaption(kept + " [New Instance]");
    if (const sys::HWND first = sys::FindWindow("", kept); first != 0) sys::SetForegroundWindow(first);
    EndWithFilesClosed();
}

void frmMain::Form_Activate() {
    // When gPreviewState is 1, activating the start form brings the word window forward, restoring
    // it first if it is minimised.
    if (gPreviewState == 1) {
        const auto word = static_cast<sys::HWND>(gWordHwnd);
        if (sys::IsIconic(word)) sys::ShowWindow(word, sys::SW_RESTORE);
        sys::SetForegroundWindow(word);
    }
    // Focus moves only when the welcome page is on screen (its Left below the screen width, so not
    // parked off screen) and its Next button can take focus.
    forms::Form* welcome = forms::FindForm("frm01");
    if (welcome && welcome->Visible() && welcome->Left < forms::Screen.Width()) {
        auto* next = welcome->Find<forms::CommandButton>("cmdNext");
        if (next && next->Visible() && next->EffectivelyEnabled()) next->SetFocus();
    }
}

void frmMain::Form_QueryUnload(int& Cancel, int /*UnloadMode*/) {
    // Unload is always cancelled. The run ends inside ShutDownWizard, which never returns.
    Cancel = 1;
    ShutDownWizard();
}

void frmMain::Timer1_Timer() { WordWatchTick(); }

// DoEvents between the two activations lets the first one take effect, so the page ends up above
// the word window.
void frmMain::WinInOrder_Put() {
    sys::SetForegroundWindow(static_cast<sys::HWND>(gWordHwnd));
    forms::DoEvents();
    sys::SetForegroundWindow(static_cast<sys::HWND>(gActivePageHwnd));
    forms::SyncActivation();
}

bool GetStartupDone() { return gStartupDone; }
void SetStartupDone(bool flag) { gStartupDone = flag; }

// The hook is moved out and cleared before it runs, so a nested ShutDownWizard from inside it
// cannot run it a second time.
void ShutDownWizard() {
    if (StartupHooks().FinishPageWork) {
        const std::function<void()> finish = std::move(StartupHooks().FinishPageWork);
        StartupHooks().FinishPageWork = nullptr;
        Ignoring(finish);
    }
    // Help is closed only when the run did not reach gFinished.
    if (!gFinished) Ignoring(CloseHelp);
    // From here on a failing step must not stop the way out.
    Ignoring(GiveWordItsWindow);
    Ignoring([] { WordCalls().dispScreenUpdatingOn(); });
    Ignoring([] { WordCalls().dispActivateWord(); });
    Ignoring([] {
        if (gResLib != 0) sys::FreeLibrary(gResLib);
    });
    // Zeroed even when FreeLibrary raised, so the library is never freed twice.
    gResLib = 0;
    Ignoring([] { WordCalls().ReleaseWordApp(); });
    // With gPageChange set, ConfirmUnloadPage asks nothing if an unload handler runs during the
    // way out.
    gPageChange = true;
    Ignoring(rt::CloseAll);
    forms::SetMousePointer(forms::vbDefault);
    // The end of the process deletes the temporary files the program still owns (exit hooks).
    rt::EndProcess(0);
}

int ConfirmCancel() { return forms::MsgBox(GetResString(1617), forms::vbYesNo | forms::vbExclamation); }

// When gPageChange is false: Yes ends the run and does not return, and No cancels the unload. The
// flag is cleared on every path that returns, so it lets one unload pass without a question.
void ConfirmUnloadPage(int& cancel) {
    if (!gPageChange) {
        if (ConfirmCancel() == forms::vbNo) {
            cancel = 1;
        } else {
            ShutDownWizard();
        }
    }
    gPageChange = false;
}

// The exit hook is removed first, so a later end of the process cannot run it against reset state.
// Then the form is released and every global goes back to its first value.
void ResetStartupState() {
    if (gWordWindowHook != 0) rt::RemoveExitHook(gWordWindowHook);
    gWordWindowHook = 0;
    gStartForm.Release();
    gStartupParts = StartupParts{};
    gAppPath.clear();
    gDebug = false;
    gResLib = 0;
    gLanguage.clear();
    gAddressLayout.clear();
    gProductFile.clear();
    gDualProducts = false;
    gTemplate.clear();
    gDocFolder.clear();
    gWordHwndStart = 0;
    gFinished = false;
    gPageChange = false;
    gStartupDone = false;
}

}  // namespace kelto
