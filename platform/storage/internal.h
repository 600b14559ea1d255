// Little-endian numbers inside the folder's byte buffers. A number that reaches past the end
// of the buffer reads as 0, so a damaged offset can never read outside it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stg {

inline std::uint64_t LittleEndian(std::string_view b, std::size_t at, int width) {
    if (at > b.size() || b.size() - at < static_cast<std::size_t>(width)) return 0;
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
inline std::uint8_t U8(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(LittleEndian(b, at, 1));
}
inline std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(LittleEndian(b, at, 2));
}
inline std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(LittleEndian(b, at, 4));
}
inline std::uint64_t U64(std::string_view b, std::size_t at) { return LittleEndian(b, at, 8); }

}  // namespace stg
