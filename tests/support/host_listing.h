// A listing of every entry under a host folder, to show that a step changed only what it should.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Relative path -> "folder", "link to <target>", or the file's bytes.
using HostListing = std::map<std::string, std::string>;

HostListing ListHostTree(const std::string& hostRoot);

// One line per entry that differs: "gone: <path>", "changed: <path>", "added: <path>".
std::vector<std::string> ListingChanges(const HostListing& expected, const HostListing& actual);

}  // namespace testsupport
