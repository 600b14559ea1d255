// A code library that calls a function no program carries: it must not load.
#include <cstdint>

void KeltoNoProgramDefinesThis();

extern "C" std::int32_t UnservedCall(std::int32_t, std::int32_t, std::int32_t) {
    KeltoNoProgramDefinesThis();
    return 0;
}
