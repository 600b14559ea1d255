// Document variables of an address list: the groups "{\*\docvar {name}{value}}" in the
// document header. A list whose variables include "FieldFormat$" carries default field
// layouts in variables 1 to 4.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"

namespace kelto {

// From the first "{\*\docvar" to the end of the last one's group; "" when none or broken.
std::string rtfDocVarBlock(const std::string& text);
// Replaces "\'5c" by "\" until none is left; true when the block changed.
bool rtfFixDocVarBlock(std::string& block);
// The variables of a block, names and values with their escapes undone.
void rtfDocVars(const std::string& block, std::vector<FieldPair>& list, int& count);

// Undoes RTF escapes in one left-to-right pass: "\'hh" becomes the byte hh, a backslash
// before any other character is dropped ("\\" gives "\", "\{" gives "{", "\par" gives
// "par"); an invalid "\'" escape and a backslash at the end stay as they are.
std::string rtfDecodeEscapes(std::string_view text);

}  // namespace kelto
