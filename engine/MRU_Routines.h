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

// ---- The recent sources in a list box ----
namespace forms {
class ListBox;
}

namespace kelto {

// Fills list with the recent sources, newest first (file name, tab, letter, tab, folder, tab,
// description); a file that is gone is left out of the list but stays stored. The first item
// is selected (its Click runs) when there is one.
void MRUFillList(forms::ListBox& list);
// Adds one item for path (nothing for an empty path).
void MRUAddListItem(const std::string& letter, const std::string& path, const std::string& rest,
                    forms::ListBox& list);

}  // namespace kelto
