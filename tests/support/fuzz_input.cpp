#include "tests/support/fuzz_input.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace testsupport {

namespace {

constexpr std::array<std::string_view, 8> kNumbers = {"2147483647",  "-2147483648", "2147483648", "-1", "0",
                                                      "99999999999", "1000000001",  "-1000000001"};

constexpr std::array<std::string_view, 18> kPieces = {"{",
                                                      "}",
                                                      "\\",
                                                      "\\'",
                                                      "\\*",
                                                      "\\par ",
                                                      "\\cell ",
                                                      "\\row ",
                                                      "\\page ",
                                                      "\\trowd ",
                                                      "\\pict ",
                                                      "\\intbl ",
                                                      "\r\n",
                                                      "\\u-5 ",
                                                      "{\\*\\docvar {a}{b}}",
                                                      "{\\fonttbl{\\f0 A;",
                                                      "\\fs2147483647 ",
                                                      "\\cellx2147483647 "};

constexpr std::array<std::uint32_t, 4> kFields = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0};

}  // namespace

std::string FuzzInput::DamagedRtf(const std::string& text) {
    std::string out = text;
    for (std::size_t edits = 1 + Below(4); edits > 0; --edits) {
        const std::size_t at = Below(out.size() + 1);
        switch (Below(6)) {
            case 0:
            case 1: {
                // The number of the next control word that has one, at or beyond the int limits.
                std::size_t digits = at;
                while (digits < out.size() &&
                       !(std::isdigit(static_cast<unsigned char>(out[digits])) && digits > 0 &&
                         std::isalpha(static_cast<unsigned char>(out[digits - 1]))))
                    ++digits;
                const std::string_view number = kNumbers[Below(kNumbers.size())];
                if (digits == out.size()) {
                    out.insert(at, "\\fs" + std::string(number) + " ");
                    break;
                }
                std::size_t end = digits;
                while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end]))) ++end;
                out.replace(digits, end - digits, number);
                break;
            }
            case 2:
                out.insert(at, kPieces[Below(kPieces.size())]);
                break;
            case 3:
                out.erase(at, 1 + Below(8));
                break;
            case 4:
                if (at < out.size()) out[at] = static_cast<char>(Below(256));
                break;
            default:
                out.resize(at);
                break;
        }
    }
    return out;
}

std::string FuzzInput::DamagedBytes(const std::string& bytes, std::size_t from) {
    std::string out = bytes;
    for (std::size_t edits = 1 + Below(4); edits > 0 && from < out.size(); --edits) {
        const std::size_t at = from + Below(out.size() - from);
        switch (Below(5)) {
            case 0:
                out[at] = static_cast<char>(Below(256));
                break;
            case 1:
                out[at] = static_cast<char>(Below(2) == 0 ? 0 : 0xFF);
                break;
            case 2:
            case 3: {
                const std::size_t field = at - at % 4;
                const std::uint32_t v = kFields[Below(kFields.size())];
                for (std::size_t i = 0; i < 4 && field + i < out.size(); ++i)
                    out[field + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
                break;
            }
            default:
                out.resize(at);
                break;
        }
    }
    return out;
}

}  // namespace testsupport
