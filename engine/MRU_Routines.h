// The recent data sources: 26 lettered slots under "MRU Data Files" with an order string.
#pragma once
#include <string>

namespace kelto {

void MRUAdd(const std::string& entry);
void MRUMoveToFront(const std::string& letter, const std::string& entry);
std::string MRUFind(const std::string& entry);
// The order string "MRUList" and the entry stored in one slot.
std::string MRUOrder();
std::string MRUSlotValue(const std::string& letter);
// Splits at the last "\"; an empty path leaves folder and file unchanged.
void SplitPath(const std::string& path, std::string& folder, std::string& file);

}  // namespace kelto
