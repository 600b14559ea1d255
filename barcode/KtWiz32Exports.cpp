// The two exports of the library KtWiz32, as the program binds them by name:
//   TerInsertBarCode: int32_t(uint32_t window, const char* digits)
//   DrawMappedBitmap: int32_t(intptr_t module, intptr_t dc, int32_t id, uint32_t key, uint32_t colour)
// Nothing thrown ever leaves them (a failure gives 0). The library's entry point, which accepts
// every load and unload and does nothing else, has no counterpart here. The library exports no
// other name (its build, barcode/CMakeLists.txt, says so).
#include <cstdint>

#include "barcode/KtWiz32.h"

extern "C" std::int32_t TerInsertBarCode(std::uint32_t window, const char* digits) noexcept {
    try {
        return kelto::TerInsertBarCode(window, digits);
    } catch (...) {
        return 0;
    }
}

extern "C" std::int32_t DrawMappedBitmap(std::intptr_t module, std::intptr_t dc, std::int32_t id,
                                         std::uint32_t key, std::uint32_t colour) noexcept {
    try {
        return kelto::DrawMappedBitmap(module, dc, id, key, colour);
    } catch (...) {
        return 0;
    }
}
