/*
 * Holds the process-wide path resolver and current-folder hooks that the machine layer installs.
 * HostPath goes through the resolver, or without one it only converts to UTF-8.
 */
#include "platform/runtime/paths.h"

#include <utility>

#include "platform/runtime/text.h"

namespace rt {
namespace {
PathResolver g_resolver;
CurrentFolderHooks g_folderHooks;
}  // namespace

void SetPathResolver(PathResolver resolver) { g_resolver = std::move(resolver); }
void ResetPathResolver() { g_resolver = nullptr; }

std::string HostPath(const std::string& programPath) {
    if (g_resolver) return g_resolver(programPath);
    return ToUtf8(programPath);
}

void SetCurrentFolderHooks(CurrentFolderHooks hooks) { g_folderHooks = std::move(hooks); }
void ResetCurrentFolderHooks() { g_folderHooks = CurrentFolderHooks{}; }

const CurrentFolderHooks* GetCurrentFolderHooks() {
    // Hooks count as installed only when both get and set are present.
    return g_folderHooks.get && g_folderHooks.set ? &g_folderHooks : nullptr;
}

}  // namespace rt
