// The registry of the program's temporary files and their deletion at the end of the process.
#include "data/RTF_TempFiles.h"

#include <algorithm>
#include <vector>

#include "data/RTF_Data_Internal.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/system/drives.h"

namespace kelto {
namespace {

std::vector<std::string> gTempFiles;
int gTempHook = 0;

}  // namespace

std::string rtfTempFileName() {
    std::string path = sys::MakeTempFile("ZRL");
    if (path.empty()) return "";
    gTempFiles.push_back(path);
    if (gTempHook == 0) {
        gTempHook = rt::AddExitHook([] {
            gTempHook = 0;  // the end of the process has taken the hook
            rtfTempFilesCleanup();
        });
    }
    return path;
}

void rtfTempFileDelete(const std::string& path) {
    if (path.empty()) return;
    bool gone = true;
    try {
        rt::Kill(path);
    } catch (const rt::RtError& e) {
        // Not found means gone; anything else (still open) leaves it for the cleanup.
        gone = e.number == 53 || e.number == 76;
    }
    if (gone) gTempFiles.erase(std::remove(gTempFiles.begin(), gTempFiles.end(), path), gTempFiles.end());
}

void rtfTempFilesCleanup() {
    bool closed = false;
    for (const std::string& path : gTempFiles) {
        try {
            rt::Kill(path);
        } catch (const rt::RtError& e) {
            if (e.number != 55 || closed) continue;
            // Still open: the process is ending, so every numbered file is closed now.
            rt::CloseAll();
            closed = true;
            try {
                rt::Kill(path);
            } catch (const rt::RtError&) {
            }
        }
    }
    gTempFiles.clear();
}

void listdata::ResetTempFiles() {
    rtfTempFilesCleanup();
    if (gTempHook != 0) rt::RemoveExitHook(gTempHook);
    gTempHook = 0;
}

}  // namespace kelto
