// Access databases (".mdb" files of Jet 3 and Jet 4) through the objects of DAO, as far as a
// program that lists a database's tables and reads one table needs them:
//
//     auto ws = dao::DBEngine::CreateWorkspace("", "admin", "", dao::dbUseJet);
//     auto db = ws->OpenDatabase(path, 1);
//     for (const dao::TableDef& t : db->TableDefs()) ...   catalogue order, system and hidden too
//     auto rs = db->OpenRecordset("Table1");                field names; Rows() the values
//     rs->Close(); db->Close(); ws->Close();
//
// Databases are opened read-only and shared whatever the options say; no lock file is made.
// OpenRecordset takes a table's name, looked up in the catalogue without regard to letter
// case, never SQL text. Names and values come in the program's code page; values as text
// (values.h), each field with its type (Field.Type), so a caller may compare values as the
// database would: yes/no as "1" or "0", numbers in digits as libmdb writes them (the decimal
// point that of the C library's locale), dates and currency in the user's formats, and each
// date's own value beside its text (Recordset::DatePoints).
//
// Failures raise rt::RtError with DAO's number and description: 3024 file not found, 3051 the
// file cannot be read, 3343 not a database (or one too damaged to read), 3031 a database with
// a password, 3078 no such table, 3420 an object used after its Close.
//
// The database's pages are read by libmdb in a child process, so that a damaged file that
// would crash it or make it loop costs only that process: a crash, no answer within the time
// limit, or an answer that does not parse all give 3343 with a description saying the file
// could not be read. The reads one user action makes share one limit of reading time, renewed
// at each turn of the person (control.h); while a read waits, the display beside the event
// loop paints and shows the program busy (sys::PumpWhileBusy). Before libmdb sees a file the
// header page is checked here: whole pages, the page type and signature, a known version
// (Jet 3 or Jet 4), and the password field.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dao {

constexpr int dbUseJet = 2;
constexpr long dbSystemObject = static_cast<long>(0x80000002);
constexpr long dbHiddenObject = 1;

constexpr int kErrFileNotFound = 3024;
constexpr int kErrBadPassword = 3031;
constexpr int kErrCannotOpen = 3051;
constexpr int kErrNoTable = 3078;
constexpr int kErrNotDatabase = 3343;
constexpr int kErrObjectClosed = 3420;

// The attributes of a table from the flags of its entry in the catalogue (MSysObjects.Flags):
// dbSystemObject for the engine's own (bit 0x80000000 or 0x2), dbHiddenObject for one the
// database hides (bit 0x8), such as the tables it keeps for its own use.
long TableAttributes(std::uint32_t flags);

struct TableDef {
    std::string Name;
    // dbSystemObject for the engine's own tables, dbHiddenObject for the tables the database
    // hides (both as the catalogue marks them)
    long Attributes = 0;
};

// A field's type, by DAO's numbers (Field.Type).
constexpr int dbBoolean = 1;
constexpr int dbByte = 2;
constexpr int dbInteger = 3;
constexpr int dbLong = 4;
constexpr int dbCurrency = 5;
constexpr int dbSingle = 6;
constexpr int dbDouble = 7;
constexpr int dbDate = 8;
constexpr int dbBinary = 9;
constexpr int dbText = 10;
constexpr int dbLongBinary = 11;
constexpr int dbMemo = 12;
constexpr int dbGUID = 15;
constexpr int dbBigInt = 16;
constexpr int dbDecimal = 20;

struct Field {
    std::string Name;
    int Type = dbText;
};

struct TableData {
    std::vector<Field> fields;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<double>> datePoints;
    bool rowsRead = false;
};

class Database;

class Recordset {
public:
    const std::vector<Field>& Fields() const;
    // The rows, each a value per field as text (read at the first call).
    const std::vector<std::vector<std::string>>& Rows();
    // Beside each row, the point in time of each date field's value as the database keeps it
    // (DatePointOf, values.h), to compare dates whatever the user's formats make of their
    // texts; NaN for a null and for a field of another type. Read with the rows.
    const std::vector<std::vector<double>>& DatePoints();
    void Close();

private:
    friend class Database;
    Recordset(std::string path, std::string table, TableData data);
    void RequireOpen() const;
    std::string path_, table_;
    TableData data_;
    bool open_ = true;
};

class Database {
public:
    const std::string& Name() const { return path_; }
    const std::vector<TableDef>& TableDefs() const;
    std::unique_ptr<Recordset> OpenRecordset(const std::string& name);
    void Close();

private:
    friend class Workspace;
    Database(std::string path, std::vector<TableDef> tables);
    void RequireOpen() const;
    std::string path_;
    std::vector<TableDef> tables_;
    bool open_ = true;
};

class Workspace {
public:
    // The program path of the database; options, read-only and connect are taken and ignored.
    std::unique_ptr<Database> OpenDatabase(const std::string& path, int options = 0, bool readOnly = false,
                                           const std::string& connect = "");
    void Close();

private:
    friend struct DBEngine;
    Workspace() = default;
    bool open_ = true;
};

struct DBEngine {
    static std::unique_ptr<Workspace> CreateWorkspace(const std::string& name, const std::string& userName,
                                                      const std::string& password, int useType = dbUseJet);
};

}  // namespace dao
