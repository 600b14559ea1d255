/*
 * Chooses and checks address data sources and keeps the Program setting "Data File" in step with
 * the chosen one. AB_BrowseDataSource runs the Open dialog and sorts the file by its last four
 * characters. The text helpers probe and read delimited files through the tdb calls, and the
 * change helpers compare a DataFileKey with the setting. AB_ForgetSourceFields runs before a new
 * source's fields are read, and KeepDataFile runs only after the page has moved on.
 */
#include "data/pages/DataSource.h"

#include "data/CMDlg.h"
#include "data/DAO_Module.h"
#include "data/TextDB.h"
#include "data/frmSelTable.h"
#include "data/pages/AddressBook.h"
#include "data/pages/AddressDataPage.h"
#include "engine/Fields.h"
#include "engine/PageState.h"
#include "engine/Registry.h"
#include "engine/UserProfile.h"
#include "engine/frmMain.h"
#include "engine/word/Dispatch.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/text.h"

namespace kelto {

namespace {

// Puts the normal pointer back however the browse ends.
struct NormalPointerAtEnd {
    ~NormalPointerAtEnd() { forms::SetMousePointer(forms::vbDefault); }
};

void UnknownKind(const std::string& path) {
    forms::MsgBox(GetResString(1601) + path + GetResString(1640), forms::vbExclamation);
}

std::string BrowseFilter() {
    std::string filter =
        GetResString(1180) + "|" + GetResString(1181) + GetOdbcFileFilter() + "|" + GetResString(1182);
    // Each | becomes a NUL and one more NUL ends the list, which gives the NUL-separated form that
    // the Open dialog's filter takes.
    filter = ReplaceAll(filter, "|", std::string(1, '\0'));
    return filter + '\0';
}

}  // namespace

std::string LowerExtension(const std::string& path) {
    // A path shorter than four characters is lowercased whole: C:\L\List.DOC gives ".doc", and
    // "a.b" gives "a.b".
    return rt::LCase(path.size() >= 4 ? path.substr(path.size() - 4) : path);
}

bool AB_BrowseDataSource(std::string& source, AddressDataPage& owner) {
    NormalPointerAtEnd pointer;
    CMDlg_SetFilter(BrowseFilter());
    CMDlg_SetFilterIndex(1);
    CMDlg_SetInitDir(gDocFolder);
    CMDlg_SetTitle("");
    CMDlg_SetFileName("");
    const std::string path = CMDlg_ShowOpen(owner.hWnd());
    // An empty path returns false before source is touched.
    if (path.empty()) return false;
    source = path;
    const std::string extension = LowerExtension(path);
    if (extension == ".rtf" || extension == ".doc") return AB_OpenDataFile(path, owner);
    // A .txt or .csv file in which no delimiter is found falls through to the unknown-kind
    // message.
    if ((extension == ".txt" || extension == ".csv") && AB_IsTextDataFile(path)) return true;
    if (extension == ".mdb") {
        forms::SetMousePointer(forms::vbHourglass);
        if (!daoOpenDatabase(path)) return false;
        const std::string table = daoChooseTable(*gfrmSelTable);
        // The database is closed before the table choice is checked, so an empty choice leaves
        // nothing open.
        daoCloseDatabase();
        if (table.empty()) return false;
        // For C:\D\x.mdb and table People the result is: the path, TAB, "TABLE People", TAB,
        // "SELECT * FROM [People]", TAB. frm04 later drops the six characters of "TABLE " to get
        // the name back.
        source = path + "\tTABLE " + table + "\tSELECT * FROM [" + table + "]\t";
        return true;
    }
    if (extension == ".xls" || extension == ".dbf") {
        std::string name = path;
        // source takes the name as dispGetNewDataFile leaves it, not the path as chosen.
        if (!dispGetNewDataFile(name)) return false;
        source = name;
        return true;
    }
    UnknownKind(path);
    return false;
}

std::string DataFileKey(const std::string& path, const std::string& description) {
    return description.empty() ? path : path + "\t" + description;
}

bool DataFileDiffers(const std::string& key) { return ReadProgramSetting("Data File") != key; }

void AB_ForgetSourceFields(const std::string& key) {
    if (!DataFileDiffers(key)) return;
    gFieldsFile.clear();
    gFieldCount = 0;
    gFields.clear();
    gDocVarCount = 0;
    gDocVars.clear();
    gDataQuery.clear();
}

void ClearSavedFieldLayout() {
    WriteProgramSetting("Use Postnet", "");
    WriteProgramSetting("Merge Fields", "");
    ClearSavedLabelData();
    WriteProgramSetting("Postnet Fields", "");
}

void KeepDataFile(const std::string& key) {
    if (!DataFileDiffers(key)) return;
    WriteProgramSetting("Data File", key.c_str());
    ClearSavedFieldLayout();
}

void AB_DataFileChanged(const std::string& key) {
    AB_ForgetSourceFields(key);
    KeepDataFile(key);
}

bool AB_IsTextDataFile(const std::string& path) {
    int file = tdbFileOpen(path);
    // A handle of 0 means the file could not be opened.
    if (file == 0) return false;
    std::vector<FieldPair> fields;
    const int mode = tdbDetectFormat(file, fields);
    tdbFileClose(file);
    return mode > 0;
}

bool AB_TextFileFields(const std::string& path) {
    if (gFieldsFile == path && gFieldCount > 0) return true;
    int file = tdbFileOpen(path);
    if (file == 0) return false;
    const int mode = tdbDetectFormat(file, gFields);
    tdbFileClose(file);
    for (FieldPair& field : gFields) field.Name = MergeFieldName(field.Name);
    gFieldCount = static_cast<int>(gFields.size());
    // gFieldCount is set even when no format is found, but gFieldsFile is left alone, so the next
    // call for this path reads the file again.
    if (mode <= 0) return false;
    gFieldsFile = path;
    return true;
}

}  // namespace kelto
