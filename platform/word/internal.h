// The stand-in's state, shared by its modules. Not for use outside platform/word.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/windows.h"
#include "platform/word/content.h"
#include "platform/word/control.h"
#include "platform/word/mergedata.h"
#include "platform/word/word.h"

namespace word::detail {

struct MergeSettings {
    int mainDocumentType = wdNotAMergeDocument;
    bool attached = false;   // a data source is attached
    std::string sourceName;  // its file, or the address book's type
    std::string connection;
    std::string sql;   // SQLStatement & SQLStatement1
    MergeTable table;  // every record, read when attached; the query applies at the merge
    int destination = wdSendToNewDocument;
    bool mailAsAttachment = false;
    std::string mailAddressFieldName;
    std::string mailSubject;
    bool suppressBlankLines = true;
    int firstRecord = wdDefaultFirstRecord;
    int lastRecord = wdDefaultLastRecord;
};

struct DocState {
    std::string name;
    std::string fullName;  // the file it was opened from or saved to, "" when never saved
    Content content;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string attachedTemplate = "Normal";
    MergeSettings merge;
    sys::HWND hwnd = 0;  // its own top-level window, 0 when it shares the main window
    bool open = true;
    bool changed = false;  // changed since it was made, opened or saved
};

struct WordState {
    StartOptions startOptions;
    bool running = false;
    bool registered = false;
    std::shared_ptr<Application> app;
    sys::HWND mainHwnd = 0;
    sys::HWND startupDialog = 0;
    sys::HWND previewHwnd = 0;
    std::uint32_t thread = 0;
    std::uint32_t process = 0;
    std::vector<std::shared_ptr<DocState>> docs;  // open documents, oldest first
    std::shared_ptr<DocState> active;
    int nextDocNumber = 1;
    int mergeResults = 0;  // merge results made: "Labels1", "Labels2", ...
    bool screenUpdating = true;
    int viewType = wdPrintView;
    int zoomPageFit = wdPageFitNone;
    int seekView = wdSeekMainDocument;
    bool printPreview = false;
    std::string userAddress;
    std::vector<std::pair<int, std::string>> filePaths;  // DefaultFilePath set by the program
    std::vector<Call> log;
    struct Failure {
        std::string member;
        int k;  // calls left until the failing one; 0 = every call
        int number;
        std::string description;
        bool once;  // gone once it fired
    };
    std::vector<Failure> failures;
    int exitHook = 0;
    bool outlivesProcess = false;
    std::vector<std::string> saved;  // program paths written on the way out
};

WordState& State();

// Every member starts with Enter: it logs the call, raises a planned failure, and raises
// kErrServerGone when the program is not running.
void Enter(const std::string& member, std::vector<std::string> args = {});
[[noreturn]] void Fail(int number, const std::string& description);

// Argument texts for the log.
std::string Arg(const std::string& name, const std::string& value);
std::string Arg(const std::string& name, bool value);
std::string Arg(const std::string& name, int value);
template <class T>
void AddArg(std::vector<std::string>& args, const std::string& name, const std::optional<T>& value) {
    if (value) args.push_back(Arg(name, *value));
}

// The active document; raises kErrNoDocument when none is open.
DocState& ActiveDoc();
void CheckOpen(const DocState& doc);

// A top-level window of the program's (class "OpusApp" unless given), on top of the others.
sys::HWND CreateWordWindow(const std::string& title, const std::string& className = "OpusApp",
                           sys::HWND parent = 0);

// A new document (named "Document<n>" unless name is given) made active, in a window of its
// own under the "Word 2000" behaviour.
std::shared_ptr<DocState> NewDocument(Content content, const std::string& name = "");
// Makes the document active and its window the top one.
void ActivateDoc(const std::shared_ptr<DocState>& doc);
// Drops the document and its window.
void CloseDoc(const std::shared_ptr<DocState>& doc);

// The text of a field's instruction (escapes decoded, nested groups included, par and line as
// LF), for the field group whose "{" is at open and whose "}" is at close.
std::string FieldInstruction(std::string_view body, std::size_t open, std::size_t close);
// The instruction's first word in capitals: the field's kind ("MERGEFIELD", "BARCODE", ...).
std::string FieldKind(const std::string& instruction);

// The merge: a new document holding one copy of the main document's body per sheet.
std::shared_ptr<DocState> RunMerge(DocState& main);
// Gives the attached source the query (SQLStatement & SQLStatement1). A database's table comes
// from the query: a query naming another table reads that one, and one that names none in the
// form the source takes is refused (kErrDataSource) before anything changes.
void SetMergeQuery(DocState& doc, const std::string& sql);

// Reads a document file (RTF, a Word 97 document, or plain text); raises kErrFileNotFound /
// kErrBadFile.
Content ReadDocumentFile(const std::string& programPath);
// The bytes begin as a compound file does (a Word 97 document); a file cut short within the
// signature counts too, so that it is refused as damaged rather than read as text.
bool LooksLikeWordDocument(const std::string& bytes);
// A Word 97 document's paragraphs and tables; raises kErrBadFile with the reason when it
// cannot be read or holds more than text.
Content Word97Content(const std::string& bytes, const std::string& programPath);
void WriteDocumentFile(const std::string& programPath, const std::string& rtfText);

}  // namespace word::detail
