// The texts of the Access values whose form is the user's, as DAO's values become text in the
// program: dates and times in the user's short date and time formats, currency with two
// decimals (platform/system/locale.h gives the formats).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dao {

// A date/time value (days since 30 December 1899, the fraction the time of day forward from
// that day's midnight, also before it): the date alone at midnight, the time alone on day 0 (a
// time without a date), else the date, a blank and the time. "" for a value outside the years
// 100 to 9999.
std::string DateText(double serial);

// The other way: a date, a time or both as DateText writes them (and as a person types a date
// in the user's short date format), as the point in time it names: days since 30 December 1899
// and the time of day as a fraction, always counted forward, so that points compare in time
// order. A year of one or two digits is taken in 1930 to 2029. False when the text is no date.
bool DatePoint(std::string_view text, double& point);

// The point in time, as DatePoint counts it, of a date/time value as the database keeps it (see
// DateText), to the second, so that a value compares in time order and equals the point of its
// text; NaN for a value DateText writes as "".
double DatePointOf(double serial);
// The database's value of a point in time: DatePointOf the other way.
double DateSerialOf(double point);
// A date, a time or both as the database engine writes its literals, whatever the user's
// formats: month/day/year, then hours:minutes[:seconds] with or without AM or PM. As DatePoint.
bool DateLiteralPoint(std::string_view text, double& point);

// A currency value in ten-thousandths: two decimals, rounded half away from zero, with the
// user's decimal separator.
std::string CurrencyText(std::int64_t tenThousandths);

}  // namespace dao
