// The tests' own reading of POSTNET bar codes, sharing nothing with the encoders under test:
// bars read out of a picture are turned back into digits through a table of this file.
#pragma once
#include <string>

namespace testsupport {

// What a row of bars says.
struct PostnetReading {
    std::string problem;  // "" when the bars are a POSTNET code
    std::string digits;   // the digits, check digit last
};

// Bars given left to right as 'F' (full) and 'H' (half): a full frame bar at each end and
// five bars a digit, two of them full, between them.
PostnetReading ReadPostnetBars(const std::string& bars);

// The bars of a Windows metafile (its bytes) drawn as rectangles standing on one base line,
// left to right: 'F' for the tallest, 'H' for those at most half as tall. "" when the bytes
// hold no rectangle; "?" when the rectangles are no row of bars.
std::string WmfBars(const std::string& metafile);

// The bytes that hexadecimal text stands for (anything but hex digits skipped).
std::string HexBytes(const std::string& hex);

// The check digit that brings the sum of the digits in text (other characters skipped) up to
// a multiple of ten.
char PostnetCheckDigit(const std::string& text);

}  // namespace testsupport
