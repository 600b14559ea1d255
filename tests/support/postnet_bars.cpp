#include "tests/support/postnet_bars.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {

namespace {

// POSTNET by its bars, F full and H half.
const std::map<std::string, char>& DigitOfBars() {
    static const std::map<std::string, char> table = {
        {"FFHHH", '0'}, {"HHHFF", '1'}, {"HHFHF", '2'}, {"HHFFH", '3'}, {"HFHHF", '4'},
        {"HFHFH", '5'}, {"HFFHH", '6'}, {"FHHHF", '7'}, {"FHHFH", '8'}, {"FHFHH", '9'}};
    return table;
}

struct Rect {
    int left, top, right, bottom;
};

}  // namespace

PostnetReading ReadPostnetBars(const std::string& bars) {
    if (bars.size() < 7 || (bars.size() - 2) % 5 != 0) return {std::to_string(bars.size()) + " bars", ""};
    if (bars.front() != 'F' || bars.back() != 'F') return {"no frame bar at each end: " + bars, ""};
    PostnetReading read;
    for (std::size_t i = 1; i + 1 < bars.size(); i += 5) {
        const auto it = DigitOfBars().find(bars.substr(i, 5));
        if (it == DigitOfBars().end()) return {"no digit at bar " + std::to_string(i) + ": " + bars, ""};
        read.digits += it->second;
    }
    return read;
}

std::string HexBytes(const std::string& hex) {
    std::string digits, bytes;
    for (char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string WmfBars(const std::string& b) {
    auto u16 = [&b](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(b[at]) |
                                (static_cast<unsigned char>(b[at + 1]) << 8));
    };
    auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
    if (b.size() < 18) return "";
    std::vector<Rect> rects;
    std::size_t at = static_cast<std::size_t>(u16(2)) * 2;  // past the header
    while (at + 14 <= b.size()) {
        const std::size_t words =
            static_cast<std::size_t>(u16(at)) | (static_cast<std::size_t>(u16(at + 2)) << 16);
        const int function = u16(at + 4);
        if (function == 0 || words < 3) break;
        if (function == 0x041B) rects.push_back({s16(at + 12), s16(at + 10), s16(at + 8), s16(at + 6)});
        at += words * 2;
    }
    if (rects.empty()) return "";
    std::sort(rects.begin(), rects.end(), [](const Rect& x, const Rect& y) { return x.left < y.left; });
    int tallest = 0;
    for (const Rect& r : rects) tallest = std::max(tallest, r.bottom - r.top);
    std::string bars;
    for (const Rect& r : rects) {
        const int height = r.bottom - r.top;
        if (r.bottom != rects.front().bottom) return "?";
        if (height == tallest) {
            bars += 'F';
        } else if (height * 2 <= tallest && height > 0) {
            bars += 'H';
        } else {
            return "?";
        }
    }
    return bars;
}

char PostnetCheckDigit(const std::string& text) {
    int sum = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') sum += c - '0';
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace testsupport
