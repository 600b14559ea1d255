/*
 * Keeps the recent data sources as registry values named by the letters a to z under one key. The
 * value MRUList holds the used letters, newest first. MRUAdd fills a free letter or reuses the
 * oldest one, MRUMoveToFront rewrites a slot and moves its letter to the front, and MRUFind
 * matches entries by their source alone.
 */
#include "engine/MRU_Routines.h"

#include "engine/Registry.h"
#include "platform/runtime/text.h"

namespace kelto {
namespace {

const std::string kMruKey = SettingsKey + "Program\\MRU Data Files";

std::string Order() { return RegGetString(sys::HKEY_CURRENT_USER, kMruKey, "MRUList"); }

bool IsSlotLetter(const std::string& letter) {
    return letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z';
}

// The source of an entry: its first tab field.
std::string SourceOf(const std::string& entry) {
    auto tab = entry.find('\t');
    return tab == std::string::npos ? entry : entry.substr(0, tab);
}

}  // namespace

std::string MRUSlotValue(const std::string& letter) {
    return RegGetString(sys::HKEY_CURRENT_USER, kMruKey, letter);
}

std::string MRUOrder() { return Order(); }

void MRUAdd(const std::string& entry) {
    std::string order = Order();
    // Takes the first letter in a-to-z order that the order string lacks: with order "ba", slot c
    // gets the entry and the order becomes "cba".
    for (char c = 'a'; c <= 'z'; ++c) {
        if (order.find(c) == std::string::npos) {
            std::string letter(1, c);
            RegSetString(sys::HKEY_CURRENT_USER, kMruKey, letter, entry);
            RegSetString(sys::HKEY_CURRENT_USER, kMruKey, "MRUList", letter + order);
            return;
        }
    }
    // Every slot is used: the oldest one is reused.
    MRUMoveToFront(order.substr(order.size() - 1), entry);
}

void MRUMoveToFront(const std::string& letter, const std::string& entry) {
    // Only the 26 slot letters name slots; anything else would corrupt the order string.
    if (!IsSlotLetter(letter)) return;
    std::string order = Order();
    // The letter is taken out wherever it stood and put in front, so "cba" with a becomes "acb"; a
    // letter not yet listed is simply added.
    auto at = order.find(letter);
    if (at != std::string::npos) order.erase(at, 1);
    RegSetString(sys::HKEY_CURRENT_USER, kMruKey, letter, entry);
    RegSetString(sys::HKEY_CURRENT_USER, kMruKey, "MRUList", letter + order);
}

std::string MRUFind(const std::string& entry) {
    // Compares only the first tab fields and ignores case; an empty result means no listed slot
    // holds this source.
    std::string key = rt::LCase(SourceOf(entry));
    for (char c : Order()) {
        std::string letter(1, c);
        if (rt::LCase(SourceOf(MRUSlotValue(letter))) == key) return letter;
    }
    return "";
}

void SplitPath(const std::string& path, std::string& folder, std::string& file) {
    if (path.empty()) return;
    auto slash = path.rfind('\\');
    if (slash == std::string::npos) {
        folder.clear();
        file = path;
    } else {
        folder = path.substr(0, slash + 1);
        file = path.substr(slash + 1);
    }
}

}  // namespace kelto
