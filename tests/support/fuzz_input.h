// Damaged inputs for the fuzz-style tests, from a fixed seed, so that every run reads the same
// cases.
//
// DamagedRtf makes one to four edits of RTF-like text: the number of a control word replaced by
// one at or beyond the int limits, a piece of RTF's syntax put in (a brace, a backslash, a
// destination, a paragraph, cell or page end, a raw line end), a few bytes taken out or
// changed, or the text cut short. DamagedBytes makes one to four edits of binary data at or
// after from: a byte set to a random value or to 0 or 0xFF, a 32-bit little-endian field set to
// an int limit or to all ones, or the data cut short.
#pragma once
#include <cstddef>
#include <random>
#include <string>

namespace testsupport {

class FuzzInput {
public:
    explicit FuzzInput(unsigned seed) : random_(seed) {}

    std::string DamagedRtf(const std::string& text);
    std::string DamagedBytes(const std::string& bytes, std::size_t from = 0);
    // A number in [0, n); 0 when n is 0.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

private:
    std::mt19937 random_;
};

}  // namespace testsupport
