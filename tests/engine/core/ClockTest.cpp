/*
 * Checks the clock that the world hands out and the calendar arithmetic of DateTime beneath it. A
 * set clock adds the real time elapsed since Set to the time it was given, while an unset one
 * reads the system time. The fixture's clock is already set, so its tests can expect exact times,
 * and the standalone Clock takes its real time from a variable the test moves by hand.
 */
#include "engine/core/Clock.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace engine {
namespace {

using ClockTest = TestWorld;

TEST_F(ClockTest, FixtureClockIsSetToAMondayMorning) {
    const DateTime now = GetWorld().GetClock().Now();
    EXPECT_EQ(now, START_CLOCK);
    EXPECT_EQ(now.DayOfWeekName(), "Monday");
    EXPECT_EQ(now.SecondsSinceMidnight(), 10 * 3600);
}

TEST_F(ClockTest, SetClockRunsOnWithTheWorldsRealTime) {
    StepSeconds(90.0);
    EXPECT_EQ(GetWorld().GetClock().Now().ToIso(), "2026-03-02T10:01:30");
    // Scale 0 stops game time but not real time, so the 90 s and 30 s still add up to two minutes
    // after 10:00:00.
    GetTime().timeScale = 0.0;
    StepSeconds(30.0);
    EXPECT_EQ(GetWorld().GetClock().Now().ToIso(), "2026-03-02T10:02:00")
        << "a paused game still sees the clock";
}

TEST_F(ClockTest, SettingAgainRestartsFromTheNewTime) {
    StepSeconds(10.0);
    // Set takes a new starting point in real time too: the 10 s already run are not added, and one
    // more second crosses into the next year.
    GetWorld().GetClock().Set({2026, 12, 31, 23, 59, 59});
    StepSeconds(1.0);
    EXPECT_EQ(GetWorld().GetClock().Now().ToIso(), "2027-01-01T00:00:00");
}

TEST(ClockSourceTest, SystemClockIsUsedUntilSet) {
    // The lambda reads this variable by reference, so assigning to it moves the clock's real time
    // without any waiting.
    double real = 0.0;
    Clock clock([&real] { return real; });
    const DateTime system = clock.Now();
    EXPECT_GE(system.year, 2024);
    clock.Set({2026, 3, 2, 10, 0, 0});
    real = 5.0;
    EXPECT_EQ(clock.Now().ToIso(), "2026-03-02T10:00:05");
    clock.UseSystemTime();
    EXPECT_GE(clock.Now().year, 2024);
}

struct WeekdayCase {
    DateTime date;
    const char* name;
};

TEST(DateTimeTest, WeekdayNamesInEnglish) {
    // The dates lie on both sides of 1970, so the day count has to work for negative values as
    // well.
    const WeekdayCase cases[] = {
        {{1970, 1, 1}, "Thursday"}, {{1969, 12, 31}, "Wednesday"}, {{2000, 2, 29}, "Tuesday"},
        {{2026, 3, 1}, "Sunday"},   {{2026, 3, 2}, "Monday"},      {{2026, 3, 4}, "Wednesday"},
        {{2026, 3, 7}, "Saturday"}, {{2024, 12, 31}, "Tuesday"},   {{1900, 1, 1}, "Monday"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.date.DayOfWeekName(), c.name) << c.date.ToIso();
    }
}

TEST(DateTimeTest, SecondsSinceMidnight) {
    // The outer parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ((DateTime{2026, 3, 2, 0, 0, 0}.SecondsSinceMidnight()), 0);
    EXPECT_EQ((DateTime{2026, 3, 2, 23, 59, 59}.SecondsSinceMidnight()), 86399);
    // 12 * 3600 + 30 * 60 + 15 = 45015.
    EXPECT_EQ((DateTime{2026, 3, 2, 12, 30, 15}.SecondsSinceMidnight()), 45015);
}

TEST(DateTimeTest, AddingSecondsCrossesDaysMonthsAndLeapYears) {
    // An hour after 23:00 is midnight, which is February 29 in a leap year and March 1 in the next
    // case.
    EXPECT_EQ((DateTime{2024, 2, 28, 23, 0, 0}.AddSeconds(3600).ToIso()), "2024-02-29T00:00:00");
    EXPECT_EQ((DateTime{2023, 2, 28, 23, 0, 0}.AddSeconds(3600).ToIso()), "2023-03-01T00:00:00");
    EXPECT_EQ((DateTime{2026, 1, 1, 0, 0, 0}.AddSeconds(-1).ToIso()), "2025-12-31T23:59:59");
    // One day and one second back from the start of 1970, so negative totals must round down to
    // the earlier day.
    EXPECT_EQ((DateTime{1970, 1, 1, 0, 0, 0}.AddSeconds(-86401).ToIso()), "1969-12-30T23:59:59");
    const DateTime t{2026, 3, 2, 10, 0, 0};
    EXPECT_EQ(DateTime::FromLocalSeconds(t.ToLocalSeconds()), t);
}

struct ParseCase {
    const char* text;
    std::optional<std::string> iso; // none when the text must be refused
};

// Fields have a fixed width and hold digits alone, and T or one blank parts date and time. A date
// by itself means midnight, but a time must have its seconds and nothing after them. A century is
// a leap year just when 400 divides it, so 2000-02-29 passes and 1900-02-29 does not.
TEST(DateTimeTest, ParsesIsoDatesAndRefusesImpossibleOnes) {
    const ParseCase cases[] = {
        {"2026-03-02T10:00:00", "2026-03-02T10:00:00"},
        {"2026-03-02 10:00:00", "2026-03-02T10:00:00"},
        {"2026-03-02", "2026-03-02T00:00:00"},
        {"2024-02-29T23:59:59", "2024-02-29T23:59:59"},
        {"2000-02-29", "2000-02-29T00:00:00"},
        {"2023-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-01-00", std::nullopt},
        {"2026-03-02T24:00:00", std::nullopt},
        {"2026-03-02T10:60:00", std::nullopt},
        {"2026-03-02T10:00:60", std::nullopt},
        {"2026-03-02T10:00", std::nullopt},
        {"2026-03-02T10:00:00Z", std::nullopt},
        {"2026-03-02X10:00:00", std::nullopt},
        {"2026-03-02T", std::nullopt},
        {"2026-3-2", std::nullopt},
        {"2026-03- 2", std::nullopt},
        {"2026-+3-02", std::nullopt},
        {"2026-03-02T 1:00:00", std::nullopt},
        {"2026-03-02T-1:00:00", std::nullopt},
        {"26-03-02", std::nullopt},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "'");
        const auto parsed = DateTime::ParseIso(c.text);
        ASSERT_EQ(parsed.has_value(), c.iso.has_value());
        // Past the assertion both optionals hold a value or neither does, so c.iso can be read
        // here.
        if (parsed) {
            EXPECT_EQ(parsed->ToIso(), *c.iso);
        }
    }
}

} // namespace
} // namespace engine
