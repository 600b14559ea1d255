/*
 * Implements the DAO objects over databases that are either registered fakes or files read through
 * the detail functions. Workspace::OpenDatabase takes its TableDefs from Catalogue.
 * Database::OpenRecordset reads the catalogue again and looks the table up without regard to case,
 * reading only the field names and types. Recordset::Rows reads the values at its first call and
 * keeps them, together with each date's point. The fakes, the time limit and the reading spent in
 * the current turn are shared file-level state that tests set and reset through control.h. Every
 * method of a closed object raises 3420.
 */
#include "platform/dao/dao.h"

#include <cmath>
#include <map>

#include "platform/dao/control.h"
#include "platform/dao/internal.h"
#include "platform/dao/values.h"
#include "platform/operator/operator.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/system/drives.h"
#include "platform/system/eventloop.h"

namespace dao {

namespace {

// Keys come from FakeKey, so two spellings of one path that resolve to the same full path, in any
// letter case, share one entry.
std::map<std::string, std::vector<FakeTable>> gFakes;  // by upper-cased full program path
double gTimeLimit = 20;
// The reading time spent so far in one turn of the program: the reads of one user action
// between two turns of the person (op::PersonTurns).
struct ReadTurn {
    int action = 0;
    unsigned long personTurns = 0;
    double spent = 0;  // seconds
};
// Belongs to the action and person turn it was counted for; ReadTimeLeft starts it over when
// either changes.
ReadTurn gTurn;

// When FullPath raises, the path as given is upper-cased instead, so a path that cannot be
// resolved can still name a fake.
std::string FakeKey(const std::string& programPath) {
    try {
        return rt::UCase(sys::FullPath(programPath));
    } catch (const rt::RtError&) {
        return rt::UCase(programPath);
    }
}

// Any number without its own case, such as the 3343 that CheckHeader returns, raises 3343 with the
// format description.
[[noreturn]] void Fail(int number, const std::string& subject = "") {
    switch (number) {
        case kErrFileNotFound:
            rt::Raise(number, "Could not find file '" + subject + "'.");
        case kErrCannotOpen:
            rt::Raise(number, "The database engine cannot open the file '" + subject +
                                  "'. It is already opened exclusively by another user, or you need "
                                  "permission to view its data.");
        case kErrBadPassword:
            rt::Raise(number, "Not a valid password.");
        case kErrNoTable:
            rt::Raise(number, "The database engine cannot find the input table or query '" + subject +
                                  "'. Make sure it exists and that its name is spelled correctly.");
        case kErrObjectClosed:
            rt::Raise(number, "Object invalid or no longer set.");
        default:
            rt::Raise(kErrNotDatabase, "Unrecognized database format '" + subject + "'.");
    }
}

// A database whose header is sound but whose reading failed: damaged, or too slow to read
// within the time limit.
[[noreturn]] void FailUnreadable(const std::string& path) {
    rt::Raise(kErrNotDatabase,
              "The database engine could not read the file '" + path + "'. It may be damaged.");
}

std::string Ansi(const std::string& utf8) { return rt::FromUtf8(utf8); }

// The catalogue's tables of a database, from the fake or the file.
std::vector<FakeTable> Catalogue(const std::string& path) {
    // The fake is checked before the file's existence, so a fake's path need not exist on disk;
    // after it come the existence check, the header check and the libmdb read, in that order.
    if (const auto* fake = detail::FindFake(path)) return *fake;
    std::string host;
    try {
        host = sys::ResolvePath(path);
    } catch (const rt::RtError&) {
        Fail(kErrFileNotFound, path);
    }
    if (!sys::ProgramFileExists(path)) Fail(kErrFileNotFound, path);
    if (int error = detail::CheckHeader(host)) Fail(error, path);
    std::vector<FakeTable> tables;
    std::string why;
    if (!detail::ReadCatalogue(host, tables, why)) FailUnreadable(path);
    // The names arrive in UTF-8 from ReadCatalogue and are kept in the program's code page.
    for (FakeTable& t : tables) t.name = Ansi(t.name);
    return tables;
}

}  // namespace

namespace detail {

// Example: with a limit of 20 and 12.5 s spent in action 3 at person turn 7, the next read gets
// 7.5 s; once PersonTurns reaches 8, it gets 20 again.
double ReadTimeLeft() {
    const int action = sys::CurrentAction();
    if (action == 0) return gTimeLimit;
    const unsigned long turn = op::PersonTurns();
    if (action != gTurn.action || turn != gTurn.personTurns) gTurn = {action, turn, 0};
    return gTimeLimit - gTurn.spent;
}

void NoteReadTime(double seconds) {
    // Reading outside an action is not counted, matching ReadTimeLeft, which gives such reads the
    // whole limit.
    if (sys::CurrentAction() != 0) gTurn.spent += seconds;
}

const std::vector<FakeTable>* FindFake(const std::string& programPath) {
    auto it = gFakes.find(FakeKey(programPath));
    return it == gFakes.end() ? nullptr : &it->second;
}

}  // namespace detail

void SetFakeDatabase(const std::string& programPath, std::vector<FakeTable> tables) {
    gFakes[FakeKey(programPath)] = std::move(tables);
}

void RemoveFakeTable(const std::string& programPath, const std::string& name) {
    auto it = gFakes.find(FakeKey(programPath));
    if (it == gFakes.end()) return;
    // Removes every table with exactly this name, letter case included, whereas OpenRecordset's
    // lookup ignores case.
    std::erase_if(it->second, [&](const FakeTable& t) { return t.name == name; });
}

void SetReadTimeLimit(double seconds) {
    gTimeLimit = seconds;
    // Clearing the turn makes the new limit apply in full, even within the action under way.
    gTurn = {};
}

void ResetDaoState() {
    gFakes.clear();
    gTimeLimit = 20;
    gTurn = {};
}

long TableAttributes(std::uint32_t flags) {
    // Example: flags 0x2 give dbSystemObject, and 0x80000008 give dbSystemObject | dbHiddenObject.
    constexpr std::uint32_t kSystemFlags = 0x80000002u, kHiddenFlag = 0x8u;
    return ((flags & kSystemFlags) != 0 ? dbSystemObject : 0) |
           ((flags & kHiddenFlag) != 0 ? dbHiddenObject : 0);
}

// ---- Recordset ----

Recordset::Recordset(std::string path, std::string table, TableData data)
    : path_(std::move(path)), table_(std::move(table)), data_(std::move(data)) {}

void Recordset::RequireOpen() const {
    if (!open_) Fail(kErrObjectClosed);
}

const std::vector<Field>& Recordset::Fields() const {
    RequireOpen();
    return data_.fields;
}

const std::vector<std::vector<std::string>>& Recordset::Rows() {
    RequireOpen();
    // Once read, the rows are kept, so later calls return them even if the fake table has been
    // removed since.
    if (data_.rowsRead) return data_.rows;
    FakeTable table;
    std::vector<std::vector<double>> points;
    if (const auto* fake = detail::FindFake(path_)) {
        for (const FakeTable& t : *fake) {
            // The name matches exactly, and the last match wins; if the table is gone, it stays
            // empty and the recordset has no rows.
            if (t.name == table_) table = t;
        }
        // Dates from the engine's literals to the user's formats, as a file's are read.
        for (auto& row : table.rows) {
            std::vector<double>& rowPoints = points.emplace_back(data_.fields.size(), std::nan(""));
            for (std::size_t c = 0; c < row.size() && c < data_.fields.size(); ++c) {
                double point = 0;
                // A date value that does not parse as a literal keeps its text, and its point
                // stays NaN.
                if (data_.fields[c].Type != dbDate || !DateLiteralPoint(row[c], point)) continue;
                rowPoints[c] = point;
                row[c] = DateText(DateSerialOf(point));
            }
        }
    } else {
        std::string why;
        if (!detail::ReadTable(sys::ResolvePath(path_), rt::ToUtf8(table_), true, table, why, &points)) {
            FailUnreadable(path_);
        }
        for (auto& row : table.rows) {
            for (auto& v : row) v = Ansi(v);
        }
    }
    data_.rows = std::move(table.rows);
    // Every row ends up with exactly one value per field: missing values become "" and extra
    // values are dropped.
    for (auto& row : data_.rows) row.resize(data_.fields.size());
    data_.datePoints = std::move(points);
    // Ensures one row of points per row of values, with NaN wherever no date was read.
    data_.datePoints.resize(data_.rows.size());
    for (auto& row : data_.datePoints) row.resize(data_.fields.size(), std::nan(""));
    data_.rowsRead = true;
    return data_.rows;
}

const std::vector<std::vector<double>>& Recordset::DatePoints() {
    // Called for its effects: it checks that the recordset is open and reads the rows if they have
    // not been read yet.
    Rows();
    return data_.datePoints;
}

void Recordset::Close() {
    RequireOpen();
    open_ = false;
}

// ---- Database ----

Database::Database(std::string path, std::vector<TableDef> tables)
    : path_(std::move(path)), tables_(std::move(tables)) {}

void Database::RequireOpen() const {
    if (!open_) Fail(kErrObjectClosed);
}

const std::vector<TableDef>& Database::TableDefs() const {
    RequireOpen();
    return tables_;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& name) {
    RequireOpen();
    // The name is looked up in the catalogue as it is now (a table may be gone since).
    std::vector<FakeTable> catalogue = Catalogue(path_);
    const FakeTable* found = nullptr;
    for (const FakeTable& t : catalogue) {
        // The first match in catalogue order is kept; found points into catalogue, which lives
        // until this method returns.
        if (!found && rt::EqualNoCase(t.name, name)) found = &t;
    }
    if (!found) Fail(kErrNoTable, name);
    TableData data;
    if (detail::FindFake(path_)) {
        for (std::size_t i = 0; i < found->fields.size(); ++i)
            data.fields.push_back({found->fields[i], i < found->types.size() ? found->types[i] : dbText});
    } else {
        FakeTable table;
        std::string why;
        // Reads the fields without the rows, under the catalogue's spelling of the name, which the
        // Recordset also keeps.
        if (!detail::ReadTable(sys::ResolvePath(path_), rt::ToUtf8(found->name), false, table, why)) {
            FailUnreadable(path_);
        }
        for (std::size_t i = 0; i < table.fields.size(); ++i)
            data.fields.push_back({Ansi(table.fields[i]), i < table.types.size() ? table.types[i] : dbText});
    }
    return std::unique_ptr<Recordset>(new Recordset(path_, found->name, std::move(data)));
}

void Database::Close() {
    RequireOpen();
    open_ = false;
}

// ---- Workspace and engine ----

std::unique_ptr<Database> Workspace::OpenDatabase(const std::string& path, int, bool, const std::string&) {
    if (!open_) Fail(kErrObjectClosed);
    std::vector<TableDef> defs;
    for (const FakeTable& t : Catalogue(path))
        defs.push_back({t.name, (t.system ? dbSystemObject : 0) | (t.hidden ? dbHiddenObject : 0)});
    return std::unique_ptr<Database>(new Database(path, std::move(defs)));
}

void Workspace::Close() {
    if (!open_) Fail(kErrObjectClosed);
    open_ = false;
}

std::unique_ptr<Workspace> DBEngine::CreateWorkspace(const std::string&, const std::string&,
                                                     const std::string&, int) {
    // The arguments are ignored; each call gives a new, open Workspace.
    return std::unique_ptr<Workspace>(new Workspace);
}

}  // namespace dao
