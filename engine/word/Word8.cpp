// The connection to the word processor and the hand-over of the label document.
#include "engine/word/Word8.h"

#include "data/TextDB.h"
#include "engine/Products.h"
#include "engine/Registry.h"
#include "engine/WordWatch.h"
#include "engine/builder/RTF.h"
#include "engine/builder/RTF_Mrg.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/word/Word8_Internal.h"
#include "engine/word/modWord9.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/conv.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/system/clock.h"
#include "platform/system/windows.h"
#include "platform/word/mergequery.h"

namespace kelto {

// Empty until Word8Connect succeeds. App() raises error 91 while it is empty.
std::shared_ptr<word::Application> gWordApp;
std::string gMainDocName;
std::string gQuerySQL;
std::string gQuerySQL1;
std::string gQuerySource;
// Tells the caller that a merge ended without a result document, so the page stays. Cleared at the
// start of each dispLabelMakeRTF.
bool gMergeNoResult = false;

namespace word8 {

// The data file and query last passed to Word8DataSourceOpen, joined by a tab.
std::string gOpenedSource;

word::Application& App() {
    if (!gWordApp) throw word::AutomationError(91, "Object variable or With block variable not set");
    return *gWordApp;
}

// Repeats the call while it raises automation error 521 and the user answers Retry. Any other
// error passes out unchanged, and Cancel turns error 521 into ClipboardCancelled.
void Call(const std::string& procName, const std::function<void()>& call) {
    for (;;) {
        try {
            call();
            return;
        } catch (const word::AutomationError& e) {
            if (e.number != 521) throw;
            const int answer =
                forms::MsgBox("<#521> " + e.description + "\r\n(" + procName + ")", forms::vbRetryCancel);
            if (answer != forms::vbRetry) throw ClipboardCancelled(e);
        }
    }
}

// Stores the error number instead of raising it. On success err keeps its earlier value.
void Collect(int& err, const std::function<void()>& call) {
    try {
        call();
    } catch (const word::AutomationError& e) {
        err = e.number;
    }
}

bool IsWord2000() { return dispGetTarget() == "MSWord9"; }

// Two CutToken calls at tabs take the connection and the SQL from sQuery, and what is left becomes
// the second SQL part. sQuery is changed in place.
Description SplitDescription(std::string& sQuery) {
    Description d;
    d.connection = CutToken(sQuery, "\t");
    d.sql = CutToken(sQuery, "\t");
    d.sql1 = sQuery;
    return d;
}

// Fixed options: no conversion prompt, writable, linked, not added to recent files, no revert,
// format 0. Only the name and the description's three parts vary.
word::OpenDataSourceArgs DataSourceArgs(const std::string& name, const Description& d) {
    word::OpenDataSourceArgs args;
    args.Name = name;
    args.ConfirmConversions = false;
    args.ReadOnly = false;
    args.LinkToSource = true;
    args.AddToRecentFiles = false;
    args.Revert = false;
    args.Format = 0;
    args.Connection = d.connection;
    args.SQLStatement = d.sql;
    args.SQLStatement1 = d.sql1;
    return args;
}

}  // namespace word8

using namespace word8;

namespace {

constexpr const char* kSecurityKey = "Software\\Microsoft\\Office\\9.0\\Word\\Security";

void Hourglass() { forms::SetMousePointer(forms::vbHourglass); }
void DefaultPointer() { forms::SetMousePointer(forms::vbDefault); }

// The last four characters, lower-cased, name a text data file of the own merge.
bool IsTextDataFile(const std::string& path) {
    // A path shorter than four characters cannot hold an extension. "C:\DATA\LIST.CSV" gives
    // ".csv" → true; "list.xls" → false.
    if (path.size() < 4) return false;
    const std::string ext = rt::LCase(path.substr(path.size() - 4));
    return ext == ".csv" || ext == ".txt";
}

// The clipboard cleared and the text put on it as RTF; false when the user gave up.
bool PutOnClipboard(const std::string& rtfText) {
    // The && stops at a failed clear, so nothing is put on the clipboard then.
    return ClipboardClear() && ClipboardSetTextRetry(rtfText, kClipboardRtf);
}

// The view every road ends with: print layout, the whole page in sight.
void PrintLayoutBestFit(const std::string& procName) {
    // Each step runs under Call, so error 521 can be retried step by step.
    Call(procName, [] { App().ActiveWindow().View().SetType(word::wdPrintView); });
    Call(procName,
         [] { App().ActiveWindow().ActivePane().View().Zoom().SetPageFit(word::wdPageFitBestFit); });
}

// The trap of the build's routines: a clipboard the user gave up on ends the run, any other
// failure is reported and ends the run.
bool UnderFatalTrap(const std::string& procName, const std::function<bool()>& body) {
    // Only ClipboardCancelled and automation errors are caught; other exceptions pass out. False
    // is returned only if ShowError returns.
    try {
        return body();
    } catch (const ClipboardCancelled&) {
        ShutDownWizard();
    } catch (const word::AutomationError& e) {
        ShowError(e.number, procName, true);
    }
    return false;
}

}  // namespace

// Polls GetActiveObject and pumps events on each turn. The time since the first try is checked on
// each turn, and once it passes kWordConnectLimitSeconds the run ends through ShutDownWizard.
void Word8Connect() {
    if (gActivePageHwnd != 0) sys::SetForegroundWindow(static_cast<sys::HWND>(gActivePageHwnd));
    Hourglass();
    const double start = sys::MonotonicSeconds();
    for (;;) {
        forms::DoEvents();
        bool connected = false;
        try {
            gWordApp = word::GetActiveObject("Word.Application");
            connected = true;
        } catch (const word::AutomationError&) {
            // A failed attempt leaves gWordApp empty, so App() raises 91 instead of using an old
            // object.
            gWordApp.reset();
        }
        if (sys::MonotonicSeconds() - start > kWordConnectLimitSeconds) ShutDownWizard();
        if (connected) break;
    }
    try {
        // Puts the active pane's view back on the main document before any work is done.
        App().ActiveWindow().ActivePane().View().SetSeekView(word::wdSeekMainDocument);
    } catch (const word::AutomationError&) {
        // no document open: nothing to leave
    }
}

// ---- The hand-over ----

namespace {

// The query the word processor keeps for a source, as Word8DataSourceOpen hands it over (the
// one captured from its dialog, else the description's), for the own merge to follow with the
// word processor's own rules; none when it neither filters nor sorts, so the merge streams. A
// field the query names that the file lacks goes to sUnknownField.
MrgQuery OwnMergeQuery(std::string sQuery, std::string& sUnknownField) {
    std::string sql = gQuerySQL + gQuerySQL1;
    // The description's SQL is used only when nothing was captured and sQuery is longer than three
    // characters. The WHERE/ORDER test ignores case.
    if (gQuerySQL.empty() && sQuery.size() > 3) {
        const Description d = SplitDescription(sQuery);
        sql = d.sql + d.sql1;
    }
    const std::string upper = rt::UCase(sql);
    if (upper.find("WHERE") == std::string::npos && upper.find("ORDER") == std::string::npos) return {};
    // The filter holds a reference to the caller's sUnknownField. dispLabelMakeRTF reads that
    // field right after RTF_MrgOpen, while it still exists.
    return [sql, &sUnknownField](const std::vector<std::string>& names,
                                 std::vector<std::vector<std::string>>& records) {
        sUnknownField = word::ApplyMergeQuery(names, {}, records, sql);
    };
}

// The own merge ends without a document: the person is told why, and the page stays for another
// choice, as after the word processor's merge.
bool OwnMergeWithoutResult(const std::string& sMessage) {
    // The merge is closed and its output deleted before the message, so no partial output remains.
    RTF_MrgClose();
    RTF_MrgDeleteOutput();
    forms::MsgBox(sMessage, forms::vbExclamation);
    gMergeNoResult = true;
    return false;
}

}  // namespace

bool dispLabelMakeRTF(const LabelLayout& record, std::string& sFromRTF, std::string& sToRTF,
                      std::string& sFromVertCtr, std::string& sToVertCtr, std::string& sDataFile,
                      std::string& sQuery) {
    (void)record;  // the builder works on the current layout
    gMergeNoResult = false;
    const bool bHasData = !sDataFile.empty();
    if (gDebug) {
        RTF_DebugToClipboard(sFromRTF, "sFromRTF$ Before RTF_MakeLabel. (dispLabelMakeRTF)");
        RTF_DebugToClipboard(sToRTF, "sToRTF$ Before RTF_MakeLabel. (dispLabelMakeRTF)");
    }
    // Road B, the own merge, is used only for a data file ending in .csv or .txt, in any case. No
    // data file, or any other source, goes through the word processor's merge.
    const bool roadB = bHasData && IsTextDataFile(sDataFile);
    if (roadB) {
        std::string sUnknownField;
        // A failed open returns false with no message here, and gMergeNoResult stays false.
        if (RTF_MrgOpen(sDataFile, OwnMergeQuery(sQuery, sUnknownField)) == 0) return false;
        // The query names a field the file lacks, or keeps no record.
        if (!sUnknownField.empty())
            return OwnMergeWithoutResult(GetResString(1653) + sUnknownField + GetResString(1654));
        if (!gMrgReady) return OwnMergeWithoutResult(GetResString(1652));
    }
    std::string sRTF = RTF_MakeLabel(gLayout, sFromRTF, sToRTF, sFromVertCtr, sToVertCtr, bHasData);
    // The document itself is given style 1 too, matching the output file rewritten below.
    sRTF = ReplaceAll(sRTF, "\\s0", "\\s1");
    if (roadB) {
        // The sheets in the output file get the same style number as the document's header.
        const std::string path = RTF_MrgOutputPath();
        try {
            // The whole output file is read and rewritten in place. A read or write error is
            // reported, the merge file closed, and false returned.
            rt::WriteAllBytes(path, ReplaceAll(rt::ReadAllBytes(path), "\\s0", "\\s1"));
        } catch (const rt::RtError& e) {
            ShowError(e.number, "dispLabelMakeRTF", false);
            tdbFileClose(gMrgFile);
            return false;
        }
        tdbFileClose(gMrgFile);
        return Word8LabelMakeRTFMrg(sRTF);
    }
    // Road A: Prep pastes the page setup first and then the whole document, then Word8LabelMakeRTF
    // runs the merge.
    const std::string sMarginsRTF = RTF_PageSetupOnly(sRTF);
    if (gDebug) RTF_DebugToClipboard(sRTF, "sRTF$ Before Word8LabelMakeRTFPrep. (dispLabelMakeRTF)");
    Word8LabelMakeRTFPrep(sDataFile, sQuery, sRTF, sMarginsRTF);
    return Word8LabelMakeRTF(sDataFile, sQuery);
}

// Makes a fresh mailing-label document, then attaches the source. A data file name with no
// backslash means an address book: its name comes from sQuery (copied to *sBookCode when given),
// the query is dropped, and the word window stays unlocked until attaching is done. For example,
// sDataFile "BOOK" with sQuery "olk" uses address book "olk".
bool Word8DataSourceOpen(const std::string& sDataFile, std::string sQuery, std::string* sBookCode) {
    const std::string proc = "Word8DataSourceOpen";
    gOpenedSource = sDataFile + "\t" + sQuery;
    try {
        Hourglass();
        Word8ScreenUpdating(false);
        Call(proc, [] {
            // A blank document is added when none is open.
            if (App().Documents().Count() == 0) App().Documents().Add();
        });
        Call(proc, [] { App().Selection().HomeKey(word::wdStory); });
        Call(proc, [] { App().MailingLabel().CreateNewDocument({"", "", false}); });
        // Under target MSWord9 the new label document's window is waited for before its text is
        // selected.
        if (IsWord2000()) WaitForNewWordWindow();
        Call(proc, [] { App().Selection().WholeStory(); });
        Call(proc, [] { App().Selection().Delete(word::wdCharacter, 1); });
        Word8ScreenUpdating(true);
        // With no data file, the result is only the empty label document, and true is returned.
        if (sDataFile.empty()) {
            DefaultPointer();
            return true;
        }
        std::string source = sDataFile;
        bool bBook = false;
        if (source.find('\\') == std::string::npos) {
            bBook = true;
            source = sQuery;
            if (sBookCode) *sBookCode = sQuery;
            sQuery.clear();
            LockWordWindow(false);
        }
        Description d;
        // Only a query longer than three characters is split; otherwise the description stays
        // empty.
        if (sQuery.size() > 3) d = SplitDescription(sQuery);
        Call(proc, [] { App().ActiveDocument().MailMerge().SetMainDocumentType(word::wdMailingLabels); });
        // Only these three names use UseAddressBook. Any other source without a backslash goes to
        // OpenDataSource under that name, without the query.
        if (source == "olk" || source == "pab" || source == "scd") {
            Call(proc, [&] { App().ActiveDocument().MailMerge().UseAddressBook(source); });
            // A book takes no query when attached: the captured one is given to its data source,
            // so that its merge follows the filter and order as a file's does.
            if (!gQuerySQL.empty()) {
                Call(proc, [] {
                    App().ActiveDocument().MailMerge().DataSource().SetQueryString(gQuerySQL + gQuerySQL1);
                });
            }
        } else {
            // A captured query replaces the description's SQL but keeps its connection.
            if (!gQuerySQL.empty()) {
                d.sql = gQuerySQL;
                d.sql1 = gQuerySQL1;
            }
            word::OpenDataSourceArgs args = DataSourceArgs(source, d);
            args.PasswordDocument = "";
            args.PasswordTemplate = "";
            args.WritePasswordDocument = "";
            args.WritePasswordTemplate = "";
            Call(proc, [&] { App().ActiveDocument().MailMerge().OpenDataSource(args); });
        }
        // The merge goes to a new document, has no mail settings, suppresses blank lines, and
        // covers every record.
        Call(proc, [] {
            word::MailMerge mm = App().ActiveDocument().MailMerge();
            mm.SetDestination(word::wdSendToNewDocument);
        });
        Call(proc, [] { App().ActiveDocument().MailMerge().SetMailAsAttachment(false); });
        Call(proc, [] { App().ActiveDocument().MailMerge().SetMailAddressFieldName(""); });
        Call(proc, [] { App().ActiveDocument().MailMerge().SetMailSubject(""); });
        Call(proc, [] { App().ActiveDocument().MailMerge().SetSuppressBlankLines(true); });
        Call(proc, [] {
            App().ActiveDocument().MailMerge().DataSource().SetFirstRecord(word::wdDefaultFirstRecord);
        });
        Call(proc, [] {
            App().ActiveDocument().MailMerge().DataSource().SetLastRecord(word::wdDefaultLastRecord);
        });
        if (bBook) LockWordWindow(true);
        // The main document's name is kept in gMainDocName.
        Call(proc, [] { gMainDocName = App().ActiveDocument().Name(); });
        DefaultPointer();
        return true;
    } catch (const word::AutomationError& e) {
        ShowError(e.number, proc, false);
        DefaultPointer();
        return false;
    }
}

bool Word8LabelMakeRTFPrep(const std::string& sDataFile, const std::string& sQuery, const std::string& sRTF,
                           const std::string& sMarginsRTF) {
    const std::string proc = "Word8LabelMakeRTFPrep";
    return UnderFatalTrap(proc, [&] {
        Hourglass();
        // A failed open goes to ShowError with error 0 and its third argument true, as the trap
        // does.
        if (!Word8DataSourceOpen(sDataFile, sQuery)) ShowError(0, proc, true);
        Hourglass();
        // A clipboard the user gave up on ends the build: nothing stale is pasted.
        if (!PutOnClipboard(sMarginsRTF)) ShutDownWizard();
        if (gDebug)
            forms::MsgBox("Saved to clipboard (RTF). Before inserting Margins into Word. (dispLabelMakeRTF)");
        // The page setup is pasted first, and its trailing paragraph is removed before the
        // document is pasted.
        Call(proc, [] { App().Selection().Paste(); });
        Call(proc, [] { App().Selection().TypeBackspace(); });
        if (!PutOnClipboard(sRTF)) ShutDownWizard();
        if (gDebug)
            forms::MsgBox("Saved to clipboard (RTF). Before inserting All into Word. (dispLabelMakeRTF)");
        Call(proc, [] { App().Selection().Paste(); });
        Call(proc, [] { App().Selection().Delete(word::wdCharacter, 1); });
        return true;
    });
}

// Only with a data file is the merge run. The result document becomes active, so an active name
// still equal to the main document's means no result came out.
bool Word8LabelMakeRTF(const std::string& sDataFile, const std::string& sQuery) {
    (void)sQuery;
    const std::string proc = "Word8LabelMakeRTF";
    return UnderFatalTrap(proc, [&] {
        Hourglass();
        if (!sDataFile.empty()) {
            std::string sMain, sResult;
            Call(proc, [&] { sMain = App().ActiveDocument().Name(); });
            forms::DoEvents();
            Call(proc, [] { App().ActiveDocument().MailMerge().Execute(true); });
            // Under target MSWord9 the merge's new window is found again before its name is read.
            if (IsWord2000()) FindWordWindow();
            Call(proc, [&] { sResult = App().ActiveDocument().Name(); });
            if (sResult == sMain) {
                // No result document (the merge was cancelled, or no record matched; the word
                // processor said so): the main document goes and the page stays.
                Word8ScreenUpdating(false);
                Call(proc, [&] { App().Documents().Item(sMain).Close(word::wdDoNotSaveChanges); });
                Word8ScreenUpdating(true);
                gMainDocName.clear();
                AttachToWordThread();
                gMergeNoResult = true;
                DefaultPointer();
                ActivateWizard();
                return false;
            }
            Word8ScreenUpdating(false);
            // The main document is closed without saving. The result is activated and marked with
            // the document variable bMerged = 1.
            Call(proc, [&] { App().Documents().Item(sMain).Close(word::wdDoNotSaveChanges); });
            Call(proc, [&] { App().Documents().Item(sResult).Activate(); });
            Call(proc, [] { App().ActiveDocument().Variables().Add("bMerged", "1"); });
            Word8ScreenUpdating(true);
        }
        Call(proc, [] { App().Selection().HomeKey(word::wdStory); });
        Word8AttachTemplate(gTemplate);
        // The cursor moves to the end only in frame layout outside tab mode; otherwise it stays at
        // the start.
        if (!gTabMode && gFrameLayout) Call(proc, [] { App().Selection().EndKey(word::wdStory); });
        PrintLayoutBestFit(proc);
        DefaultPointer();
        return true;
    });
}

// Road B's hand-over: the RTF is pasted into a fresh label document, the merge output file is
// inserted after it, the template attached, print view set to best fit, and the output deleted.
// These steps do not go through Call, so error 521 is not retried, and any automation error is
// reported and returns false. A clipboard the user gave up on returns false instead of ending the
// run.
bool Word8LabelMakeRTFMrg(const std::string& sRTF) {
    const std::string proc = "Word8LabelMakeRTFMrg";
    try {
        if (!PutOnClipboard(sRTF)) return false;
        Word8ScreenUpdating(false);
        if (App().Documents().Count() == 0) App().Documents().Add();
        App().Selection().HomeKey(word::wdStory);
        App().MailingLabel().CreateNewDocument({"", "", false});
        App().Selection().WholeStory();
        App().Selection().Delete(word::wdCharacter, 1);
        App().Selection().Paste();
        App().Selection().TypeBackspace();
        const std::string sPath = RTF_MrgOutputPath();
        App().Selection().InsertFile({sPath, "", false, false, false});
        App().Selection().TypeBackspace();
        Word8ScreenUpdating(true);
        App().Selection().HomeKey(word::wdStory);
        Word8AttachTemplate(gTemplate);
        App().ActiveWindow().View().SetType(word::wdPrintView);
        App().ActiveWindow().ActivePane().View().Zoom().SetPageFit(word::wdPageFitBestFit);
        RTF_MrgDeleteOutput();
        return true;
    } catch (const word::AutomationError& e) {
        ShowError(e.number, proc, false);
        return false;
    }
}

// Any failure to attach shows the error number, its description and the template path, then ends
// the run.
void Word8AttachTemplate(const std::string& sTemplate) {
    MacroSecurityNotice();
    int err = 0;
    std::string description;
    try {
        App().ActiveDocument().SetAttachedTemplate(sTemplate);
    } catch (const word::AutomationError& e) {
        err = e.number;
        description = e.description;
    }
    if (err != 0) {
        forms::MsgBox("<#" + std::to_string(err) + "> " + description +
                          "\r\n(Word8AttachTemplate) sTemplate$=" + sTemplate,
                      forms::vbExclamation);
        ShutDownWizard();
    }
}

// Skipped when NoShowSecurityInfo reads non-zero or the security Level value is 1. After the
// notice is shown the setting is written as 1, so each user sees it once.
void MacroSecurityNotice() {
    const std::int32_t level = RegGetDword(sys::HKEY_CURRENT_USER, kSecurityKey, "Level");
    if (rt::Val(ReadProgramSetting("NoShowSecurityInfo")) != 0 || level == 1) return;
    const std::string nl = "\r\n";
    const std::string text = GetResString(1641) + nl + nl + GetResString(1642) + nl + nl +
                             GetResString(1643) + nl + nl + GetResString(1644) + GetResString(1645) + nl +
                             nl + GetResString(1646) + nl + nl + "\t" + GetResString(1647) + nl + "\t" +
                             GetResString(1648) + nl + "\t" + GetResString(1649) + nl + nl +
                             GetResString(1650) + nl + nl + GetResString(1651);
    forms::MsgBox(text, forms::vbOKOnly);
    WriteProgramSetting("NoShowSecurityInfo", "1");
}

// Clears the application object, the query capture, the opened source and the no-result flag.
void ResetWord8State() {
    gWordApp.reset();
    gMainDocName.clear();
    gQuerySQL.clear();
    gQuerySQL1.clear();
    gQuerySource.clear();
    gOpenedSource.clear();
    gMergeNoResult = false;
}

}  // namespace kelto
