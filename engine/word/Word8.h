// The word processor's modules behind the dispatch layer: the connection, the hand-over of the
// label document (two roads: the word processor merges, or the own merge's sheets are
// inserted), and the services the pages need (data-source fields, the return address, the
// default folder, the word processor's data-source and query dialogs, file conversion, the
// print preview's end, housekeeping).
//
// Every routine catches the word processor's failures (word::AutomationError) at its own
// boundary and reports them as its table says: a report and the end of the run, a report and a
// failure result, or only a failure result. Clipboard error 521 asks Retry/Cancel; Retry runs
// the failed call again.
#pragma once
#include <memory>
#include <string>

#include "platform/word/word.h"

namespace kelto {

// The word processor's application object; null until Word8Connect, released at shutdown.
extern std::shared_ptr<word::Application> gWordApp;
// The mailing-label main document that Word8DataSourceOpen made.
extern std::string gMainDocName;
// The query captured from the word processor's query-options dialog. The word processor's merge
// gets it when the source is attached (an address book's as its data source's query string);
// the own merge of a comma or tab file follows it too.
extern std::string gQuerySQL;
extern std::string gQuerySQL1;
// The source the captured query was made for: the data file and its description, as the last
// Word8DataSourceOpen before the query-options dialog was given them, TAB between them; empty
// while no query is captured.
extern std::string gQuerySource;
// Set by dispLabelMakeRTF when the merge produced no document (the word processor's merge was
// cancelled, no record matched or the query named a field the source lacks; or the query kept
// no record of the own merge's file or named a field it lacks): the user was told, the main
// document (if any) is closed, and the page stays.
extern bool gMergeNoResult;

// The time the connection waits for the running object, in seconds.
constexpr double kWordConnectLimitSeconds = 60.0;

// Obtains gWordApp from the running object "Word.Application", letting the event loop run
// between attempts; after 60 seconds ShutDownWizard.
void Word8Connect();

// ---- The hand-over ----
// Attaches the data source to a new mailing-label main document. For an address book (a name
// without "\") sBookCode receives the book's code; the caller's sDataFile is left alone.
bool Word8DataSourceOpen(const std::string& sDataFile, std::string sQuery, std::string* sBookCode = nullptr);
bool Word8LabelMakeRTFPrep(const std::string& sDataFile, const std::string& sQuery, const std::string& sRTF,
                           const std::string& sMarginsRTF);
bool Word8LabelMakeRTF(const std::string& sDataFile, const std::string& sQuery);
bool Word8LabelMakeRTFMrg(const std::string& sRTF);
void Word8AttachTemplate(const std::string& sTemplate);
void MacroSecurityNotice();

// ---- Services for the pages ----
long Word8GetDataFields(std::string& sDataFile, std::string& sQuery);
std::string Word8GetReturnAddress();
std::string Word8DefaultDirGet(int iIndex);
bool Word8GetNewDataFile(std::string& sName);
void Word8QueryOptions();
void Word8DataSourceClose();
void Word8ClearQuery();
// Word8ClearQuery unless the captured query was made for this source (the data file and its
// description, compared exactly): choosing the same source again keeps its filter and order.
void Word8ClearQueryOfOtherSource(const std::string& sDataFile, const std::string& sQuery);
bool Word8ConvertFile(const std::string& sFile, const std::string& sNewFile, int iFormat);
void Word8PrintPreviewExit();
void Word8CloseNoSave();
// The active document's name ("" when none or on a failure); whether a document of that name is
// open (False for "" and on a failure). Neither reports a failure: the finish page asks them to
// tell its preview document from the user's own.
std::string Word8ActiveDocName();
bool Word8IsDocumentOpen(const std::string& name);
void Word8ScreenUpdating(bool bOn);
void Word8FileNew(bool bOnlyIfNone);

void ResetWord8State();

}  // namespace kelto
