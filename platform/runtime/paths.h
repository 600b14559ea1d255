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

}  // namespace rt
