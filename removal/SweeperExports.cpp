// The two exports of the library Sweeper. Each takes three 32-bit arguments, which it ignores,
// and returns 0; nothing thrown ever leaves them. The library exports no other name (its
// build, removal/CMakeLists.txt, says so).
#include <cstdint>

#include "removal/Sweeper.h"

extern "C" std::int32_t SweeperInitialize(std::int32_t, std::int32_t, std::int32_t) noexcept {
    try {
        kelto::SweeperInitialize();
    } catch (...) {
    }
    return 0;
}

extern "C" std::int32_t SweeperUnInitialize(std::int32_t, std::int32_t, std::int32_t) noexcept { return 0; }
