// What tests set for the Access layer: databases of their own that stand for a file no fixture
// shows, and the time limit of a read.
#pragma once
#include <string>
#include <vector>

namespace dao {

struct FakeTable {
    std::string name;
    bool system = false;  // the engine's own (TableDef.Attributes dbSystemObject)
    std::vector<std::string> fields;
    // Values as text; a dbDate field's as the database engine writes its literals, whatever the
    // user's formats (9/21/1974, 12/12/1981 6:30:00 AM): the recordset gives it as a file's.
    std::vector<std::vector<std::string>> rows;
    bool hidden = false;          // hidden by the database (dbHiddenObject)
    std::vector<int> types = {};  // each field's Field.Type (dbText for a field not given here)
};

// OpenDatabase of that program path (compared as full paths without regard to case) reads
// these tables, in this order, instead of a file. The tables are looked up at each call, so a
// test may remove one between OpenDatabase and OpenRecordset.
void SetFakeDatabase(const std::string& programPath, std::vector<FakeTable> tables);
void RemoveFakeTable(const std::string& programPath, const std::string& name);

// The longest the reads of one user action may spend reading together before the database
// counts as damaged (default 20 s). Time between the reads (a dialog the person reads) does
// not count, and after each turn of the person the reads have the whole limit again; see
// ReadTimeLeft in internal.h.
void SetReadTimeLimit(double seconds);

// Forgets the fake databases and the time limit.
void ResetDaoState();

}  // namespace dao
