// The program's temporary files: the record store, rewritten lists and templates, the own
// merge's output. Each is a new empty file (prefix "ZRL", readable by the user alone) in
// the system's temporary folder, and every file made here is deleted at the end of the
// process (an exit hook) unless it was deleted before.
#pragma once
#include <string>

namespace kelto {

// A new empty temporary file; "" when none can be made.
std::string rtfTempFileName();
// Deletes a temporary file (a missing file is no error) and forgets it.
void rtfTempFileDelete(const std::string& path);
// Deletes every temporary file still there; the exit hook runs this.
void rtfTempFilesCleanup();

}  // namespace kelto
