// The start form: the program's start object. Its load handler is the start-up sequence; its
// timer is the watch over the word processor's window (WordWatch.h); it stays loaded and off
// screen for the whole run, and closing it ends the run. Here also the start-up results, the run
// flags and the one routine that ends every run after start-up.
//
// Start-up, in order: the editor kit's default flag; the check for a first instance (a second
// instance activates the first one's window and ends before it touches the user's data); the
// per-user setup; the root settings; the check for a printer; the word processor started and
// connected; the toolbar's font list; the application's folder, title and help file; the word
// target; the welcome page shown; the word processor's window maximised and locked behind the
// page; its print preview left; its document folder; the start form moved off screen; the
// product page loaded; the page put above the word processor; the merge-field markers; the
// welcome page's Next button ready. Each early end is a message box where the system shows one,
// then the end of the process (ShutDownWizard once the word processor may be locked).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace kelto {

extern std::string gAppPath;  // program folder with a trailing "\"
extern bool gDebug;
extern std::intptr_t gResLib;       // the language library, 0 when not loaded
extern std::string gLanguage;       // "ENG"
extern std::string gAddressLayout;  // "US"
extern std::string gProductFile;    // "KTUSENG.DAT"
extern bool gDualProducts;
extern std::string gTemplate;
extern std::string gDocFolder;
extern std::intptr_t gWordHwndStart;
extern bool gFinished;
extern bool gPageChange;
extern bool gStartupDone;

// The start form's designed caption, kept until start-up gives it text 1600.
constexpr const char* kStartFormCaption = "Kelto Wizard";

class frmMain : public forms::Form {
public:
    frmMain();

    forms::Timer Timer1{this, "Timer1"};  // the watch, 500 ms, off until the lock is taken
    forms::Image imgBackground{this, "imgBackground"};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Timer1_Timer();
    // The word processor's window and then the active page activated: the page lies above it.
    void WinInOrder_Put();

private:
    void ReadStartupSettings();
    void SetAppHelpFile();
    void CheckPrevInstance();
};

// The start form (made on first use).
frmMain& StartForm();

// What start-up needs of the parts built above the engine (the editor kit, the toolbar, the
// pages). The program's start fills them in; an empty entry is skipped.
struct StartupParts {
    std::function<void()> TerSetDefaultFlags;        // the editor kit's flag 0x100000
    std::function<void(forms::Form&)> LoadFontList;  // the toolbar's fonts, by the start form
    std::function<forms::Form*()> WelcomePage;       // frm01, shown modeless
    std::function<forms::Form*()> ProductPage;       // frm02, loaded and kept loaded
    std::function<void()> ChooseFieldDelimiters;     // the merge-field markers
    // Work a shown page must finish before the run ends, however it ends (the record editor
    // saves its open list); ShutDownWizard runs it first.
    std::function<void()> FinishPageWork;
};
StartupParts& StartupHooks();

bool GetStartupDone();
void SetStartupDone(bool flag);

// Ends the run: help closed (unless finished), the word processor given its window back
// (enabled, restored, in front, its screen updating on), the language library freed, the word
// processor's object released, every file closed, the program's temporary files deleted, the
// process ended. No failing step stops the ones after it. Never returns.
[[noreturn]] void ShutDownWizard();

// Text 1617 with Yes and No and the exclamation icon; returns 6 or 7.
int ConfirmCancel();
// The unload handler's question: asked only when gPageChange is False; No sets cancel to 1.
void ConfirmUnloadPage(int& cancel);

void ResetStartupState();

}  // namespace kelto
