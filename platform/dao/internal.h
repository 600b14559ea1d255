// The Access layer's own parts: the header page check, the reads through libmdb in a child
// process, and the fake databases.
#pragma once
#include <chrono>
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

// When the reads of the user action being handled must have ended: the time limit counts from
// the first read of the action (sys::CurrentAction), so that one action's reads share it
// whatever their number; outside any action each read has the whole limit.
std::chrono::steady_clock::time_point ReadDeadline();
// The fake database for a program path, or nullptr.
const std::vector<FakeTable>* FindFake(const std::string& programPath);

}  // namespace dao::detail
