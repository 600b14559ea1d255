// Program paths to host paths. The program names files by Windows paths; the machine layer
// installs a resolver that maps them onto the host. Without one a path is used as it stands.
#pragma once
#include <functional>
#include <string>

namespace rt {

// Maps a program path (Windows-1252) to a host path (UTF-8). For a path that does not exist
// yet, the existing part is resolved and the rest kept as written. Raises RtError 76 (path not
// found) or 68 (device unavailable) when the path cannot be placed on the host at all.
using PathResolver = std::function<std::string(const std::string& programPath)>;

void SetPathResolver(PathResolver resolver);
void ResetPathResolver();

std::string HostPath(const std::string& programPath);

// The current folder. The machine layer, which keeps its own, installs these hooks beside the
// resolver; CurDir and ChDir (files.h) then read and set the machine's folder and leave relative
// paths to the resolver. Without hooks the run-time keeps a current folder of its own.
struct CurrentFolderHooks {
    std::function<std::string()> get;                  // a program path
    std::function<void(const std::string& path)> set;  // raises RtError 76 for a non-folder
};

void SetCurrentFolderHooks(CurrentFolderHooks hooks);
void ResetCurrentFolderHooks();
// The installed hooks, or nullptr when none are.
const CurrentFolderHooks* GetCurrentFolderHooks();

}  // namespace rt
