// The word processor's window kept behind the pages, and the page that is up.
#pragma once
#include <cstdint>

namespace kelto {

// The window of the page activated last (owner of help windows and message boxes).
extern std::intptr_t gActivePageHwnd;
// The word processor's main window.
extern std::intptr_t gWordHwnd;

void ResetWordWatchState();

}  // namespace kelto
