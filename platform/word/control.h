// Control of the word processor stand-in from outside its object model: how the next start
// behaves, the log of member calls, calls made to fail, the user closing it, and the state
// reset between tests.
#pragma once
#include <string>
#include <vector>

#include "platform/system/windows.h"

namespace word {

// How the next start of WINWORD.EXE behaves. Kept until ResetWordState.
struct StartOptions {
    // "Word 2000" windows: each new document and the print preview get a top-level window.
    bool windowPerDocument = true;
    // Rounds of the event loop after the start before the running object is registered;
    // negative: it is never registered.
    int registerAfterEvents = 0;
    // Rounds of the event loop after the start before the main window appears (0: at once).
    int windowAfterEvents = 0;
    // The start-up dialog: a "#32770" window titled "Microsoft Word" that stays until the
    // person at the screen answers it (operator kind "WordStartup"), asked at the
    // next round of the event loop after the main window appears.
    bool startupDialog = false;
    // Application.UserAddress at start.
    std::string userAddress;
};
void SetStartOptions(const StartOptions& options);

// True while the stand-in runs (started and not quit).
bool WordRunning();
// Its main window (the one it opened at start), 0 when not running.
sys::HWND WordMainWindow();
// The top-level window of a document by name, 0 when none (or the document shares the main
// window).
sys::HWND DocumentWindow(const std::string& documentName);
// The print preview's window, 0 when no preview is shown.
sys::HWND PreviewWindow();
// What the main window shows, read outside the object model (no call is logged): the active
// document's name and its content as RTF. False when the stand-in runs no open document.
bool ShownDocument(std::string& name, std::string& rtf);
// Ends the print preview as the person at the screen would (Close on the preview toolbar).
void EndPrintPreview();
// The user closes the word processor (its windows go, nothing is saved).
void CloseByUser();

// One member call: "Selection.Paste", "MailMerge.OpenDataSource", ... with the arguments given,
// each as "Name=value" in the member's order (Booleans as True/False, texts as written).
struct Call {
    std::string member;
    std::vector<std::string> args;
    bool failed = false;
};
const std::vector<Call>& CallLog();
// The members of the log in order, optionally only those starting with prefix.
std::vector<std::string> CallMembers(const std::string& prefix = "");
void ClearCallLog();

// The k-th call (1 = the next) of member from now on fails with the error; k 0: every call.
void FailCall(const std::string& member, int k, int number, const std::string& description);
void ClearFailures();

// The address books the merge can use (MailMerge.UseAddressBook): rows[0] names the fields,
// each further row is a record. A book given here wins over the one on disk.
// Without one, kind "pab" is the contacts file at AddressBookPath(): comma-separated with a
// header row, as address-book programs export it, read like a CSV data source. Other kinds
// exist only when given here.
void SetAddressBook(const std::string& type, const std::vector<std::vector<std::string>>& rows);
void ClearAddressBooks();

// Where documents go when the program ends (DefaultFilePath(0)), as a program path.
std::string DocumentsFolder();
// The "pab" contacts file, as a program path: the Options value "PAB-PATH" when set, else
// Contacts.csv in DocumentsFolder().
std::string AddressBookPath();
// Writes every open document changed since it was made, opened or saved to DocumentsFolder()
// as RTF, each under its name with ".rtf" (the next free name "<name> (2).rtf", ... when a file
// has it); the process's exit hook calls it.
// Returns the program paths written.
std::vector<std::string> KeepOpenDocuments();
// While on, the end of the process keeps nothing: the stand-in goes on running with its
// documents open and unsaved, as the word processor outlives the program that drove it, until
// the person closes it (CloseAskingToSave). Off by default; kept until ResetWordState.
void OutliveTheProcess(bool on);
bool OutlivesTheProcess();
// The person closes the word processor's window. For each open document changed since it was
// made, opened or saved, oldest first, it asks as the word processor does whether to save the
// changes (a message box titled "Microsoft Word" with Yes, No and Cancel). Yes asks for the
// file in the Save As dialog (kind "FileSave", in DocumentsFolder(), offering the free name that
// KeepOpenDocuments would take; it asks before it replaces a file, No the default) and writes
// the document there as RTF; No drops the changes. Cancel in either, or a file that cannot be
// written (its message shown), keeps the program running with the documents not yet closed:
// false. Otherwise the program ends, its windows go: true. False at once when it does not run.
bool CloseAskingToSave();
// The documents written by KeepOpenDocuments and CloseAskingToSave, as program paths, in the
// order written.
const std::vector<std::string>& SavedDocuments();

// Forgets the running stand-in, its documents, the log, failures and start options.
void ResetWordState();

}  // namespace word
