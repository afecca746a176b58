/*
 * Converts between calendar dates and a count of seconds since 1970, and supplies the game's
 * current time on top of that. All date arithmetic goes through whole days: DateTime turns itself
 * into days plus seconds of the day and back, so adding seconds carries over days, months and leap
 * years by itself. Clock returns either the system's local time or a set time advanced by its
 * real-time source.
 */
#include "engine/core/Clock.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// Days from 1970-01-01 to a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March is 0 and 1 January is 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 - 719468
    // = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Plain division rounds towards zero, which would put times before 1970 on the wrong day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace

int DateTime::DayOfWeek() const {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::string DateTime::DayOfWeekName() const {
    static const char* const NAMES[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    return NAMES[DayOfWeek()];
}

int64_t DateTime::ToLocalSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           SecondsSinceMidnight();
}

DateTime DateTime::FromLocalSeconds(int64_t seconds) {
    DateTime t;
    const int64_t days = FloorDiv(seconds, 86400);
    // Never negative, as the days were rounded down: -1 s becomes day -1 with 86399 s left, or
    // 1969-12-31 23:59:59.
    const int64_t rest = seconds - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string DateTime::ToIso() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buffer;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // Every field is exactly its digits: sscanf alone would also take signs and spaces inside a field.
    auto digits = [&text](size_t at, size_t width, int& out) {
        out = 0;
        for (size_t i = at; i < at + width; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
                return false;
            }
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DateTime t;
    // The length test must come first, since it keeps the fixed positions read afterwards inside
    // the text.
    if ((text.size() != 10 && text.size() != 19) || text[4] != '-' || text[7] != '-' ||
        !digits(0, 4, t.year) || !digits(5, 2, t.month) || !digits(8, 2, t.day)) {
        return std::nullopt;
    }
    if (text.size() == 19 &&
        ((text[10] != 'T' && text[10] != ' ') || text[13] != ':' || text[16] != ':' ||
         !digits(11, 2, t.hour) || !digits(14, 2, t.minute) || !digits(17, 2, t.second))) {
        return std::nullopt;
    }
    // The month is checked before DaysInMonth uses it as an index. Hours, minutes and seconds need
    // no lower bound because digits cannot give a negative value.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

DateTime Clock::Now() const {
    if (setAt_) {
        // Real time is a sum of frame steps: 90 s of 0.02 s frames add up to a hair under 90.
        constexpr double ROUNDING_ALLOWANCE = 1e-6;
        // Only whole elapsed seconds count, and without the allowance a sum just under 90 would
        // floor to 89.
        const auto elapsed = static_cast<int64_t>(std::floor(realTime_() - *setAt_ + ROUNDING_ALLOWANCE));
        return setTo_.AddSeconds(elapsed);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

void Clock::Set(const DateTime& now) {
    setTo_ = now;
    setAt_ = realTime_();
}

} // namespace engine
