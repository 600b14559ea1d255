/*
 * Opens an Access database through a DAO workspace kept in module globals, lets the user pick one
 * of its tables in the selection form, reads that table's field names and closes both objects
 * again. daoOpenDatabase creates the workspace before the database. On failure it tears the
 * workspace down again, so the two globals are either both set or both empty. daoChooseTable
 * clears the stored table name before showing the form modally, so it returns whatever name gets
 * set through daoSetTableName while the form runs, else "". daoGetFieldNames and daoCloseDatabase
 * report a missing database as runtime error 91.
 */
#include "data/DAO_Module.h"

#include "data/frmSelTable.h"
#include "engine/wz_Kelto.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/error.h"

namespace kelto {

std::unique_ptr<dao::Workspace> gDaoWorkspace;
std::unique_ptr<dao::Database> gDaoDatabase;
std::string gDaoTableName;

namespace {

constexpr int kErrObjectNotSet = 91;

void ShowDaoError(const rt::RtError& e, int icon) {
    forms::MsgBox("Error #" + std::to_string(e.number) + "\r\n\r\n" + e.what(), icon);
}

// Builds the runtime error with the runtime's own text for that number, so a missing object shows
// the same "Error #" box as a failed DAO call.
rt::RtError NotSet() { return rt::RtError(kErrObjectNotSet, rt::ErrorText(kErrObjectNotSet)); }

}  // namespace

bool daoOpenDatabase(const std::string& sPath) {
    // Assigning replaces any earlier workspace object held in the global.
    gDaoWorkspace = dao::DBEngine::CreateWorkspace("", "admin", "", dao::dbUseJet);
    try {
        gDaoDatabase = gDaoWorkspace->OpenDatabase(sPath, 1);
        return true;
    } catch (const rt::RtError& e) {
        ShowDaoError(e, forms::vbExclamation);
    }
    // After a failed open, the database is dropped and the workspace closed with its errors
    // ignored, so no global stays set.
    gDaoDatabase.reset();
    try {
        gDaoWorkspace->Close();
    } catch (const rt::RtError&) {
    }
    gDaoWorkspace.reset();
    return false;
}

void daoCloseDatabase() {
    try {
        // Throwing here sends a missing database into the same catch and box as a failed Close.
        if (!gDaoDatabase) throw NotSet();
        gDaoDatabase->Close();
    } catch (const rt::RtError& e) {
        ShowDaoError(e, forms::vbOKOnly);
    }
    // A separate try, so the workspace is still closed when closing the database failed.
    try {
        if (!gDaoWorkspace) throw NotSet();
        gDaoWorkspace->Close();
    } catch (const rt::RtError& e) {
        ShowDaoError(e, forms::vbOKOnly);
    }
    // Both are released even when their Close failed.
    gDaoDatabase.reset();
    gDaoWorkspace.reset();
}

std::string daoChooseTable(frmSelTable& form) {
    // Cleared first, so a cancelled dialog returns "".
    daoSetTableName("");
    form.Load();
    if (gDaoDatabase) {
        for (const dao::TableDef& t : gDaoDatabase->TableDefs()) {
            // The prefix test is case-sensitive, and a name shorter than four characters never
            // matches: "MSysObjects" and "Kunden]" are skipped, "msysdata" is listed.
            if (t.Name.compare(0, 4, "MSys") == 0 || t.Name.find(']') != std::string::npos) continue;
            // The engine's own tables and those the database hides (its internal ones, whatever
            // their names) are no address data.
            if (t.Attributes & (dao::dbSystemObject | dao::dbHiddenObject)) continue;
            form.List1.AddItem(t.Name);
        }
    }
    form.Show(forms::vbModal);
    return daoGetTableName();
}

void daoSetTableName(const std::string& sName) { gDaoTableName = sName; }

std::string daoGetTableName() { return gDaoTableName; }

int daoGetFieldNames(std::vector<FieldPair>& fields, const std::string& sTable) {
    // Returns before fields is touched, so the caller's vector keeps its old contents.
    if (sTable.empty()) return 0;
    std::unique_ptr<dao::Recordset> rs;
    try {
        if (!gDaoDatabase) throw NotSet();
        rs = gDaoDatabase->OpenRecordset(sTable);
    } catch (const rt::RtError& e) {
        ShowDaoError(e, forms::vbExclamation);
        fields.clear();
        return 0;
    }
    const auto& daoFields = rs->Fields();
    int n = static_cast<int>(daoFields.size());
    // assign resets every Value to its default before the names are filled in.
    fields.assign(n, FieldPair{});
    // The 1-based counter maps to 0-based slots: three fields fill fields[0] to fields[2].
    for (int i = 1; i <= n; ++i) fields[i - 1].Name = MergeFieldName(daoFields[i - 1].Name);
    rs->Close();
    return n;
}

void ResetDaoModuleState() {
    gDaoWorkspace.reset();
    gDaoDatabase.reset();
    gDaoTableName.clear();
    // The form is released only when it is loaded.
    if (gfrmSelTable.Exists()) gfrmSelTable.Release();
}

}  // namespace kelto
