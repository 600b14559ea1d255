// The word processor's automation object model, as a program that drives it sees it.
//
// How a program starts the word processor and connects to it:
//   1. RegisterWordProgram() puts WINWORD.EXE into the machine's program table (process.h).
//      The installer lays the file WINWORD.EXE into the word processor's folder; starting
//      "<that folder>\WINWORD.EXE" (sys::StartProcess) starts the stand-in inside this process.
//   2. The start shows the main window, class "OpusApp", titled "Microsoft Word - Document1",
//      with one empty document "Document1", and registers the application object as the
//      running object "Word.Application" (at once, or after some rounds of the event loop,
//      or never: see StartOptions in control.h).
//   3. GetActiveObject("Word.Application") returns that application object, or raises
//      AutomationError 429 while none is registered (it never starts the program).
//   4. When the process ends (rt::EndProcess), every document still open and changed since it
//      was made, opened or saved is written as RTF,
//      named after the document, to Options.DefaultFilePath(0): the registry value DOC-PATH
//      under HKCU\Software\Microsoft\Office\9.0\Word\Options, else the folder KELTO_DOCUMENTS
//      names (host path), else the host user's ~/Documents, reached through Z:. The folder is
//      made when Options.DefaultFilePath(0) names it, as a desktop has its documents folder.
//
// Every member call is logged and may be made to fail (control.h). A failed call raises
// AutomationError{number, description}; nothing else leaves a member. Members are named as
// the word processor names them; named arguments that a caller may leave out are optionals,
// and the log shows only those given.
//
// Windows: with the "Word 2000" behaviour (the default) every new document, and the print
// preview, gets a top-level "OpusApp" window of its own, on top of the others; with the
// older behaviour every document shares the main window and only its title changes.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace word {

struct AutomationError : std::runtime_error {
    int number;
    std::string description;
    AutomationError(int number, const std::string& description);
};

// The word processor's constants, by its own names.
constexpr int wdCharacter = 1;
constexpr int wdStory = 6;
constexpr int wdMailingLabels = 1;
constexpr int wdNotAMergeDocument = -1;
constexpr int wdSendToNewDocument = 0;
constexpr int wdDefaultFirstRecord = 1;
constexpr int wdDefaultLastRecord = -16;
constexpr int wdNormalView = 1;
constexpr int wdPrintView = 3;
constexpr int wdPrintPreview = 4;
constexpr int wdPageFitNone = 0;
constexpr int wdPageFitBestFit = 2;
constexpr int wdDoNotSaveChanges = 0;
constexpr int wdSaveChanges = -1;
constexpr int wdFormatDocument = 0;
constexpr int wdFormatRTF = 6;
constexpr int wdSeekMainDocument = 0;
constexpr int wdDialogMailMergeOpenDataSource = 81;
constexpr int wdDialogMailMergeQueryOptions = 681;

// Error numbers the stand-in raises.
constexpr int kErrNoObject = 429;            // no running object of that name
constexpr int kErrClipboard = 521;           // the clipboard could not be opened
constexpr int kErrCommandFailed = 4198;      // a command that failed
constexpr int kErrNoDocument = 4248;         // no document is open
constexpr int kErrNotAvailable = 4605;       // not available in this state
constexpr int kErrFileNotFound = 5174;       // a file that does not exist
constexpr int kErrBadFile = 5151;            // a file that cannot be read
constexpr int kErrDataSource = 5922;         // a data source that cannot be opened
constexpr int kErrNoMember = 5941;           // no such member of a collection
constexpr int kErrServerGone = -2147023174;  // the program has ended
constexpr int kErrBadTemplate = 5180;        // a template that cannot be attached

class Application;
class Document;

// MailMerge.OpenDataSource's fourteen named arguments.
struct OpenDataSourceArgs {
    std::string Name;
    std::optional<bool> ConfirmConversions;
    std::optional<bool> ReadOnly;
    std::optional<bool> LinkToSource;
    std::optional<bool> AddToRecentFiles;
    std::optional<std::string> PasswordDocument;
    std::optional<std::string> PasswordTemplate;
    std::optional<std::string> WritePasswordDocument;
    std::optional<std::string> WritePasswordTemplate;
    std::optional<bool> Revert;
    std::optional<int> Format;
    std::optional<std::string> Connection;
    std::optional<std::string> SQLStatement;
    std::optional<std::string> SQLStatement1;
};

struct InsertFileArgs {
    std::string FileName;
    std::optional<std::string> Range;
    std::optional<bool> ConfirmConversions;
    std::optional<bool> Link;
    std::optional<bool> Attachment;
};

struct CreateNewDocumentArgs {
    std::optional<std::string> Address;
    std::optional<std::string> AutoText;
    std::optional<bool> ExtractAddress;
};

namespace detail {
struct DocState;
}

// One field of the attached data source: its name and its value in the current record.
class DataField {
public:
    std::string Name() const;
    std::string Value() const;

    DataField(std::shared_ptr<detail::DocState> doc, int index) : doc_(std::move(doc)), index_(index) {}

private:
    std::shared_ptr<detail::DocState> doc_;
    int index_;
};

class MailMergeDataSource {
public:
    // A handle on one of the stand-in's documents (made by the stand-in itself).
    explicit MailMergeDataSource(std::shared_ptr<detail::DocState> doc) : doc_(std::move(doc)) {}
    int FirstRecord() const;
    void SetFirstRecord(int record);
    int LastRecord() const;
    void SetLastRecord(int record);
    int DataFieldsCount() const;
    DataField DataFields(int index) const;  // 1-based
    std::string Name() const;
    // The query the merge follows (SQLStatement & SQLStatement1 as OpenDataSource or the query
    // options set it); setting it gives any attached source, an address book too, a query.
    std::string QueryString() const;
    void SetQueryString(const std::string& query);

private:
    std::shared_ptr<detail::DocState> doc_;
};

class MailMerge {
public:
    // A handle on one of the stand-in's documents (made by the stand-in itself).
    explicit MailMerge(std::shared_ptr<detail::DocState> doc) : doc_(std::move(doc)) {}
    int MainDocumentType() const;
    void SetMainDocumentType(int type);
    void UseAddressBook(const std::string& Type);
    void OpenDataSource(const OpenDataSourceArgs& args);
    void SetDestination(int destination);
    void SetMailAsAttachment(bool on);
    void SetMailAddressFieldName(const std::string& name);
    void SetMailSubject(const std::string& subject);
    void SetSuppressBlankLines(bool on);
    MailMergeDataSource DataSource() const;
    // Merges into a new document, which becomes the active document. No document is made, and
    // the word processor's message says why, when no record is left or when the query filters
    // or sorts by a field the source lacks (the message names it).
    void Execute(std::optional<bool> Pause = std::nullopt);

private:
    std::shared_ptr<detail::DocState> doc_;
};

class Variables {
public:
    // A handle on one of the stand-in's documents (made by the stand-in itself).
    explicit Variables(std::shared_ptr<detail::DocState> doc) : doc_(std::move(doc)) {}
    // Raises kErrCommandFailed when the document has a variable of that name already.
    void Add(const std::string& Name, const std::string& Value);
    std::string Value(const std::string& name) const;
    void SetValue(const std::string& name, const std::string& value);
    int Count() const;

private:
    std::shared_ptr<detail::DocState> doc_;
};

class Document {
public:
    // A handle on one of the stand-in's documents (made by the stand-in itself).
    explicit Document(std::shared_ptr<detail::DocState> doc) : doc_(std::move(doc)) {}
    std::string Name() const;
    std::string FullName() const;
    void Close(std::optional<int> SaveChanges = std::nullopt);
    void Activate();
    class MailMerge MailMerge() const;
    class Variables Variables() const;
    std::string AttachedTemplate() const;
    void SetAttachedTemplate(const std::string& path);
    void PrintPreview();
    void SaveAs(const std::string& FileName, std::optional<int> FileFormat = std::nullopt,
                std::optional<bool> AddToRecentFiles = std::nullopt);
    // The document as one RTF document (what SaveAs with format 6 writes).
    std::string Content() const;

private:
    std::shared_ptr<detail::DocState> doc_;
};

class Documents {
public:
    int Count() const;
    Document Add(std::optional<std::string> Template = std::nullopt);
    Document Open(const std::string& FileName, std::optional<bool> AddToRecentFiles = std::nullopt);
    Document Item(const std::string& name) const;  // Documents(name)
    Document Item(int index) const;                // Documents(1..Count)
};

// The selection of the active document.
class Selection {
public:
    void HomeKey(std::optional<int> Unit = std::nullopt);
    void EndKey(std::optional<int> Unit = std::nullopt);
    void WholeStory();
    void Delete(std::optional<int> Unit = std::nullopt, std::optional<int> Count = std::nullopt);
    // Inserts the clipboard's RTF (plain text when it holds none) at the selection.
    void Paste();
    void TypeBackspace();
    void TypeText(const std::string& text);
    void InsertFile(const InsertFileArgs& args);
};

class MailingLabel {
public:
    // A new, empty mailing-label main document, which becomes the active document.
    Document CreateNewDocument(const CreateNewDocumentArgs& args = {});
};

// One of the built-in dialogs: 81 (open the merge's data source) and 681 (query options).
// The person at the screen answers them (operator kinds "WordOpenDataSource" and
// "WordQueryOptions"): the answer's fields "Connection", "SQLStatement", "SQLStatement1", or its
// value (a session script's: the connection of 81, the query of 681), are what the dialog
// returns; answer 2 (Cancel) makes Execute fail (81) or Display return 0 (681). The query
// options also show the attached source: "DataSource" (its file), "DataTable" (a database's
// table, else "") and "DataFields" (its field names, TAB between them).
// The program's other questions: "WordStartup" (its start-up dialog), "WordPrintPreview" (the
// person ends the preview), "WordMessage" (a merge without records), "WordInvalidMergeField"
// (a merge field the data lacks; Cancel stops the merge).
class Dialog {
public:
    int Type() const { return type_; }
    void SetName(const std::string& name);
    std::string Name() const;
    std::string Connection() const;
    std::string SQLStatement() const;
    std::string SQLStatement1() const;
    int Display();
    int Show();
    void Execute();

private:
    friend class Application;
    explicit Dialog(int type) : type_(type) {}
    int type_;
    struct Settings {
        std::string name;
        std::string connection;
        std::string sql;
        std::string sql1;
        bool answered = false;
    };
    std::shared_ptr<Settings> settings_ = std::make_shared<Settings>();
};

class Options {
public:
    std::string DefaultFilePath(int index) const;
    void SetDefaultFilePath(int index, const std::string& path);
};

class Zoom {
public:
    int PageFit() const;
    void SetPageFit(int fit);
};

class View {
public:
    int Type() const;
    void SetType(int type);
    int SeekView() const;
    void SetSeekView(int seek);
    class Zoom Zoom() const {
        return {};
    }
};

class Pane {
public:
    class View View() const {
        return {};
    }
};

class Window {
public:
    class View View() const {
        return {};
    }
    Pane ActivePane() const { return {}; }
};

class Application {
public:
    class Documents Documents() const {
        return {};
    }
    Document ActiveDocument() const;
    class Selection Selection() const {
        return {};
    }
    class MailingLabel MailingLabel() const {
        return {};
    }
    Dialog Dialogs(int type) const;
    class Options Options() const {
        return {};
    }
    Window ActiveWindow() const;
    std::string UserAddress() const;
    void SetUserAddress(const std::string& address);
    bool ScreenUpdating() const;
    void SetScreenUpdating(bool on);
    bool PrintPreview() const;
    void SetPrintPreview(bool on);
    // Ends the program: its windows go, the running object is withdrawn, documents are
    // dropped unsaved (the exit hook of the process keeps nothing of a program that quit).
    void Quit(std::optional<int> SaveChanges = std::nullopt);
};

// The running object registered under progId ("Word.Application"); raises kErrNoObject
// when none is registered.
std::shared_ptr<Application> GetActiveObject(const std::string& progId);

// Puts WINWORD.EXE into the machine's program table (after the machine is open).
void RegisterWordProgram();

}  // namespace word
