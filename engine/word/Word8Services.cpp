// The word processor's services for the pages: data-source fields, the return address, the
// default folder, its data-source and query-options dialogs, file conversion, the print
// preview's end and housekeeping.
#include "engine/Fields.h"
#include "engine/Help.h"
#include "engine/WordWatch.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/word/Word8.h"
#include "engine/word/Word8_Internal.h"
#include "engine/word/modWord9.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"

namespace kelto {

using namespace word8;

// Returns 0 when the fields are read or already cached, otherwise the failure's number, with no
// report. A scratch document is attached to the source in one of three ways. A name without "\" is
// used as an address book with sQuery. A short description gets an attach by name only. Any other
// description is split into connection and queries, and sQuery goes to SplitDescription by
// reference. Each field's name and value then fill gFields.
long Word8GetDataFields(std::string& sDataFile, std::string& sQuery) {
    // Same file with a non-empty list: the cached fields stand and the word processor is not
    // touched.
    if (sDataFile == gFieldsFile && gFieldCount >= 1) return 0;
    std::optional<word::Document> scratch;
    try {
        Word8ScreenUpdating(false);
        forms::SetMousePointer(forms::vbHourglass);
        scratch = App().Documents().Add();
        word::MailMerge mm = scratch->MailMerge();
        if (sDataFile.find('\\') == std::string::npos) {
            mm.UseAddressBook(sQuery);
        } else if (sQuery.size() < 4) {
            word::OpenDataSourceArgs args;
            args.Name = sDataFile;
            mm.OpenDataSource(args);
        } else {
            mm.OpenDataSource(DataSourceArgs(sDataFile, SplitDescription(sQuery)));
        }
        word::MailMergeDataSource ds = mm.DataSource();
        const int n = ds.DataFieldsCount();
        // Clamped at zero so a negative count makes an empty list instead of a huge one.
        std::vector<FieldPair> fields(static_cast<std::size_t>(std::max(0, n)));
        for (int i = 1; i <= n; ++i) {
            int ignored = 0;
            // The word processor counts fields from 1. Name and value are read separately, so a
            // failing one leaves only that member empty and the list goes on.
            Collect(ignored, [&] { fields[static_cast<std::size_t>(i - 1)].Name = ds.DataFields(i).Name(); });
            Collect(ignored,
                    [&] { fields[static_cast<std::size_t>(i - 1)].Value = ds.DataFields(i).Value(); });
        }
        gFields = std::move(fields);
        gFieldCount = static_cast<int>(gFields.size());
        // gFields is already replaced here. If the close fails, gFieldsFile keeps its old key and
        // the next call reads again.
        scratch->Close(word::wdDoNotSaveChanges);
        // The cache key is recorded only once the list is read.
        gFieldsFile = sDataFile;
        forms::SetMousePointer(forms::vbDefault);
        Word8ScreenUpdating(true);
        return 0;
    } catch (const word::AutomationError& e) {
        // The scratch document exists only if Add succeeded. Closing it again goes through Collect
        // so a second failure cannot escape the handler.
        if (scratch) {
            int ignored = 0;
            Collect(ignored, [&] { scratch->Close(word::wdDoNotSaveChanges); });
        }
        forms::SetMousePointer(forms::vbDefault);
        Word8ScreenUpdating(true);
        return e.number;
    }
}

std::string Word8GetReturnAddress() {
    try {
        return App().UserAddress();
    } catch (const word::AutomationError& e) {
        // Only positive failure numbers are reported; every failure returns "".
        if (e.number > 0) ShowError(e.number, "Word8GetReturnAddress", false);
        return "";
    }
}

std::string Word8DefaultDirGet(int iIndex) {
    try {
        return App().Options().DefaultFilePath(iIndex);
    } catch (const word::AutomationError& e) {
        ShowError(e.number, "Word8DefaultDirGet", false);
        return "";
    }
}

// Lets the user pick a source in the word processor's open-data-source dialog, preset with sName,
// on a throwaway mailing-label document. The wizard page is hidden meanwhile. Afterwards the
// dialog's connection and queries are appended to sName as a TAB description. The result is false
// with a message when presetting or executing the dialog failed.
bool Word8GetNewDataFile(std::string& sName) {
    try {
        forms::SetMousePointer(forms::vbHourglass);
        CloseHelp();
        forms::Form* page = forms::FindForm("frm04");
        if (page) HideFormOffscreen(*page);
        LockWordWindow(false);
        Word8FileNew(false);
        // Only under the "MSWord9" target is the new document's window looked for; it is hidden
        // again once the dialog is done.
        const bool newWindow = IsWord2000() && WaitForNewWordWindow();
        Word8AttachTemplate(gTemplate);
        App().ActiveDocument().MailMerge().SetMainDocumentType(word::wdMailingLabels);
        word::Dialog dlg = App().Dialogs(word::wdDialogMailMergeOpenDataSource);
        int err = 0;
        Collect(err, [&] { dlg.SetName(sName); });
        dispActivateWord();
        Collect(err, [&] { dlg.Execute(); });
        std::string s = "\t", connection, sql, sql1;
        int ignored = 0;
        Collect(ignored, [&] { connection = dlg.Connection(); });
        Collect(ignored, [&] { sql = dlg.SQLStatement(); });
        Collect(ignored, [&] { sql1 = dlg.SQLStatement1(); });
        s += connection + "\t" + sql + "\t" + sql1;
        // Appended only when some part is non-empty: three empty parts give exactly "\t\t\t". This
        // happens even when err is set, so the message shows the extended name.
        if (s.size() > 3) sName += s;
        Word8CloseNoSave();
        if (newWindow) HideWordWindow();
        dispActivateWord();
        if (page) ShowFormOnscreen(*page);
        ActivateWizard();
        forms::SetMousePointer(forms::vbDefault);
        if (err != 0) {
            forms::MsgBox(GetResString(1601) + sName + GetResString(1640), forms::vbExclamation);
            return false;
        }
        return true;
    } catch (const word::AutomationError& e) {
        ShowError(e.number, "Word8GetNewDataFile", true);
    }
    return false;
}

// Clears the captured query and shows the query-options dialog, keeping what it held. Any failure
// asks OK/Cancel; OK shows the dialog again.
void Word8QueryOptions() {
    Word8ClearQuery();
    for (;;) {
        int err = 0;
        dispActivateWord();
        // The dialog comes from the word processor's own global object, not from gWordApp.
        std::shared_ptr<word::Application> app;
        std::optional<word::Dialog> dlg;
        Collect(err, [&] { app = word::GetActiveObject("Word.Application"); });
        if (app) Collect(err, [&] { dlg = app->Dialogs(word::wdDialogMailMergeQueryOptions); });
        if (dlg) {
            Collect(err, [&] { dlg->Display(); });
            Collect(err, [&] { gQuerySQL = dlg->SQLStatement(); });
            Collect(err, [&] { gQuerySQL1 = dlg->SQLStatement1(); });
            Collect(err, [&] { dlg->Execute(); });
        }
        // err keeps the last failure's number; zero means the whole sequence ran.
        if (err == 0) break;
        ActivateWizard();
        if (forms::MsgBox(GetResString(1230), forms::vbExclamation | forms::vbOKCancel) == forms::vbCancel)
            break;
    }
    ActivateWizard();
    const std::string q = gQuerySQL + gQuerySQL1;
    // The search is case-sensitive. A statement such as "SELECT * FROM x" with neither word counts
    // as no filter or order, so nothing stays captured and gQuerySource stays empty.
    if (q.find("WHERE") == std::string::npos && q.find("ORDER") == std::string::npos) {
        Word8ClearQuery();
        return;
    }
    // Tags the query with the source the dialog showed, so Word8ClearQueryOfOtherSource can keep
    // it for that source.
    gQuerySource = gOpenedSource;
}

// Closes the main document without saving and re-activates whichever document was active before,
// unless that was the main document itself. Only the last failure is reported.
void Word8DataSourceClose() {
    int err = 0;
    std::string sActive;
    Collect(err, [&] { sActive = App().ActiveDocument().Name(); });
    // Only a main document that is still open is closed: an empty or stale name is skipped.
    if (!gMainDocName.empty()) {
        try {
            App().Documents().Item(gMainDocName).Close(word::wdDoNotSaveChanges);
        } catch (const word::AutomationError& e) {
            // No document of that name is not a failure: the main document was already closed.
            if (e.number != word::kErrNoMember) err = e.number;
        }
    }
    if (!sActive.empty() && gMainDocName != sActive)
        Collect(err, [&] { App().Documents().Item(sActive).Activate(); });
    gMainDocName.clear();
    if (IsWord2000()) HideWordWindow();
    if (err != 0) ShowError(err, "Word8DataSourceClose", false);
}

void Word8ClearQuery() {
    gQuerySQL.clear();
    gQuerySQL1.clear();
    gQuerySource.clear();
}

void Word8ClearQueryOfOtherSource(const std::string& sDataFile, const std::string& sQuery) {
    if (gQuerySource != sDataFile + "\t" + sQuery) Word8ClearQuery();
}

// Opens sFile, saves the active document as sNewFile in format iFormat and closes it. Returns
// false without a report on any failure.
bool Word8ConvertFile(const std::string& sFile, const std::string& sNewFile, int iFormat) {
    std::optional<word::Document> opened;
    try {
        App().SetScreenUpdating(false);
        opened = App().Documents().Open(sFile, false);
        App().ActiveDocument().SaveAs(sNewFile, iFormat, false);
        App().ActiveDocument().Close(word::wdDoNotSaveChanges);
        // Forgotten once closed, so a failure turning updating back on does not close it twice.
        opened.reset();
        App().SetScreenUpdating(true);
        return true;
    } catch (const word::AutomationError&) {
        // What was opened is closed again and the screen updates again.
        int ignored = 0;
        if (opened) Collect(ignored, [&] { opened->Close(word::wdDoNotSaveChanges); });
        Word8ScreenUpdating(true);
        return false;
    }
}

void Word8PrintPreviewExit() {
    try {
        // Only a window in print preview is switched to the normal view.
        if (App().PrintPreview()) App().ActiveWindow().View().SetType(word::wdNormalView);
    } catch (const word::AutomationError& e) {
        ShowError(e.number, "Word8PrintPreviewExit", false);
    }
}

void Word8CloseNoSave() {
    try {
        App().ActiveDocument().Close(word::wdDoNotSaveChanges);
    } catch (const word::AutomationError& e) {
        ShowError(e.number, "Word8CloseNoSave", false);
    }
}

std::string Word8ActiveDocName() {
    try {
        // Checked first so ActiveDocument is not asked for while no document is open.
        if (App().Documents().Count() > 0) return App().ActiveDocument().Name();
    } catch (const word::AutomationError&) {
    }
    return "";
}

bool Word8IsDocumentOpen(const std::string& name) {
    if (name.empty()) return false;
    try {
        // The lookup fails for a name that is not open, and that failure is the False answer.
        App().Documents().Item(name);
        return true;
    } catch (const word::AutomationError&) {
        return false;
    }
}

void Word8ScreenUpdating(bool bOn) {
    int ignored = 0;
    // Failures are dropped: callers switch updating around other work and must not stop over it.
    Collect(ignored, [bOn] { App().SetScreenUpdating(bOn); });
}

void Word8FileNew(bool bOnlyIfNone) {
    try {
        // With bOnlyIfNone a document based on "Normal" is added only when none is open; otherwise
        // one is always added.
        if (!bOnlyIfNone || App().Documents().Count() == 0) App().Documents().Add("Normal");
    } catch (const word::AutomationError& e) {
        ShowError(e.number, "Word8FileNew", true);
    }
}

}  // namespace kelto
