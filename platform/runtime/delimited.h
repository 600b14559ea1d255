// How comma, tab and semicolon files that people bring quote their fields: the one reading of
// quotes that every reader of such files follows (the wizard's and the word processor's), so
// that all of them name the same fields and read the same values.
// - A TAB field, name or value, that begins and ends with a double quote is quoted, as mail
//   programs export every field: it loses both, and two double quotes inside stand for one.
//   Any other TAB field stands as it is, its quotes text.
// - A header line split at a list separator: a name that begins with a double quote runs over
//   separators on its line to its closing quote, two double quotes inside standing for one.
//   When a quote stays open to the line's end, the line is split plain, and a name that begins
//   with a quote loses it, and then one at its end.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The pieces of a line between the separators, quotes not read.
std::vector<std::string> SplitAt(std::string_view line, std::string_view separator);
// Every pair of double quotes becomes one, in place.
void UnpairQuotes(std::string& v);
// Text whose opening quote is gone closes its quote when it ends with an odd number of double
// quotes: the last one closes, the others are doubled pairs.
bool ClosesQuote(std::string_view v);
// A TAB field as read (see the top), in place.
void UnquoteTabField(std::string& v);
// The field names of a header line split at the separator (see the top).
std::vector<std::string> SeparatedHeaderNames(std::string_view line, std::string_view separator);

}  // namespace rt
