// The mail merge: attaching a data source (a file or an address book), its fields, and the
// merge itself, which repeats the main document's body once per sheet of records.
//
// Fields in the main document: MERGEFIELD name gives the current record's value; NEXT moves
// to the next record; every other field (BARCODE, ...) stays a field, with the fields nested
// in it filled; a BARCODE field of a postal address gets its bars as its result. A sheet ends with the next
// record; sheets are separated by section breaks. What a sheet holds after its NEXT fields have
// passed the last record is left empty, as unused labels are: its text and fields are dropped,
// its paragraphs, cells and rows stay.
#include <map>

#include "platform/operator/operator.h"
#include "platform/rtf/escape.h"
#include "platform/rtf/lines.h"
#include "platform/rtf/token.h"
#include "platform/runtime/text.h"
#include "platform/word/barcodefield.h"
#include "platform/word/internal.h"

namespace word {

namespace detail {

std::string FieldInstruction(std::string_view body, std::size_t open, std::size_t close) {
    std::size_t at = rtf::FindWord(body, "fldinst", open);
    if (at == rtf::npos || at > close) return "";
    rtf::Tokenizer tok(body.substr(0, close));
    tok.Seek(at);
    tok.Next();  // \fldinst
    std::string text;
    int depth = 0;
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        if (t.kind == rtf::TokenKind::GroupOpen) {
            ++depth;
        } else if (t.kind == rtf::TokenKind::GroupClose) {
            if (--depth < 0) break;
        } else if (t.kind == rtf::TokenKind::Text) {
            text.append(body.substr(t.begin, t.size()));
        } else if (t.IsWord("par") || t.IsWord("line")) {
            text.push_back('\n');
        } else if (t.kind == rtf::TokenKind::HexByte) {
            text.push_back(static_cast<char>(t.byte));
        } else if (t.kind == rtf::TokenKind::Symbol && t.name != "*") {
            text.append(t.name);
        }
    }
    return text;
}

std::string FieldKind(const std::string& instruction) {
    std::string_view s = rt::TrimLeftBlanks(instruction);
    return rt::UCase(s.substr(0, s.find_first_of(" \t\\\"")));
}

namespace {

std::map<std::string, MergeTable>& AddressBooks() {
    static std::map<std::string, MergeTable> books;
    return books;
}

// The records the merge uses: the attached table with the query applied. A query naming a field
// the table lacks leaves it whole; that field's name goes to unknownField.
MergeTable Records(const DocState& doc, std::string* unknownField = nullptr) {
    MergeTable t = doc.merge.table;
    const std::string unknown = ApplyQuery(t, doc.merge.sql);
    if (unknownField) *unknownField = unknown;
    return t;
}

// The word processor's message box, with OK alone.
void ShowWordMessage(const std::string& text) {
    op::Shown shown;
    shown.kind = "WordMessage";
    shown.title = "Microsoft Word";
    shown.text = text;
    op::Ask(shown);
}

void CheckAttached(const DocState& doc) {
    if (!doc.merge.attached) {
        Fail(kErrNotAvailable,
             "This method or property is not available because the document has no data source.");
    }
}

// The field name of a MERGEFIELD instruction: the word after it, quotes taken off.
std::string MergeFieldName(const std::string& instruction) {
    std::string_view s = rt::TrimLeftBlanks(instruction);
    s.remove_prefix(std::min<std::size_t>(s.size(), 10));  // "MERGEFIELD"
    s = rt::TrimLeftBlanks(s);
    if (!s.empty() && s.front() == '"') {
        s.remove_prefix(1);
        return std::string(s.substr(0, s.find('"')));
    }
    return std::string(s.substr(0, s.find_first_of(" \t\\")));
}

struct MergeRun {
    const MergeTable& table;
    int record;  // 1-based row of the table
    int last;
    bool suppressBlankLines = false;
    bool cancelled = false;
};

// The body with MERGEFIELD and NEXT fields carried out for the current record. A value that
// goes into another field's instruction (the address of a BARCODE field) is written in field
// syntax, so that a quote in it does not end the field's quoted argument.
std::string Substitute(std::string_view body, MergeRun& run) {
    std::string out;
    rtf::BlankLines lines(run.suppressBlankLines && run.record <= run.last);
    std::size_t fieldEnd = rtf::npos;  // the end of the field whose instruction is being read
    std::size_t lastAppend = 0;        // where the token appended last starts in out
    rtf::Tokenizer tok(body);
    for (rtf::Token t = tok.Next(); t.kind != rtf::TokenKind::End; t = tok.Next()) {
        if (fieldEnd != rtf::npos && t.begin > fieldEnd) fieldEnd = rtf::npos;
        if (t.kind == rtf::TokenKind::GroupOpen) {
            rtf::Token next = tok.Peek();
            if (next.IsWord("field")) {
                const std::size_t close = rtf::GroupEnd(body, t.begin);
                if (close != rtf::npos && run.record > run.last) {
                    tok.Seek(close + 1);
                    continue;
                }
                if (close != rtf::npos) {
                    const std::string instruction = FieldInstruction(body, t.begin, close);
                    const std::string kind = FieldKind(instruction);
                    if (kind == "NEXT") {
                        ++run.record;
                        tok.Seek(close + 1);
                        continue;
                    }
                    if (kind == "MERGEFIELD") {
                        const std::string name = MergeFieldName(instruction);
                        if (run.table.Column(name) < 0) {
                            op::Shown shown;
                            shown.kind = "WordInvalidMergeField";
                            shown.text = name;
                            shown.title = "Invalid Merge Field";
                            shown.buttons = 1;
                            if (op::Ask(shown).result == 2) {
                                run.cancelled = true;
                                return out;
                            }
                        }
                        const std::string value =
                            run.record <= run.last ? run.table.Value(run.record, name) : std::string();
                        lines.MergeField();
                        if (!value.empty()) lines.Content();
                        out += "{";
                        rtf::EscapeOptions options;
                        options.lineBreak = "\\line ";
                        options.dropNulAndSoh = true;
                        options.fieldText = fieldEnd != rtf::npos;
                        rtf::AppendEscaped(out, value, options);
                        out += "}";
                        tok.Seek(close + 1);
                        continue;
                    }
                    lines.Content();
                    if (fieldEnd == rtf::npos) fieldEnd = close;
                }
            }
        }
        if (run.record > run.last && rtf::StandsForText(t)) continue;
        if (fieldEnd == rtf::npos) {
            if (rtf::StandsForText(t)) {
                lines.Content();
            } else if (t.IsWord("par")) {
                if (!lines.KeepMark(out.size(), t.size())) {
                    // Left out; a word before it keeps its blank, so what follows cannot join it.
                    if (rtf::EndsInOpenWord(std::string_view(out).substr(lastAppend))) out += ' ';
                    continue;
                }
            } else if (t.IsWord("cell")) {
                lines.EndText(out);
            } else if (t.IsWord("row") || t.IsWord("sect")) {
                lines.Restart();
            }
        }
        lastAppend = out.size();
        out.append(body.substr(t.begin, t.size()));
    }
    return out;
}

// A sheet after a section break, its first paragraph also breaking the page: other readers
// of RTF pass over a section break that a table follows at once and lay the sheets out on one
// page.
std::string OnANewPage(std::string sheet) {
    const std::size_t pard = rtf::FindWord(sheet, "pard");
    if (pard != rtf::npos) sheet.insert(pard + 5, "\\pagebb");
    return sheet;
}

}  // namespace

std::shared_ptr<DocState> RunMerge(DocState& main) {
    std::string unknownField;
    const MergeTable table = Records(main, &unknownField);
    if (!unknownField.empty()) {
        ShowWordMessage(
            "Word could not merge the main document with the data source because your query options "
            "filter or sort by the field \"" +
            unknownField + "\", which the data source does not have.");
        return nullptr;
    }
    const int rows = static_cast<int>(table.rows.size());
    const int first = std::max(1, main.merge.firstRecord);
    const int last =
        main.merge.lastRecord == wdDefaultLastRecord ? rows : std::min(rows, main.merge.lastRecord);
    if (first > last) {
        ShowWordMessage(
            "Word could not merge the main document with the data source because the data records were empty "
            "or no data records matched your query options.");
        return nullptr;
    }
    MergeRun run{table, first, last, main.merge.suppressBlankLines};
    std::string body;
    const std::string& mainBody = main.content.Body();
    while (run.record <= run.last) {
        if (body.empty()) {
            body = Substitute(mainBody, run);
        } else {
            body += "\\sect ";
            body += OnANewPage(Substitute(mainBody, run));
        }
        if (run.cancelled) return nullptr;
        ++run.record;
    }
    Content content = WithBarcodeResults(Content::FromRtf("{\\rtf1" + main.content.Prolog() + body + "}"));
    auto result = NewDocument(std::move(content), "Labels" + std::to_string(++State().mergeResults));
    result->changed = true;
    return result;
}

void SetMergeQuery(DocState& doc, const std::string& sql) {
    if (IsAccessDatabase(doc.merge.sourceName)) {
        doc.merge.table = ReadMergeSource(doc.merge.sourceName, doc.merge.connection, sql);
    }
    doc.merge.sql = sql;
}

}  // namespace detail

using namespace detail;

void SetAddressBook(const std::string& type, const std::vector<std::vector<std::string>>& rows) {
    AddressBooks()[rt::LCase(type)] = TableWithNamesRow(rows);
}

void ClearAddressBooks() { AddressBooks().clear(); }

int MailMerge::MainDocumentType() const {
    Enter("MailMerge.MainDocumentType");
    CheckOpen(*doc_);
    return doc_->merge.mainDocumentType;
}

void MailMerge::SetMainDocumentType(int type) {
    Enter("MailMerge.MainDocumentType=", {Arg("", type)});
    CheckOpen(*doc_);
    doc_->merge.mainDocumentType = type;
}

void MailMerge::UseAddressBook(const std::string& Type) {
    Enter("MailMerge.UseAddressBook", {Arg("Type", Type)});
    CheckOpen(*doc_);
    const std::string kind = rt::LCase(Type);
    MergeTable table;
    if (auto it = AddressBooks().find(kind); it != AddressBooks().end()) {
        table = it->second;
    } else if (kind == "pab") {
        // A mail program's comma export, whatever the machine's list separator; a missing or
        // unreadable book fails here.
        table = ReadMergeSource(AddressBookPath(), "", "", ",");
    } else {
        Fail(kErrDataSource, "Word was unable to open the data source.");
    }
    doc_->merge.attached = true;
    doc_->merge.sourceName = Type;
    doc_->merge.connection.clear();
    doc_->merge.sql.clear();
    doc_->merge.table = std::move(table);
}

void MailMerge::OpenDataSource(const OpenDataSourceArgs& a) {
    std::vector<std::string> args{Arg("Name", a.Name)};
    AddArg(args, "ConfirmConversions", a.ConfirmConversions);
    AddArg(args, "ReadOnly", a.ReadOnly);
    AddArg(args, "LinkToSource", a.LinkToSource);
    AddArg(args, "AddToRecentFiles", a.AddToRecentFiles);
    AddArg(args, "PasswordDocument", a.PasswordDocument);
    AddArg(args, "PasswordTemplate", a.PasswordTemplate);
    AddArg(args, "WritePasswordDocument", a.WritePasswordDocument);
    AddArg(args, "WritePasswordTemplate", a.WritePasswordTemplate);
    AddArg(args, "Revert", a.Revert);
    AddArg(args, "Format", a.Format);
    AddArg(args, "Connection", a.Connection);
    AddArg(args, "SQLStatement", a.SQLStatement);
    AddArg(args, "SQLStatement1", a.SQLStatement1);
    Enter("MailMerge.OpenDataSource", args);
    CheckOpen(*doc_);
    if (a.Name.empty()) Fail(kErrDataSource, "Word was unable to open the data source.");
    const std::string connection = a.Connection.value_or("");
    const std::string sql = a.SQLStatement.value_or("") + a.SQLStatement1.value_or("");
    MergeTable table = ReadMergeSource(a.Name, connection, sql);
    doc_->merge.attached = true;
    doc_->merge.sourceName = a.Name;
    doc_->merge.connection = connection;
    doc_->merge.sql = sql;
    doc_->merge.table = std::move(table);
    if (doc_->merge.mainDocumentType == wdNotAMergeDocument) doc_->merge.mainDocumentType = wdMailingLabels;
}

void MailMerge::SetDestination(int destination) {
    Enter("MailMerge.Destination=", {Arg("", destination)});
    CheckOpen(*doc_);
    doc_->merge.destination = destination;
}

void MailMerge::SetMailAsAttachment(bool on) {
    Enter("MailMerge.MailAsAttachment=", {Arg("", on)});
    CheckOpen(*doc_);
    doc_->merge.mailAsAttachment = on;
}

void MailMerge::SetMailAddressFieldName(const std::string& name) {
    Enter("MailMerge.MailAddressFieldName=", {Arg("", name)});
    CheckOpen(*doc_);
    doc_->merge.mailAddressFieldName = name;
}

void MailMerge::SetMailSubject(const std::string& subject) {
    Enter("MailMerge.MailSubject=", {Arg("", subject)});
    CheckOpen(*doc_);
    doc_->merge.mailSubject = subject;
}

void MailMerge::SetSuppressBlankLines(bool on) {
    Enter("MailMerge.SuppressBlankLines=", {Arg("", on)});
    CheckOpen(*doc_);
    doc_->merge.suppressBlankLines = on;
}

MailMergeDataSource MailMerge::DataSource() const {
    Enter("MailMerge.DataSource");
    CheckOpen(*doc_);
    return MailMergeDataSource(doc_);
}

void MailMerge::Execute(std::optional<bool> Pause) {
    std::vector<std::string> args;
    AddArg(args, "Pause", Pause);
    Enter("MailMerge.Execute", args);
    CheckOpen(*doc_);
    CheckAttached(*doc_);
    if (doc_->merge.destination != wdSendToNewDocument) {
        Fail(kErrCommandFailed, "The merge can only go to a new document here.");
    }
    RunMerge(*doc_);
}

int MailMergeDataSource::FirstRecord() const {
    Enter("DataSource.FirstRecord");
    CheckOpen(*doc_);
    return doc_->merge.firstRecord;
}

void MailMergeDataSource::SetFirstRecord(int record) {
    Enter("DataSource.FirstRecord=", {Arg("", record)});
    CheckOpen(*doc_);
    CheckAttached(*doc_);
    doc_->merge.firstRecord = record;
}

int MailMergeDataSource::LastRecord() const {
    Enter("DataSource.LastRecord");
    CheckOpen(*doc_);
    return doc_->merge.lastRecord;
}

void MailMergeDataSource::SetLastRecord(int record) {
    Enter("DataSource.LastRecord=", {Arg("", record)});
    CheckOpen(*doc_);
    CheckAttached(*doc_);
    doc_->merge.lastRecord = record;
}

int MailMergeDataSource::DataFieldsCount() const {
    Enter("DataFields.Count");
    CheckOpen(*doc_);
    CheckAttached(*doc_);
    return static_cast<int>(doc_->merge.table.names.size());
}

DataField MailMergeDataSource::DataFields(int index) const {
    Enter("DataFields.Item", {Arg("Index", index)});
    CheckOpen(*doc_);
    CheckAttached(*doc_);
    if (index < 1 || index > static_cast<int>(doc_->merge.table.names.size())) {
        Fail(kErrNoMember, "The requested member of the collection does not exist.");
    }
    return DataField(doc_, index);
}

std::string MailMergeDataSource::Name() const {
    Enter("DataSource.Name");
    CheckOpen(*doc_);
    return doc_->merge.sourceName;
}

std::string MailMergeDataSource::QueryString() const {
    Enter("DataSource.QueryString");
    CheckOpen(*doc_);
    return doc_->merge.sql;
}

void MailMergeDataSource::SetQueryString(const std::string& query) {
    Enter("DataSource.QueryString=", {Arg("", query)});
    CheckOpen(*doc_);
    CheckAttached(*doc_);
    SetMergeQuery(*doc_, query);
}

std::string DataField::Name() const {
    Enter("DataField.Name");
    CheckOpen(*doc_);
    return doc_->merge.table.names.at(static_cast<std::size_t>(index_ - 1));
}

std::string DataField::Value() const {
    Enter("DataField.Value");
    CheckOpen(*doc_);
    const MergeTable t = Records(*doc_);
    return t.Value(1, t.names.at(static_cast<std::size_t>(index_ - 1)));
}

}  // namespace word
