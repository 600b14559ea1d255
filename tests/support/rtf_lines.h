// The text of RTF as the tests compare it, line by line.
#pragma once
#include <string>

namespace testsupport {

// Its runs of text as they stand, "/" for a paragraph mark, "|" for a cell's end; of a
// document, only its body (from the first "\sectd").
std::string TextOfLines(const std::string& rtfText);

}  // namespace testsupport
