// Documents: the collection, one document, its variables, the selection, mailing labels,
// reading and writing document files.
#include <filesystem>

#include "platform/operator/operator.h"
#include "platform/rtf/escape.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/clipboard.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"
#include "platform/system/machine.h"
#include "platform/system/windows.h"
#include "platform/word/barcodefield.h"
#include "platform/word/internal.h"

namespace word {

namespace detail {

Content ReadDocumentFile(const std::string& programPath) {
    std::string host;
    try {
        host = sys::ResolvePath(programPath);
    } catch (const rt::RtError&) {
        Fail(kErrFileNotFound, "This file could not be found.\r\n(" + programPath + ")");
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(host, ec)) {
        Fail(kErrFileNotFound, "This file could not be found.\r\n(" + programPath + ")");
    }
    auto bytes = sys::ReadHostBytes(host);
    if (!bytes) Fail(kErrBadFile, "Word cannot open this file.\r\n(" + programPath + ")");
    if (LooksLikeWordDocument(*bytes)) return Word97Content(*bytes, programPath);
    if (Content::LooksLikeRtf(*bytes)) return Content::FromRtf(*bytes);
    return Content::FromPlainText(*bytes);
}

void WriteDocumentFile(const std::string& programPath, const std::string& rtfText) {
    std::string host;
    try {
        host = sys::ResolvePath(programPath);
    } catch (const rt::RtError&) {
        Fail(kErrFileNotFound, "The path is not valid.\r\n(" + programPath + ")");
    }
    if (!sys::ReplaceHostFile(host, rtfText)) {
        Fail(kErrCommandFailed, "Word cannot save this file.\r\n(" + programPath + ")");
    }
}

namespace {

std::shared_ptr<DocState> FindDoc(const std::string& name) {
    const std::string key = rt::LCase(name);
    for (const auto& d : State().docs) {
        if (rt::LCase(d->name) == key || rt::LCase(d->fullName) == key) return d;
    }
    return nullptr;
}

// The file name part of a program path.
std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

}  // namespace detail

using namespace detail;

// ---- Documents ----

int Documents::Count() const {
    Enter("Documents.Count");
    return static_cast<int>(State().docs.size());
}

Document Documents::Add(std::optional<std::string> Template) {
    std::vector<std::string> args;
    AddArg(args, "Template", Template);
    Enter("Documents.Add", args);
    if (Template && !Template->empty() && rt::LCase(*Template) != "normal" &&
        !sys::ProgramFileExists(*Template)) {
        Fail(kErrFileNotFound, "This file could not be found.\r\n(" + *Template + ")");
    }
    auto doc = NewDocument(Content());
    if (Template && !Template->empty()) doc->attachedTemplate = *Template;
    return Document(doc);
}

Document Documents::Open(const std::string& FileName, std::optional<bool> AddToRecentFiles) {
    std::vector<std::string> args{Arg("FileName", FileName)};
    AddArg(args, "AddToRecentFiles", AddToRecentFiles);
    Enter("Documents.Open", args);
    std::string full;
    try {
        full = sys::FullPath(FileName);
    } catch (const rt::RtError&) {
        Fail(kErrFileNotFound, "This file could not be found.\r\n(" + FileName + ")");
    }
    if (auto open = FindDoc(full)) {
        ActivateDoc(open);
        return Document(open);
    }
    Content content = ReadDocumentFile(full);
    auto variables = content.Variables();
    auto doc = NewDocument(std::move(content), BaseName(full));
    doc->fullName = full;
    doc->variables = std::move(variables);
    return Document(doc);
}

Document Documents::Item(const std::string& name) const {
    Enter("Documents.Item", {Arg("Index", name)});
    auto doc = FindDoc(name);
    if (!doc) Fail(kErrNoMember, "The requested member of the collection does not exist.");
    return Document(doc);
}

Document Documents::Item(int index) const {
    Enter("Documents.Item", {Arg("Index", index)});
    const auto& docs = State().docs;
    if (index < 1 || index > static_cast<int>(docs.size())) {
        Fail(kErrNoMember, "The requested member of the collection does not exist.");
    }
    return Document(docs[static_cast<std::size_t>(index - 1)]);
}

// ---- Document ----

std::string Document::Name() const {
    Enter("Document.Name");
    CheckOpen(*doc_);
    return doc_->name;
}

std::string Document::FullName() const {
    Enter("Document.FullName");
    CheckOpen(*doc_);
    return doc_->fullName.empty() ? doc_->name : doc_->fullName;
}

void Document::Close(std::optional<int> SaveChanges) {
    std::vector<std::string> args;
    AddArg(args, "SaveChanges", SaveChanges);
    Enter("Document.Close", args);
    CheckOpen(*doc_);
    if (SaveChanges && *SaveChanges == wdSaveChanges) {
        if (doc_->fullName.empty()) Fail(kErrCommandFailed, "The document has never been saved.");
        WriteDocumentFile(doc_->fullName, doc_->content.ToRtf(doc_->variables));
    }
    if (State().printPreview && State().active == doc_) EndPrintPreview();
    CloseDoc(doc_);
}

void Document::Activate() {
    Enter("Document.Activate");
    CheckOpen(*doc_);
    ActivateDoc(doc_);
}

MailMerge Document::MailMerge() const {
    Enter("Document.MailMerge");
    CheckOpen(*doc_);
    return word::MailMerge(doc_);
}

Variables Document::Variables() const {
    Enter("Document.Variables");
    CheckOpen(*doc_);
    return word::Variables(doc_);
}

std::string Document::AttachedTemplate() const {
    Enter("Document.AttachedTemplate");
    CheckOpen(*doc_);
    return doc_->attachedTemplate;
}

void Document::SetAttachedTemplate(const std::string& path) {
    Enter("Document.AttachedTemplate=", {Arg("", path)});
    CheckOpen(*doc_);
    if (path.empty() || !sys::ProgramFileExists(path)) {
        Fail(kErrBadTemplate, "Word cannot open the template.\r\n(" + path + ")");
    }
    doc_->attachedTemplate = path;
    doc_->changed = true;
}

void Document::PrintPreview() {
    Enter("Document.PrintPreview");
    CheckOpen(*doc_);
    WordState& s = State();
    ActivateDoc(doc_);
    if (s.printPreview) return;
    s.printPreview = true;
    const std::string title = "Microsoft Word - " + doc_->name + " (Preview)";
    if (s.startOptions.windowPerDocument) {
        s.previewHwnd = CreateWordWindow(title);
    } else if (sys::IsWindow(s.mainHwnd)) {
        sys::SetWindowText(s.mainHwnd, title);
    }
    // The person at the screen looks at the preview and closes it; asked at the second round
    // of the event loop from now, after the caller has found the preview's window.
    sys::PostWork([] {
        sys::PostWork([] {
            if (!State().printPreview) return;
            op::Shown shown;
            shown.kind = "WordPrintPreview";
            shown.text = State().active ? State().active->name : "";
            shown.title = "Print Preview";
            op::Ask(shown);
            EndPrintPreview();
        });
    });
}

void Document::SaveAs(const std::string& FileName, std::optional<int> FileFormat,
                      std::optional<bool> AddToRecentFiles) {
    std::vector<std::string> args{Arg("FileName", FileName)};
    AddArg(args, "FileFormat", FileFormat);
    AddArg(args, "AddToRecentFiles", AddToRecentFiles);
    Enter("Document.SaveAs", args);
    CheckOpen(*doc_);
    const int format = FileFormat.value_or(wdFormatDocument);
    if (format != wdFormatDocument && format != wdFormatRTF) {
        Fail(kErrCommandFailed, "This file format is not available.");
    }
    std::string full;
    try {
        full = sys::FullPath(FileName);
    } catch (const rt::RtError&) {
        Fail(kErrFileNotFound, "The path is not valid.\r\n(" + FileName + ")");
    }
    // Both formats are written as RTF: the stand-in has no binary document writer, and the
    // readers of this system take a document by its content.
    WriteDocumentFile(full, doc_->content.ToRtf(doc_->variables));
    doc_->fullName = full;
    doc_->changed = false;
    doc_->name = BaseName(full);
    if (doc_->hwnd != 0) sys::SetWindowText(doc_->hwnd, "Microsoft Word - " + doc_->name);
}

std::string Document::Content() const {
    CheckOpen(*doc_);
    return doc_->content.ToRtf(doc_->variables);
}

// ---- Variables ----

void Variables::Add(const std::string& Name, const std::string& Value) {
    Enter("Variables.Add", {Arg("Name", Name), Arg("Value", Value)});
    CheckOpen(*doc_);
    for (const auto& [name, value] : doc_->variables) {
        if (rt::LCase(name) == rt::LCase(Name)) Fail(kErrCommandFailed, "This variable name already exists.");
    }
    doc_->variables.emplace_back(Name, Value);
    doc_->changed = true;
}

std::string Variables::Value(const std::string& name) const {
    Enter("Variable.Value", {Arg("Name", name)});
    CheckOpen(*doc_);
    for (const auto& [n, v] : doc_->variables) {
        if (rt::LCase(n) == rt::LCase(name)) return v;
    }
    Fail(kErrNoMember, "The requested member of the collection does not exist.");
}

void Variables::SetValue(const std::string& name, const std::string& value) {
    Enter("Variable.Value=", {Arg("Name", name), Arg("", value)});
    CheckOpen(*doc_);
    for (auto& [n, v] : doc_->variables) {
        if (rt::LCase(n) == rt::LCase(name)) {
            v = value;
            return;
        }
    }
    Fail(kErrNoMember, "The requested member of the collection does not exist.");
}

int Variables::Count() const {
    Enter("Variables.Count");
    CheckOpen(*doc_);
    return static_cast<int>(doc_->variables.size());
}

// ---- Selection ----

namespace {
void CheckStoryUnit(const std::optional<int>& unit) {
    if (unit && *unit != wdStory) Fail(kErrCommandFailed, "This unit is not available here.");
}
void CheckCharacterUnit(const std::optional<int>& unit) {
    if (unit && *unit != wdCharacter) Fail(kErrCommandFailed, "This unit is not available here.");
}
}  // namespace

void Selection::HomeKey(std::optional<int> Unit) {
    std::vector<std::string> args;
    AddArg(args, "Unit", Unit);
    Enter("Selection.HomeKey", args);
    CheckStoryUnit(Unit);
    ActiveDoc().content.HomeStory();
}

void Selection::EndKey(std::optional<int> Unit) {
    std::vector<std::string> args;
    AddArg(args, "Unit", Unit);
    Enter("Selection.EndKey", args);
    CheckStoryUnit(Unit);
    ActiveDoc().content.EndStory();
}

void Selection::WholeStory() {
    Enter("Selection.WholeStory");
    ActiveDoc().content.WholeStory();
}

void Selection::Delete(std::optional<int> Unit, std::optional<int> Count) {
    std::vector<std::string> args;
    AddArg(args, "Unit", Unit);
    AddArg(args, "Count", Count);
    Enter("Selection.Delete", args);
    CheckCharacterUnit(Unit);
    DocState& doc = ActiveDoc();
    doc.content.Delete(Count.value_or(1));
    doc.changed = true;
}

void Selection::Paste() {
    Enter("Selection.Paste");
    DocState& doc = ActiveDoc();
    std::string rtfText, text;
    try {
        rtfText = sys::ClipboardGetText(sys::CF_RTF);
        if (rtfText.empty()) text = sys::ClipboardGetText(sys::CF_TEXT);
    } catch (const rt::RtError& e) {
        Fail(e.number, e.what());
    }
    if (!rtfText.empty()) {
        doc.content.Insert(WithBarcodeResults(Content::FromRtf(rtfText)));
        doc.changed = true;
    } else if (!text.empty()) {
        doc.content.InsertText(text);
        doc.changed = true;
    } else {
        Fail(kErrCommandFailed, "The clipboard is empty.");
    }
}

void Selection::TypeBackspace() {
    Enter("Selection.TypeBackspace");
    DocState& doc = ActiveDoc();
    doc.content.Backspace();
    doc.changed = true;
}

void Selection::TypeText(const std::string& text) {
    Enter("Selection.TypeText", {Arg("Text", text)});
    DocState& doc = ActiveDoc();
    doc.content.InsertText(text);
    doc.changed = true;
}

void Selection::InsertFile(const InsertFileArgs& args) {
    std::vector<std::string> log{Arg("FileName", args.FileName)};
    AddArg(log, "Range", args.Range);
    AddArg(log, "ConfirmConversions", args.ConfirmConversions);
    AddArg(log, "Link", args.Link);
    AddArg(log, "Attachment", args.Attachment);
    Enter("Selection.InsertFile", log);
    DocState& doc = ActiveDoc();
    doc.content.Insert(WithBarcodeResults(ReadDocumentFile(args.FileName)));
    doc.changed = true;
}

// ---- Mailing labels ----

Document MailingLabel::CreateNewDocument(const CreateNewDocumentArgs& args) {
    std::vector<std::string> log;
    AddArg(log, "Address", args.Address);
    AddArg(log, "AutoText", args.AutoText);
    AddArg(log, "ExtractAddress", args.ExtractAddress);
    Enter("MailingLabel.CreateNewDocument", log);
    // The label sheet of the default label: one table of three labels a row, the address
    // (empty) in each; the caller usually empties it at once.
    const std::string cellText = args.Address ? rtf::Escape(*args.Address) : std::string();
    std::string body = "\\sectd \\trowd \\trgaph0\\trrh1440 \\cellx3780\\cellx7560\\cellx11340";
    for (int i = 0; i < 3; ++i) body += "\\pard\\intbl " + cellText + "\\cell ";
    body += "\\row \\pard ";
    auto doc = NewDocument(
        Content::FromRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}" + body + "}"));
    doc->merge.mainDocumentType = wdMailingLabels;
    doc->changed = true;
    return Document(doc);
}

}  // namespace word
