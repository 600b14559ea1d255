// The texts of the Access values whose form is the user's, as DAO's values become text in the
// program: dates and times in the user's short date and time formats, currency with two
// decimals (platform/system/locale.h gives the formats).
#pragma once
#include <cstdint>
#include <string>

namespace dao {

// A date/time value (days since 30 December 1899, the fraction the time of day forward from
// that day's midnight, also before it): the date alone at midnight, the time alone on day 0 (a
// time without a date), else the date, a blank and the time. "" for a value outside the years
// 100 to 9999.
std::string DateText(double serial);

// A currency value in ten-thousandths: two decimals, rounded half away from zero, with the
// user's decimal separator.
std::string CurrencyText(std::int64_t tenThousandths);

}  // namespace dao
