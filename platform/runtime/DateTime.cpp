#include "platform/runtime/DateTime.h"

#include <cstdio>

#include "platform/runtime/Errors.h"

namespace Runtime {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Days from 0001-01-01 in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = year / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0000-03-01 is day 0 of the era count; 0001-01-01 lies 306 days later.
    return era * 146097 + static_cast<std::int64_t>(doe) - 306;
}

void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    days += 306;
    const std::int64_t era = days / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

[[noreturn]] void BadText(std::string_view text) {
    throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

}  // namespace

std::string DateTime::ToString() const {
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(ticks / kTicksPerDay, year, month, day);
    const std::int64_t seconds = (ticks % kTicksPerDay) / kTicksPerSecond;
    char text[96];
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02lld:%02lld:%02lld", month, day,
                  static_cast<long long>(year), static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

DateTime DateTime::Parse(std::string_view text) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int used = 0;
    const std::string copy(text);
    const bool invariant = std::sscanf(copy.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &month, &day, &year, &hour,
                                       &minute, &second, &used) == 6;
    bool iso = false;
    if (!invariant) {
        char separator = 0;
        hour = minute = second = 0;
        used = 0;
        const int read = std::sscanf(copy.c_str(), "%4d-%2d-%2d%n%c%2d:%2d:%2d%n", &year, &month, &day, &used,
                                     &separator, &hour, &minute, &second, &used);
        iso = read == 3 || (read == 7 && (separator == ' ' || separator == 'T'));
    }
    if ((!invariant && !iso) || static_cast<std::size_t>(used) != copy.size()) {
        BadText(text);
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && IsLeap(year)) || hour > 23 || minute > 59 || second > 59 ||
        hour < 0 || minute < 0 || second < 0) {
        BadText(text);
    }
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime{days * kTicksPerDay + (hour * 3600 + minute * 60 + second) * kTicksPerSecond,
                    DateTimeKind::Unspecified};
}

}  // namespace Runtime
