// Numbers from and to text, the run-time's way.
#pragma once
#include <string>
#include <string_view>

namespace rt {

// The number at the start of a text: leading blanks, tabs and line feeds are skipped, and
// blanks inside the number too; a sign, digits, a decimal point and an exponent are read;
// "&H" and "&O" start hexadecimal and octal numbers (a 16-bit value when it fits, as the
// run-time reads them). 0 when the text has no number at its start. A number too large for
// a Double (or a hexadecimal one of more than 32 bits) raises 6 (overflow), as the run-time does.
double Val(std::string_view text);

// The nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Raises 6 outside
// the range of a 64-bit integer.
long long RoundEven(double x);

// A number as the run-time writes it into text: whole numbers without a point, others with
// up to 15 significant digits (7 for a Single), no trailing zeros, a leading "-" for negatives.
std::string NumText(double x);
std::string SingleText(float x);

}  // namespace rt
