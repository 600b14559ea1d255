// The names a shared library file of the host exports (its defined dynamic symbols, as
// `nm -D --defined-only` lists them); empty when nm is missing or reads nothing from the file,
// which a test reports as a skip.
#pragma once
#include <set>
#include <string>

namespace testsupport {

std::set<std::string> ExportedNames(const std::string& hostPath);

}  // namespace testsupport
