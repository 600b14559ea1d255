#include "tests/support/host_listing.h"

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace testsupport {

HostListing ListHostTree(const std::string& hostRoot) {
    namespace fs = std::filesystem;
    HostListing listing;
    for (const auto& entry : fs::recursive_directory_iterator(hostRoot)) {
        const std::string relative = fs::relative(entry.path(), hostRoot).string();
        if (entry.is_symlink()) {
            listing[relative] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            listing[relative] = "folder";
        } else {
            listing[relative] = ReadHostFile(entry.path().string());
        }
    }
    return listing;
}

std::vector<std::string> ListingChanges(const HostListing& expected, const HostListing& actual) {
    std::vector<std::string> changes;
    for (const auto& [path, what] : expected) {
        const auto it = actual.find(path);
        if (it == actual.end()) {
            changes.push_back("gone: " + path);
        } else if (it->second != what) {
            changes.push_back("changed: " + path);
        }
    }
    for (const auto& [path, what] : actual) {
        if (!expected.count(path)) changes.push_back("added: " + path);
    }
    return changes;
}

}  // namespace testsupport
