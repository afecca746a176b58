#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local civil date and time, to the second.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // 0 is Sunday.
    int DayOfWeek() const;
    // "Monday" … "Sunday", in English.
    std::string DayOfWeekName() const;
    int SecondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
    // Seconds since 1970-01-01 00:00 of the same local calendar (no time zone involved).
    int64_t ToLocalSeconds() const;
    static DateTime FromLocalSeconds(int64_t seconds);
    DateTime AddSeconds(int64_t seconds) const { return FromLocalSeconds(ToLocalSeconds() + seconds); }
    // "YYYY-MM-DDTHH:MM:SS"; a date alone means midnight.
    std::string ToIso() const;
    static std::optional<DateTime> ParseIso(std::string_view text);
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Local date and time for the game. Reads the system clock unless a test or script has set it; a set clock
// then runs on with the World's real time, so waits move it forward.
class Clock {
public:
    using RealTimeSource = std::function<double()>;

    explicit Clock(RealTimeSource realTime) : realTime_(std::move(realTime)) {}

    DateTime Now() const;
    void Set(const DateTime& now);
    void UseSystemTime() { setAt_.reset(); }

private:
    RealTimeSource realTime_;
    DateTime setTo_;
    std::optional<double> setAt_;
};

} // namespace engine
