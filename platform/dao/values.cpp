#include "platform/dao/values.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime/text.h"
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

// The day counted from 30 December 1899 of a civil date (the inverse of CivilDate).
long DayNumber(int year, int month, int dayOfMonth) {
    const long y = year - (month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + dayOfMonth - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

bool ContainsNoCase(std::string_view text, const std::string& word) {
    if (word.empty() || text.size() < word.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (rt::EqualNoCase(text.substr(i, word.size()), word)) return true;
    }
    return false;
}

// The point of a date and time text whose day, month and year stand in order ("dMy", ...) and
// whose afternoon is written am / pm (DatePoint).
bool ReadPoint(std::string_view text, const std::string& order, const std::string& am, const std::string& pm,
               double& point) {
    // The numbers of the text, and whether a colon follows the first.
    std::vector<long> numbers;
    std::vector<int> digits;
    bool colonAfterFirst = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            long n = 0;
            int count = 0;
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count) {
                if (count < 9) n = n * 10 + (text[i] - '0');
            }
            numbers.push_back(n);
            digits.push_back(count);
            continue;
        }
        if (c == ':' && numbers.size() == 1) colonAfterFirst = true;
        ++i;
    }
    if (numbers.empty()) return false;
    long day = 0;
    std::size_t at = 0;
    if (!colonAfterFirst) {
        if (numbers.size() < 3) return false;
        int year = 0, month = 0, dayOfMonth = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const long n = numbers[k];
            if (order[k] == 'd') dayOfMonth = static_cast<int>(n);
            if (order[k] == 'M') month = static_cast<int>(n);
            if (order[k] == 'y') year = static_cast<int>(digits[k] <= 2 ? (n < 30 ? 2000 + n : 1900 + n) : n);
        }
        if (year < 100 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1) return false;
        int y = 0, m = 0, d = 0;
        day = DayNumber(year, month, dayOfMonth);
        CivilDate(day, y, m, d);
        if (m != month || d != dayOfMonth) return false;  // no such day (31 April)
        at = 3;
    }
    long hour = at < numbers.size() ? numbers[at] : 0;
    const long minute = at + 1 < numbers.size() ? numbers[at + 1] : 0;
    const long second = at + 2 < numbers.size() ? numbers[at + 2] : 0;
    if (at < numbers.size() && at + 1 >= numbers.size()) return false;  // an hour alone is no time
    const std::string_view rest = text.substr(std::min(text.size(), text.find_first_of("0123456789")));
    if (ContainsNoCase(rest, pm) && hour < 12) hour += 12;
    if (ContainsNoCase(rest, am) && hour == 12) hour = 0;
    if (hour > 23 || minute > 59 || second > 59) return false;
    point =
        static_cast<double>(day) + static_cast<double>(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    return true;
}

}  // namespace

bool DatePoint(std::string_view text, double& point) {
    // The order of day, month and year in the user's short date format.
    const std::string picture = sys::UserLocaleInfo(sys::LOCALE_SSHORTDATE);
    std::string order;
    for (const char c : picture) {
        const char e = c == 'd' || c == 'M' || c == 'y' ? c : '\0';
        if (e && order.find(e) == std::string::npos) order += e;
    }
    if (order.size() != 3) order = "Mdy";
    return ReadPoint(text, order, sys::UserLocaleInfo(sys::LOCALE_S1159),
                     sys::UserLocaleInfo(sys::LOCALE_S2359), point);
}

bool DateLiteralPoint(std::string_view text, double& point) {
    return ReadPoint(text, "Mdy", "AM", "PM", point);
}

double DatePointOf(double serial) {
    if (!std::isfinite(serial) || serial < kFirstDay || serial >= kLastDay + 1) return std::nan("");
    // As DateText reads it: whole days, then the time of day forward to the second.
    const double day = std::trunc(serial);
    const long seconds = std::lround(std::fabs(serial - day) * kSecondsPerDay);
    return day + static_cast<double>(seconds) / kSecondsPerDay;
}

double DateSerialOf(double point) {
    const double day = std::floor(point);
    return day >= 0 ? point : day - (point - day);
}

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
