// The Access layer's own parts: the header page check, the reads through libmdb in a child
// process, and the fake databases.
#pragma once
#include <string>
#include <vector>

#include "platform/dao/control.h"
#include "platform/dao/dao.h"

namespace dao::detail {

// 0 when the file's header page looks like a Jet 3 or Jet 4 database without a password,
// else the DAO error to raise (3343, 3031, 3051).
int CheckHeader(const std::string& hostPath);

// The catalogue's tables, in order (names in UTF-8). False with why when libmdb fails, crashes
// or takes too long.
bool ReadCatalogue(const std::string& hostPath, std::vector<FakeTable>& tables, std::string& why);
// One table's field names and types (DAO's numbers) and, with rows, its values as text
// (UTF-8): memos whole, dates and currency by DateText and CurrencyText (values.h); with
// datePoints, beside each row its dates' points (DatePointOf, NaN for others and nulls).
bool ReadTable(const std::string& hostPath, const std::string& name, bool rows, FakeTable& table,
               std::string& why, std::vector<std::vector<double>>* datePoints = nullptr);

// The time limit measures the reading, not the person: the reads of the user action being
// handled (sys::CurrentAction) share it, counting only the time they spend reading, until the
// person's next turn (op::PersonTurns: a dialog or message between two reads, whose time never
// counts), after which the reads have the whole limit again, so a retry the person asks for
// after a failed read gets a limit of its own. Outside any action each read has the whole
// limit. ReadTimeLeft is what the next read may take, in seconds; NoteReadTime adds a read's
// time to its action's.
double ReadTimeLeft();
void NoteReadTime(double seconds);
// The fake database for a program path, or nullptr.
const std::vector<FakeTable>* FindFake(const std::string& programPath);

}  // namespace dao::detail
