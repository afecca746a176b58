/*
 * Checks the time arithmetic behind the spin wheel's wait: seconds of the day, the rest of the
 * hour, and its text.
 */
#include "game/frontend/SpinTime.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(SpinTimeTest, CountdownShowsWholeMinutesAndRoundedSecondsUnpadded) {
    // Minutes do not carry into hours, so 3600 s reads "0:60:0". Seconds are rounded after the
    // minutes are taken off: 62.5 leaves 2.5 and shows 3, while 62.4 shows 2.
    const struct {
        float remaining;
        const char* text;
    } cases[] = {
        {125.0f, "0:2:5"}, {1800.0f, "0:30:0"}, {3592.0f, "0:59:52"}, {3600.0f, "0:60:0"},
        {62.5f, "0:1:3"},  {62.4f, "0:1:2"},    {1.0f, "0:0:1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpinTime::CountdownText(c.remaining), c.text) << c.remaining;
    }
}

TEST(SpinTimeTest, TheWaitRunsAnHourFromTheSpinOnTheSameDay) {
    const float tenOClock = SpinTime::SecondsOfDay({2026, 3, 2, 10, 0, 0});
    EXPECT_FLOAT_EQ(tenOClock, 36000.0f);
    // Half past ten is 37800 s, which is 1800 s after the spin and leaves 3600 - 1800.
    EXPECT_FLOAT_EQ(SpinTime::Remaining(SpinTime::SecondsOfDay({2026, 3, 2, 10, 30, 0}), tenOClock), 1800.0f);
    EXPECT_FLOAT_EQ(SpinTime::Remaining(SpinTime::SecondsOfDay({2026, 3, 2, 11, 0, 0}), tenOClock), 0.0f);
    // Only the second of the day counts: half past ten the next day still waits half an hour.
    EXPECT_FLOAT_EQ(SpinTime::Remaining(SpinTime::SecondsOfDay({2026, 3, 3, 10, 30, 0}), tenOClock), 1800.0f);
}

} // namespace
