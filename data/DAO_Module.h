// Access tables as a data source: opens a database, lets the user choose one of its tables in
// frmSelTable, reads a table's field names (values stay empty) and closes the database again.
// One database at a time, opened and closed within one user action. Every failure shows the
// "Error #" box with DAO's number and description.
//
// Tables offered: every table of the catalogue whose name does not begin with "MSys" (exact
// case) and holds no "]", which the data source's query "SELECT * FROM [name]" cannot quote,
// and which the catalogue marks neither as the engine's own nor as hidden.
// Field names have "_" for each space, as the other readers give them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "platform/dao/dao.h"

namespace kelto {

class frmSelTable;

extern std::unique_ptr<dao::Workspace> gDaoWorkspace;
extern std::unique_ptr<dao::Database> gDaoDatabase;
extern std::string gDaoTableName;

// True when the database is open; otherwise the "Error #" box (exclamation icon) and nothing
// left open.
bool daoOpenDatabase(const std::string& sPath);
// Closes database and workspace; each failed close shows its "Error #" box (no icon).
void daoCloseDatabase();
// Shows the tables in the dialog; the chosen name, empty when the user cancelled.
std::string daoChooseTable(frmSelTable& form);
void daoSetTableName(const std::string& sName);
std::string daoGetTableName();
// Sizes fields to the table's fields with their names; returns their number. An empty sTable
// returns 0 and touches nothing; a table that cannot be opened shows the "Error #" box and
// gives 0 fields.
int daoGetFieldNames(std::vector<FieldPair>& fields, const std::string& sTable);

void ResetDaoModuleState();

}  // namespace kelto
