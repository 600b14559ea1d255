#include "platform/runtime/paths.h"

#include <utility>

#include "platform/runtime/text.h"

namespace rt {
namespace {
PathResolver g_resolver;
}

void SetPathResolver(PathResolver resolver) { g_resolver = std::move(resolver); }
void ResetPathResolver() { g_resolver = nullptr; }

std::string HostPath(const std::string& programPath) {
    if (g_resolver) return g_resolver(programPath);
    return ToUtf8(programPath);
}

}  // namespace rt
