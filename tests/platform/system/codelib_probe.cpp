// A code library for the loader's tests: it reads and writes the registry of the machine it
// runs on, so a test sees whether it shares the loading program's machine state.
#include <cstdint>

#include "platform/system/regstore.h"

namespace {
constexpr const char* kProbeKey = "Software\\Probe";
}

// The value "In" of HKEY_CURRENT_USER\Software\Probe (a DWORD) plus one, -1 when it is missing.
extern "C" std::int32_t ProbeReadPlusOne(std::int32_t, std::int32_t, std::int32_t) {
    const auto value = sys::RegQueryValue(sys::HKEY_CURRENT_USER, kProbeKey, "In");
    if (!value || value->type != sys::REG_DWORD || value->data.size() != 4) return -1;
    std::int32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(value->data[i]);
    return n + 1;
}

// Writes number as the value "Out" (a DWORD) of the same key; 0 done, 1 failed.
extern "C" std::int32_t ProbeWrite(std::int32_t number, std::int32_t, std::int32_t) {
    return sys::RegSetDword(sys::HKEY_CURRENT_USER, kProbeKey, "Out", static_cast<std::uint32_t>(number)) ? 0
                                                                                                          : 1;
}

// Not exported (the library's build exports only the two names above).
extern "C" std::int32_t ProbeHidden(std::int32_t, std::int32_t, std::int32_t) { return 7; }
