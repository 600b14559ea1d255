#include "platform/dao/values.h"

#include <cmath>

#include "platform/system/locale.h"

namespace dao {

namespace {

constexpr double kFirstDay = -657434;  // 1 January 100
constexpr double kLastDay = 2958465;   // 31 December 9999
constexpr long kSecondsPerDay = 86400;

// The civil date of a day counted from 30 December 1899.
void CivilDate(long day, int& year, int& month, int& dayOfMonth) {
    // Days from 1 March of year 0, in 400-year eras of the proleptic Gregorian calendar;
    // 30 December 1899 is 25,569 days before 1 January 1970, which is day 719,468.
    const long z = day - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::string DateText(double serial) {
    if (!std::isfinite(serial) || serial < kFirstDay || serial >= kLastDay + 1) return "";
    // The whole part counts the days (back from day 0 before it); the fraction is the time
    // of day forward from that day's midnight.
    long day = static_cast<long>(std::trunc(serial));
    long seconds = std::lround(std::fabs(serial - static_cast<double>(day)) * kSecondsPerDay);
    if (seconds == kSecondsPerDay) {
        ++day;
        seconds = 0;
    }
    const std::string time =
        sys::FormatTimeOfDay(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                             static_cast<int>(seconds % 60));
    if (day == 0) return time;
    int year = 0, month = 0, dayOfMonth = 0;
    CivilDate(day, year, month, dayOfMonth);
    const std::string date = sys::FormatShortDate(year, month, dayOfMonth);
    return seconds == 0 ? date : date + " " + time;
}

std::string CurrencyText(std::int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                       : static_cast<std::uint64_t>(tenThousandths);
    magnitude = (magnitude + 50) / 100;  // hundredths, halves away from zero
    const std::uint64_t cents = magnitude % 100;
    if (magnitude == 0) return "0" + sys::UserLocaleInfo(sys::LOCALE_SDECIMAL) + "00";
    return (negative ? "-" : "") + std::to_string(magnitude / 100) +
           sys::UserLocaleInfo(sys::LOCALE_SDECIMAL) + (cents < 10 ? "0" : "") + std::to_string(cents);
}

}  // namespace dao
