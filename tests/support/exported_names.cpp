#include "tests/support/exported_names.h"

#include <cstdio>
#include <memory>

namespace testsupport {

std::set<std::string> ExportedNames(const std::string& hostPath) {
    const std::string command = "nm -D --defined-only '" + hostPath + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::set<std::string> names;
    if (!pipe) return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        names.insert(text.substr(text.find_last_of(' ') + 1));
    }
    return names;
}

}  // namespace testsupport
