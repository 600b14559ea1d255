// The tests' reading of the bar-code library's picture: the enhanced metafile played onto a
// surface of 250 x 18 pixels, its columns read as bars and the bars as POSTNET digits through
// the tests' own table (tests/support/postnet_bars.h).
#pragma once
#include <string>

namespace testsupport {

// What a bar-code picture shows.
struct ReadBarCode {
    std::string problem;  // "" when the picture has the expected shape
    std::string digits;   // the decoded digits, check digit last
};
ReadBarCode ReadBarCodePicture(const std::string& metafileBytes);

}  // namespace testsupport
