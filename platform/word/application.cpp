// The program itself: its start from the program table, its windows, the running object,
// the call log and planned failures, the application's own properties, and what it keeps
// when the process ends.
#include <cstdlib>
#include <filesystem>

#include "platform/forms/filedialog.h"
#include "platform/forms/msgbox.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/process.h"
#include "platform/system/regstore.h"
#include "platform/word/internal.h"

namespace word {

// Simulates the word processor as an automation server inside this process, with one shared
// WordState from State holding whether it runs, its documents, its windows, the call log and the
// planned failures. Every automation member calls Enter first, which logs the call and throws a
// planned failure, or the server-gone error once the program has stopped. StartWord, registered as
// the program's start, makes the first document and then shows the main window and registers the
// running object after a set number of event-loop rounds, so GetActiveObject fails until that
// registration has run. NewDocument, ActivateDoc and CloseDoc keep the document windows and the
// shared title in step. When the process ends or the program is closed, changed documents are
// written into the documents folder or the person is asked about each one.
AutomationError::AutomationError(int n, const std::string& d)
    : std::runtime_error(d), number(n), description(d) {}

namespace detail {

namespace {
constexpr const char* kTitleSuffix = " - Microsoft Word";
constexpr const char* kAppTitle = "Microsoft Word";
constexpr const char* kOptionsKey = "Software\\Microsoft\\Office\\9.0\\Word\\Options";
}  // namespace

// A function-local static, so there is one state for the whole process, made on first use;
// ResetWordState replaces it by assignment, not by a new object.
WordState& State() {
    static WordState state;
    return state;
}

// Never returns, so callers rely on it to stop the member at once.
[[noreturn]] void Fail(int number, const std::string& description) {
    throw AutomationError(number, description);
}

std::string Arg(const std::string& name, const std::string& value) { return name + "=" + value; }
std::string Arg(const std::string& name, bool value) { return name + "=" + (value ? "True" : "False"); }
std::string Arg(const std::string& name, int value) { return name + "=" + std::to_string(value); }

// The call is logged before any check, so a call that fails still appears in the log, with failed
// set.
void Enter(const std::string& member, std::vector<std::string> args) {
    WordState& s = State();
    s.log.push_back(Call{member, std::move(args), false});
    for (auto it = s.failures.begin(); it != s.failures.end(); ++it) {
        // A failure with k 0 fires on every call of its member. A failure with k above 0 counts
        // down and fires on the k-th matching call: FailCall("X", 2, ...) takes k to 1 on the
        // first call and skips it, then takes k to 0 on the second call and fires.
        if (it->member != member || (it->k != 0 && --it->k != 0)) continue;
        // The error is copied out before the erase, because erasing destroys the entry whose
        // description it uses.
        const AutomationError error(it->number, it->description);
        // Only counted failures are recorded with once set (k != 0), so they fire once and go; a
        // failure with k 0 stays in the list.
        if (it->k == 0 && it->once) s.failures.erase(it);
        s.log.back().failed = true;
        throw error;
    }
    // Checked after the planned failures, so a planned failure takes precedence over the stopped
    // server's error.
    if (!s.running) {
        s.log.back().failed = true;
        Fail(kErrServerGone, "The RPC server is unavailable.");
    }
}

DocState& ActiveDoc() {
    WordState& s = State();
    // Fails both when no document is active and when the active one has been closed.
    if (!s.active || !s.active->open)
        Fail(kErrNoDocument, "This command is not available because no document is open.");
    return *s.active;
}

void CheckOpen(const DocState& doc) {
    // For a document object the program still holds after the document was closed or the program
    // stopped.
    if (!doc.open) Fail(kErrCommandFailed, "The object has been deleted.");
}

namespace {

std::string WindowTitle(const std::string& docName) {
    // An empty name gives the application title alone, otherwise "title - name".
    return docName.empty() ? kAppTitle : std::string(kAppTitle) + " - " + docName;
}

// The window showing the active document when documents share the main window.
void UpdateSharedTitle() {
    WordState& s = State();
    // With a window per document, each window was titled when it was made, so only the shared
    // window needs this. IsWindow also covers a main window that is not shown yet or was
    // destroyed.
    if (s.startOptions.windowPerDocument || !sys::IsWindow(s.mainHwnd)) return;
    sys::SetWindowText(s.mainHwnd, WindowTitle(s.active ? s.active->name : ""));
}

// A window of Word's that shows no document (the last document was closed), 0 when none.
sys::HWND SpareWindow() {
    // Only windows of the main class on the program's own thread count. The preview window is
    // skipped, and the first window that no document holds is returned. NewDocument uses it to
    // reuse the window CloseDoc left empty.
    WordState& s = State();
    for (sys::HWND h : sys::TopLevelWindows()) {
        if (sys::GetClassName(h) != "OpusApp" || sys::GetWindowThreadProcessId(h) != s.thread) continue;
        if (h == s.previewHwnd) continue;
        bool used = false;
        for (const auto& d : s.docs) used = used || d->hwnd == h;
        if (!used) return h;
    }
    return 0;
}

void RegisterRunningObject() {
    WordState& s = State();
    // Registers only while still running, so a stop between scheduling and this round leaves the
    // object unregistered.
    if (s.running) s.registered = true;
}

// Runs work after n further rounds of the event loop (n >= 1), n = 0 at once.
void AfterEvents(int n, std::function<void()> work) {
    // Each round posts the next step until n reaches 0. With n 2 the first posted step posts a
    // second, and that second step runs the work, so it runs two rounds after the call. A negative
    // n runs the work at once.
    if (n <= 0) {
        work();
        return;
    }
    sys::PostWork([n, work = std::move(work)]() mutable { AfterEvents(n - 1, std::move(work)); });
}

void AskStartupDialog() {
    WordState& s = State();
    // The dialog may already be gone: Stop destroys every window of the program's thread.
    if (!s.startupDialog || !sys::IsWindow(s.startupDialog)) return;
    op::Shown shown;
    shown.kind = "WordStartup";
    shown.text = "Microsoft Word";
    shown.title = "Microsoft Word";
    op::Ask(shown);
    // The dialog is destroyed whatever the person answered.
    sys::DestroyWindow(s.startupDialog);
    s.startupDialog = 0;
}

void ShowMainWindow(int windowStyle) {
    WordState& s = State();
    // Runs rounds after the start, so it gives up if the program was stopped in between.
    if (!s.running) return;
    s.mainHwnd = CreateWordWindow(WindowTitle("Document1"));
    // With a window per document, the first document takes the main window as its own.
    if (s.startOptions.windowPerDocument && !s.docs.empty()) s.docs.front()->hwnd = s.mainHwnd;
    switch (windowStyle) {
        case sys::vbHide:
            sys::ShowWindow(s.mainHwnd, sys::SW_HIDE);
            break;
        case sys::vbMinimizedFocus:
            sys::ShowWindow(s.mainHwnd, sys::SW_SHOWMINIMIZED);
            break;
        case sys::vbMinimizedNoFocus:
            sys::ShowWindow(s.mainHwnd, sys::SW_SHOWMINNOACTIVE);
            break;
        case sys::vbMaximizedFocus:
            sys::ShowWindow(s.mainHwnd, sys::SW_SHOWMAXIMIZED);
            break;
        // The window is left as CreateWordWindow made it; no ShowWindow call is made.
        case sys::vbNormalNoFocus:
            break;
        // Any other style, the normal ones included, shows the window normally.
        default:
            sys::ShowWindow(s.mainHwnd, sys::SW_SHOWNORMAL);
            break;
    }
    if (s.startOptions.startupDialog) {
        // The startup dialog is a child of the main window and is asked one event-loop round
        // later.
        s.startupDialog = CreateWordWindow(kAppTitle, "#32770", s.mainHwnd);
        sys::PostWork(AskStartupDialog);
    }
}

void StartWord(const sys::ProcessStart& start) {
    WordState& s = State();
    // A second start makes no new instance; it only brings the existing main window forward.
    if (s.running) {
        if (sys::IsWindow(s.mainHwnd)) sys::SetForegroundWindow(s.mainHwnd);
        return;
    }
    s.running = true;
    s.registered = false;
    s.app = std::make_shared<Application>();
    s.thread = sys::NewThreadId();
    // Both ids come from NewThreadId; CreateWordWindow stamps them on every window, and that is
    // how Stop and SpareWindow recognise the program's windows.
    s.process = sys::NewThreadId();
    s.userAddress = s.startOptions.userAddress;
    s.screenUpdating = true;
    s.printPreview = false;
    s.docs.clear();
    s.active.reset();
    s.nextDocNumber = 1;
    auto doc = std::make_shared<DocState>();
    doc->name = "Document" + std::to_string(s.nextDocNumber++);
    s.docs.push_back(doc);
    s.active = doc;
    // Stop removes the hook and zeroes exitHook, so each fresh start adds exactly one hook.
    if (s.exitHook == 0)
        s.exitHook = rt::AddExitHook([] {
            // At process exit the open changed documents are kept unless the program is set to
            // outlive the process; the catch-all keeps a failure here from escaping during exit.
            try {
                if (!State().outlivesProcess) KeepOpenDocuments();
            } catch (...) {
                // the process ends whatever happens here
            }
        });
    // The style is copied into the lambda because start may be gone when the window is shown.
    const int style = start.windowStyle;
    AfterEvents(s.startOptions.windowAfterEvents, [style] { ShowMainWindow(style); });
    // A negative registerAfterEvents never registers, so GetActiveObject fails for this whole run.
    if (s.startOptions.registerAfterEvents >= 0)
        AfterEvents(s.startOptions.registerAfterEvents, RegisterRunningObject);
}

void Stop() {
    WordState& s = State();
    for (sys::HWND h : sys::TopLevelWindows()) {
        // The thread id check guards a never-started state, where a zero id would also match
        // windows that are not the program's.
        if (sys::GetWindowThreadProcessId(h) == s.thread && s.thread != 0) sys::DestroyWindow(h);
    }
    // Documents are marked closed before the list is dropped, so Document objects the program
    // still holds fail through CheckOpen.
    for (auto& d : s.docs) d->open = false;
    s.docs.clear();
    s.active.reset();
    s.running = false;
    s.registered = false;
    s.mainHwnd = s.previewHwnd = s.startupDialog = 0;
    s.printPreview = false;
    // Removing the hook means nothing is kept at process exit after a stop.
    if (s.exitHook != 0) rt::RemoveExitHook(s.exitHook);
    s.exitHook = 0;
}

}  // namespace

sys::HWND CreateWordWindow(const std::string& title, const std::string& className, sys::HWND parent) {
    WordState& s = State();
    sys::WindowSpec spec;
    spec.className = className;
    spec.title = title;
    spec.parent = parent;
    spec.threadId = s.thread;
    spec.processId = s.process;
    return sys::CreateWindow(spec);
}

std::shared_ptr<DocState> NewDocument(Content content, const std::string& name) {
    WordState& s = State();
    auto doc = std::make_shared<DocState>();
    // Only an unnamed document advances the number counter.
    doc->name = name.empty() ? "Document" + std::to_string(s.nextDocNumber++) : name;
    doc->content = std::move(content);
    if (s.startOptions.windowPerDocument) {
        // A window left empty by the last close is reused and retitled before a new one is made.
        doc->hwnd = SpareWindow();
        if (doc->hwnd != 0) {
            sys::SetWindowText(doc->hwnd, WindowTitle(doc->name));
            sys::BringWindowToTop(doc->hwnd);
        } else {
            doc->hwnd = CreateWordWindow(WindowTitle(doc->name));
        }
    }
    // The new document becomes the active one.
    s.docs.push_back(doc);
    s.active = doc;
    UpdateSharedTitle();
    return doc;
}

void ActivateDoc(const std::shared_ptr<DocState>& doc) {
    WordState& s = State();
    s.active = doc;
    if (doc->hwnd != 0 && sys::IsWindow(doc->hwnd)) sys::BringWindowToTop(doc->hwnd);
    UpdateSharedTitle();
}

void CloseDoc(const std::shared_ptr<DocState>& doc) {
    WordState& s = State();
    doc->open = false;
    // The document leaves the list first, so the emptiness test below sees the documents that
    // remain.
    std::erase(s.docs, doc);
    if (doc->hwnd != 0 && sys::IsWindow(doc->hwnd)) {
        if (s.docs.empty()) {
            // Leaving the last window for SpareWindow to reuse.
            sys::SetWindowText(doc->hwnd, kAppTitle);  // the last window stays, empty
        } else {
            sys::DestroyWindow(doc->hwnd);
        }
    }
    doc->hwnd = 0;
    if (s.active == doc) {
        // The active document falls to the one added last among those left, or to none.
        s.active = s.docs.empty() ? nullptr : s.docs.back();
        if (s.active && s.active->hwnd != 0 && sys::IsWindow(s.active->hwnd))
            sys::BringWindowToTop(s.active->hwnd);
    }
    UpdateSharedTitle();
}

}  // namespace detail

using namespace detail;

// ---- Running object and start ----

std::shared_ptr<Application> GetActiveObject(const std::string& progId) {
    WordState& s = State();
    // The prog id is compared in lower case. A stopped program and a not-yet-registered object
    // give the same error.
    if (rt::LCase(progId) != "word.application" || !s.running || !s.registered) {
        throw AutomationError(kErrNoObject, "ActiveX component can't create object");
    }
    return s.app;
}

void RegisterWordProgram() { sys::RegisterProgram("WINWORD.EXE", StartWord); }

void SetStartOptions(const StartOptions& options) { State().startOptions = options; }

bool WordRunning() { return State().running; }
sys::HWND WordMainWindow() { return sys::IsWindow(State().mainHwnd) ? State().mainHwnd : 0; }

bool ShownDocument(std::string& name, std::string& rtf) {
    const std::shared_ptr<DocState>& d = State().active;
    // The out parameters are left untouched when false is returned.
    if (!State().running || !d || !d->open) return false;
    name = d->name;
    rtf = d->content.ToRtf(d->variables);
    return true;
}

sys::HWND DocumentWindow(const std::string& documentName) {
    // Names are compared without regard to case; the first match wins. The result is 0 for a
    // document without its own window (a shared window) or for no match.
    for (const auto& d : State().docs) {
        if (rt::LCase(d->name) == rt::LCase(documentName)) return d->hwnd;
    }
    return 0;
}

sys::HWND PreviewWindow() { return State().previewHwnd; }

void EndPrintPreview() {
    WordState& s = State();
    // Returns at once when no preview is showing.
    if (!s.printPreview) return;
    s.printPreview = false;
    // A preview in its own window is destroyed, and the active document's window comes forward. A
    // preview in the shared window only needs the title set back.
    if (s.previewHwnd != 0) {
        sys::DestroyWindow(s.previewHwnd);
        s.previewHwnd = 0;
        if (s.active && s.active->hwnd != 0 && sys::IsWindow(s.active->hwnd))
            sys::BringWindowToTop(s.active->hwnd);
    } else if (s.active) {
        UpdateSharedTitle();
    }
}

void CloseByUser() { Stop(); }

const std::vector<Call>& CallLog() { return State().log; }

std::vector<std::string> CallMembers(const std::string& prefix) {
    std::vector<std::string> out;
    for (const Call& c : State().log) {
        // rfind with position 0 is a starts-with test, so an empty prefix returns every member.
        if (c.member.rfind(prefix, 0) == 0) out.push_back(c.member);
    }
    return out;
}

void ClearCallLog() { State().log.clear(); }

void FailCall(const std::string& member, int k, int number, const std::string& description) {
    // A call count of 0 is stored as not once, so such a failure fires on every call and stays
    // until ClearFailures.
    State().failures.push_back(WordState::Failure{member, k, number, description, k != 0});
}

void ClearFailures() { State().failures.clear(); }

// ---- Documents folder and what is kept at the end ----

namespace {

// A text value of the word processor's options, up to its first NUL; "" when unset.
std::string OptionsText(const char* name) {
    auto v = sys::RegQueryValue(sys::HKEY_CURRENT_USER, detail::kOptionsKey, name);
    if (!v) return "";
    std::string text = v->data;
    // Registry text may carry its terminating NUL and more; everything from the first NUL is cut.
    if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

}  // namespace

std::string DocumentsFolder() {
    // The order is a DefaultFilePath set for index 0, then the options' DOC-PATH, then a host
    // folder from the environment, HOME's Documents, or /tmp, mapped into a program path.
    for (const auto& [index, path] : State().filePaths) {
        if (index == 0) return path;
    }
    if (std::string text = OptionsText("DOC-PATH"); !text.empty()) return text;
    std::string host;
    if (const char* docs = std::getenv("KELTO_DOCUMENTS"); docs && *docs) {
        host = docs;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        host = std::string(home) + "/Documents";
    } else {
        host = "/tmp";
    }
    return sys::ProgramPath(host);
}

std::string AddressBookPath() {
    if (std::string text = OptionsText("PAB-PATH"); !text.empty()) return text;
    std::string folder = DocumentsFolder();
    // Program paths use backslashes, so one is added before the file name.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "Contacts.csv";
}

namespace {

// The documents folder, made when it is missing: it is there for whoever is told of it, as on a
// desktop.
std::string MadeDocumentsFolder() {
    const std::string folder = DocumentsFolder();
    std::error_code ec;
    // Errors go into ec and are ignored; the folder is returned whether or not it could be made.
    std::filesystem::create_directories(sys::ResolvePath(folder), ec);
    return folder;
}

// The name a document's file takes: the document's name without its extension.
std::string FileBaseName(const std::string& documentName) {
    const auto dot = documentName.rfind('.');
    // dot > 0 keeps a name that only begins with a dot whole. "Letter.doc" gives "Letter";
    // "Document1" stays as it is.
    return dot != std::string::npos && dot > 0 ? documentName.substr(0, dot) : documentName;
}

// The file name a document is saved under in folder: its name with ".rtf", or, never to replace
// a file the user has, the next free "<name> (2).rtf", "<name> (3).rtf", ...
std::string FreeFileName(std::string folder, const std::string& documentName) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const std::string base = FileBaseName(documentName);
    std::string name = base + ".rtf";
    // With Letter.rtf and "Letter (2).rtf" already there, the loop ends at "Letter (3).rtf". Only
    // the file name is returned, not the folder.
    for (int n = 2; sys::ProgramFileExists(folder + name); ++n)
        name = base + " (" + std::to_string(n) + ").rtf";
    return name;
}

}  // namespace

std::vector<std::string> KeepOpenDocuments() {
    WordState& s = State();
    std::vector<std::string> written;
    if (!s.running || s.docs.empty()) return written;
    // The folder is made only when there is at least one document.
    std::string folder = MadeDocumentsFolder();
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    for (const auto& d : s.docs) {
        if (!d->changed) continue;  // nothing a user would keep
        const std::string path = folder + FreeFileName(folder, d->name);
        try {
            WriteDocumentFile(path, d->content.ToRtf(d->variables));
            written.push_back(path);
            // Written paths are also added to the saved list that SavedDocuments reports.
            s.saved.push_back(path);
        } catch (const std::exception&) {
            // a document that cannot be written is lost with the program, as it would be
        }
    }
    return written;
}

void OutliveTheProcess(bool on) { State().outlivesProcess = on; }
bool OutlivesTheProcess() { return State().outlivesProcess; }

namespace {

constexpr std::uint32_t kSaveAsFlags =
    forms::OFN_OVERWRITEPROMPT | forms::OFN_PATHMUSTEXIST | forms::OFN_HIDEREADONLY | forms::OFN_NOCHANGEDIR;

// Asks whether to save one changed document, and where: false when the person cancels (or the
// file cannot be written), which stops the closing.
bool AskToSave(DocState& doc) {
    const int answer = forms::MsgBox("Do you want to save the changes you made to " + doc.name + "?",
                                     forms::vbYesNoCancel | forms::vbExclamation, kAppTitle);
    // No keeps closing without saving; Cancel, or any answer other than Yes, stops it.
    if (answer == forms::vbNo) return true;
    if (answer != forms::vbYes) return false;
    forms::OpenFileName ofn;
    ofn.title = "Save As";
    const std::string nul(1, '\0');
    // A filter is pairs of description and pattern, each ended by a NUL, with an extra NUL at the
    // end.
    ofn.filter =
        "Rich Text Format (*.rtf)" + nul + "*.rtf" + nul + "All Files (*.*)" + nul + "*.*" + nul + nul;
    ofn.filterIndex = 1;
    ofn.initialDir = MadeDocumentsFolder();
    ofn.file = FreeFileName(ofn.initialDir, doc.name);
    ofn.defExt = "rtf";
    ofn.flags = kSaveAsFlags;
    if (!forms::GetSaveFileName(ofn)) return false;
    try {
        WriteDocumentFile(ofn.file, doc.content.ToRtf(doc.variables));
    } catch (const AutomationError& e) {
        forms::MsgBox(e.description, forms::vbExclamation, kAppTitle);
        return false;
    }
    doc.fullName = ofn.file;
    doc.changed = false;
    State().saved.push_back(ofn.file);
    return true;
}

}  // namespace

bool CloseAskingToSave() {
    WordState& s = State();
    if (!s.running) return false;
    // Iterates over a copy, so changes to s.docs while the questions are shown cannot disturb the
    // loop.
    const std::vector<std::shared_ptr<DocState>> docs = s.docs;
    for (const auto& d : docs) {
        // The first refusal stops the whole close; documents already saved stay saved.
        if (d->open && d->changed && !AskToSave(*d)) return false;
    }
    Stop();
    return true;
}

const std::vector<std::string>& SavedDocuments() { return State().saved; }

void ResetWordState() {
    WordState& s = State();
    // The hook is removed first, because the new state's exitHook is 0 and its handle would
    // otherwise be lost.
    if (s.exitHook != 0) rt::RemoveExitHook(s.exitHook);
    s = WordState{};
    ClearAddressBooks();
}

// ---- Application ----

Document Application::ActiveDocument() const {
    Enter("Application.ActiveDocument");
    // Called only for its failure when no document is open.
    ActiveDoc();
    return Document(State().active);
}

Dialog Application::Dialogs(int type) const {
    Enter("Application.Dialogs", {Arg("Index", type)});
    // Only the two mail-merge dialogs exist; any other type fails.
    if (type != wdDialogMailMergeOpenDataSource && type != wdDialogMailMergeQueryOptions) {
        Fail(kErrNoMember, "The requested member of the collection does not exist.");
    }
    return Dialog(type);
}

Window Application::ActiveWindow() const {
    Enter("Application.ActiveWindow");
    // Logs the call and returns a default Window.
    return {};
}

std::string Application::UserAddress() const {
    Enter("Application.UserAddress");
    return State().userAddress;
}

void Application::SetUserAddress(const std::string& address) {
    Enter("Application.UserAddress=", {Arg("", address)});
    State().userAddress = address;
}

bool Application::ScreenUpdating() const {
    Enter("Application.ScreenUpdating");
    return State().screenUpdating;
}

void Application::SetScreenUpdating(bool on) {
    Enter("Application.ScreenUpdating=", {Arg("", on)});
    State().screenUpdating = on;
}

bool Application::PrintPreview() const {
    Enter("Application.PrintPreview");
    return State().printPreview;
}

void Application::SetPrintPreview(bool on) {
    Enter("Application.PrintPreview=", {Arg("", on)});
    if (on) {
        // Turning the preview on goes through the active document's PrintPreview.
        Document(State().active).PrintPreview();
    } else {
        EndPrintPreview();
    }
}

void Application::Quit(std::optional<int> SaveChanges) {
    std::vector<std::string> args;
    // SaveChanges is only logged; the program stops without saving or asking.
    AddArg(args, "SaveChanges", SaveChanges);
    Enter("Application.Quit", args);
    Stop();
}

// ---- Options and views ----

std::string Options::DefaultFilePath(int index) const {
    Enter("Options.DefaultFilePath", {Arg("Path", index)});
    // Index 0 is always the documents folder, made on the way. Other indexes return what was set,
    // "" when nothing was.
    if (index == 0) return MadeDocumentsFolder();
    for (const auto& [i, path] : State().filePaths) {
        if (i == index) return path;
    }
    return "";
}

void Options::SetDefaultFilePath(int index, const std::string& path) {
    Enter("Options.DefaultFilePath=", {Arg("Path", index), Arg("", path)});
    auto& paths = State().filePaths;
    // A path set again replaces the earlier entry for that index.
    std::erase_if(paths, [index](const auto& p) { return p.first == index; });
    paths.emplace_back(index, path);
}

int Zoom::PageFit() const {
    Enter("Zoom.PageFit");
    return State().zoomPageFit;
}

void Zoom::SetPageFit(int fit) {
    Enter("Zoom.PageFit=", {Arg("", fit)});
    State().zoomPageFit = fit;
}

int View::Type() const {
    Enter("View.Type");
    // A showing preview overrides the stored view type.
    return State().printPreview ? wdPrintPreview : State().viewType;
}

void View::SetType(int type) {
    Enter("View.Type=", {Arg("", type)});
    WordState& s = State();
    // Choosing another view ends a preview. Choosing the preview type stores nothing, so the
    // earlier type comes back when the preview ends.
    if (s.printPreview && type != wdPrintPreview) EndPrintPreview();
    if (type != wdPrintPreview) s.viewType = type;
}

int View::SeekView() const {
    Enter("View.SeekView");
    return State().seekView;
}

void View::SetSeekView(int seek) {
    Enter("View.SeekView=", {Arg("", seek)});
    // Setting the seek view needs an open document, while reading it does not.
    ActiveDoc();
    State().seekView = seek;
}

// ---- The built-in dialogs ----

namespace {

// Asks the person at the screen to answer the dialog; false when the answer is Cancel. The
// query options show the attached source (merge), its file, table and fields.
bool AskDialog(int type, const std::string& name, std::string& connection, std::string& sql,
               std::string& sql1, const MergeSettings* merge = nullptr) {
    op::Shown shown;
    // One prompt serves both dialogs; the kind and title tell the person which one is shown.
    shown.kind = type == wdDialogMailMergeOpenDataSource ? "WordOpenDataSource" : "WordQueryOptions";
    shown.title = type == wdDialogMailMergeOpenDataSource ? "Open Data Source" : "Query Options";
    shown.text = name;
    shown.buttons = 1;
    shown.fields = {
        {"Name", name}, {"Connection", connection}, {"SQLStatement", sql}, {"SQLStatement1", sql1}};
    if (merge) {
        std::string names;
        // The field names are joined with tabs.
        for (const std::string& field : merge->table.names) names += (names.empty() ? "" : "\t") + field;
        shown.fields["DataSource"] = merge->sourceName;
        shown.fields["DataTable"] =
            IsAccessDatabase(merge->sourceName) ? AccessTableName(merge->connection, merge->sql) : "";
        shown.fields["DataFields"] = names;
    }
    op::Answer answer = op::Ask(shown);
    // A result of 2 is taken as Cancel, and the settings are left as they were.
    if (answer.result == 2) return false;
    auto field = [&answer](const char* key, std::string& into) {
        if (auto it = answer.fields.find(key); it != answer.fields.end()) into = it->second;
    };
    // A session script gives one value: the connection, or the query.
    if (!answer.value.empty()) (type == wdDialogMailMergeOpenDataSource ? connection : sql) = answer.value;
    field("Connection", connection);
    field("SQLStatement", sql);
    field("SQLStatement1", sql1);
    return true;
}

}  // namespace

void Dialog::SetName(const std::string& name) {
    Enter("Dialog.Name=", {Arg("", name)});
    settings_->name = name;
}

std::string Dialog::Name() const {
    Enter("Dialog.Name");
    return settings_->name;
}

std::string Dialog::Connection() const {
    Enter("Dialog.Connection");
    return settings_->connection;
}

std::string Dialog::SQLStatement() const {
    Enter("Dialog.SQLStatement");
    return settings_->sql;
}

std::string Dialog::SQLStatement1() const {
    Enter("Dialog.SQLStatement1");
    return settings_->sql1;
}

int Dialog::Display() {
    Enter("Dialog.Display");
    DocState& doc = ActiveDoc();
    // The query options need a data source already attached to the active document.
    if (type_ == wdDialogMailMergeQueryOptions && !doc.merge.attached) {
        Fail(kErrNotAvailable,
             "This method or property is not available because the document has no data source.");
    }
    Settings& st = *settings_;
    // Until the dialog has been answered, the document's query is split into two 255-character
    // parts. A 300-character query gives sql its first 255 characters and sql1 the last 45.
    if (type_ == wdDialogMailMergeQueryOptions && !st.answered) {
        const std::string& q = doc.merge.sql;
        st.sql = q.substr(0, std::min<std::size_t>(q.size(), 255));
        st.sql1 = q.size() > 255 ? q.substr(255) : "";
    }
    st.answered = AskDialog(type_, st.name, st.connection, st.sql, st.sql1,
                            type_ == wdDialogMailMergeQueryOptions ? &doc.merge : nullptr);
    // The result is -1 after an answer and 0 after Cancel; answered lets a later Execute use the
    // answers without asking again.
    return st.answered ? -1 : 0;
}

int Dialog::Show() {
    Enter("Dialog.Show");
    // Show logs its own call and then Display's as well.
    return Display();
}

void Dialog::Execute() {
    Enter("Dialog.Execute");
    DocState& doc = ActiveDoc();
    Settings& st = *settings_;
    if (type_ == wdDialogMailMergeOpenDataSource) {
        // The data source is opened through the converters, which ask their own questions.
        if (!st.answered && !AskDialog(type_, st.name, st.connection, st.sql, st.sql1)) {
            Fail(kErrCommandFailed, "Word was unable to open the data source.");
        }
        OpenDataSourceArgs args;
        args.Name = st.name;
        args.Connection = st.connection;
        args.SQLStatement = st.sql;
        args.SQLStatement1 = st.sql1;
        // Opens the source through the active document's mail merge with the dialog's four
        // settings.
        MailMerge(Document(State().active).MailMerge()).OpenDataSource(args);
        return;
    }
    if (!doc.merge.attached) {
        Fail(kErrNotAvailable,
             "This method or property is not available because the document has no data source.");
    }
    // The two query parts are joined back into one query for the merge.
    SetMergeQuery(doc, st.sql + st.sql1);
}

}  // namespace word
