#include "engine/WordWatch.h"

namespace kelto {

std::intptr_t gActivePageHwnd = 0;
std::intptr_t gWordHwnd = 0;

void ResetWordWatchState() {
    gActivePageHwnd = 0;
    gWordHwnd = 0;
}

}  // namespace kelto
