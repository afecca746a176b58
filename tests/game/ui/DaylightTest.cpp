/*
 * Tests the light of the working day at two levels. The first two tests ask Daylight::At for the
 * light at a share of the day and check sun, sky and lamp values, with no scene involved. The
 * fixture then builds a clock, a lamp, a window pane and a sun carrying a DaylightCycle, and the
 * last test steps time and reads back what the cycle wrote into them. That test is one continuous
 * day, so its steps depend on their order.
 */
#include "game/ui/Daylight.h"

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "game/ui/DayClock.h"
#include "game/ui/DaylightCycle.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Weighs the channels by how bright they look to the eye. The weights add up to 1, so white gives
// 1 while full blue alone gives about 0.07.
float Brightness(const engine::Color& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The working day runs from 08:00 (share 0) to 20:00 (share 1).
double ShareAt(double hour) {
    // 13:00 gives 5 / 12, about 0.417. Nothing is clamped here, so an hour outside the working day
    // gives a share below 0 or above 1.
    return (hour - DayClock::OPENING_HOUR) / (DayClock::CLOSING_HOUR - DayClock::OPENING_HOUR);
}

struct Moment {
    double hour;
    float lowestSun, highestSun;
    bool blueSky;
    bool lampsOn;
};

TEST(DaylightTest, TheSunClimbsUntilEarlyAfternoonAndSetsBeforeClosingUnderASkyThatDarkensThroughDusk) {
    const Moment moments[] = {
        {8.0, 15.0f, 35.0f, true, false},   {10.0, 35.0f, 55.0f, true, false},
        {13.0, 50.0f, 60.0f, true, false},  {16.0, 35.0f, 50.0f, true, false},
        {18.5, 5.0f, 20.0f, true, false},   {19.5, -2.0f, 4.0f, false, true},
        {20.0, -15.0f, -1.0f, false, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.hour);
        const Daylight light = Daylight::At(ShareAt(m.hour));
        EXPECT_GE(light.elevation, m.lowestSun);
        EXPECT_LE(light.elevation, m.highestSun);
        // Both halves are needed: a night blue such as (0.01, 0.02, 0.05) passes the ratio but has
        // a brightness of only about 0.02, so it does not count as a blue sky.
        const bool blue = light.sky.b > light.sky.r * 2.5f && Brightness(light.sky) > 0.25f;
        EXPECT_EQ(blue, m.blueSky);
        EXPECT_EQ(light.lampLevel > 0.5f, m.lampsOn);
    }
    // Morning light from one side, evening light from the other.
    EXPECT_GT(std::abs(Daylight::At(0.0).heading - Daylight::At(1.0).heading), 120.0f);
}

TEST(DaylightTest, DuskIsWarmAndNightIsDarkWithoutASun) {
    const Daylight noon = Daylight::At(ShareAt(13.0));
    const Daylight dusk = Daylight::At(ShareAt(19.3));
    const Daylight night = Daylight::At(1.0);
    EXPECT_GT(dusk.horizon.r, dusk.horizon.b * 1.5f) << "a dusk horizon glows orange";
    EXPECT_GT(dusk.sun.r, dusk.sun.b * 2.0f) << "the low sun is red";
    EXPECT_LT(dusk.intensity, noon.intensity);
    EXPECT_EQ(night.intensity, 0.0f);
    EXPECT_LT(Brightness(night.sky), 0.03f);
    EXPECT_LT(Brightness(night.ambient), Brightness(noon.ambient) / 3.0f);
    EXPECT_FLOAT_EQ(night.lampLevel, 1.0f);
    // Out of range, or not a number, reads as the nearest end of the day; never a broken light.
    EXPECT_FLOAT_EQ(Daylight::At(-3.0).elevation, Daylight::At(0.0).elevation);
    EXPECT_FLOAT_EQ(Daylight::At(7.0).elevation, night.elevation);
    // NaN has to land on the closing end, with the sun down, and not on the morning.
    EXPECT_FLOAT_EQ(Daylight::At(std::numeric_limits<double>::quiet_NaN()).elevation, night.elevation);
}

class DaylightCycleTest : public UtilTestWorld {
protected:
    DaylightCycleTest() {
        engine::RegisterRenderTypes();
        RegisterGameUiTypes();
        Build(R"({"name": "Clock", "components": [{"type": "DayClock", "dayLength": 120}]})");
        // The emission starts at 1, so the 0 read in the morning shows that the cycle wrote it.
        Build(R"({"name": "Lamp", "components": [{"type": "MeshRenderer", "material": {"emission": 1}}]})");
        // The cycle is given the parent "Windows" while the renderer sits on its child, so it has
        // to reach below the named object. Windows are faded through the alpha of their colour,
        // lamps through their emission.
        Build(R"({"name": "Windows", "children": [{"name": "Pane", "components": [{"type": "MeshRenderer",
                  "material": {"color": [1, 0.8, 0.5, 0], "emission": 1}}]}]})");
        Build(R"({"name": "Sun", "components": [{"type": "Light"},
                  {"type": "DaylightCycle", "clock": "Clock", "lamps": ["Lamp"], "nightLights": ["Windows"]}]})");
        SetFrameTime(0.25);
        StepFrames(1);
    }
    engine::Light& Sun() { return *GetWorld().Find("Sun")->GetComponent<engine::Light>(); }
    // The light shines along its forward axis, so a high sun points down and the sign is turned.
    // The result is the sine of the elevation: 0.3 is about 17 degrees, 0.75 about 49.
    float SunHeight() { return -GetWorld().Find("Sun")->GetTransform().Forward().y; }
    float LampGlow() {
        return GetWorld().Find("Lamp")->GetComponent<engine::MeshRenderer>()->material.emission;
    }
    float WindowLight() {
        return GetWorld().Find("Windows/Pane")->GetComponent<engine::MeshRenderer>()->material.color.a;
    }
};

TEST_F(DaylightCycleTest, TheSunFollowsTheClockTheStreetLampsLightAtDuskAndTheNightStaysDarkUntilMorning) {
    EXPECT_GT(SunHeight(), 0.3f) << "a morning sun well up";
    EXPECT_FLOAT_EQ(LampGlow(), 0.0f);
    EXPECT_FLOAT_EQ(WindowLight(), 0.0f) << "lit windows are not seen by day";
    const float morning = Sun().intensity;
    // With a day of 120 s, ten seconds are one hour: 40 s lead from 08:00 to about 12:00, and the
    // 77 s after that to about 19:43.
    StepSeconds(40.0);
    EXPECT_GT(SunHeight(), 0.75f) << "about noon";
    StepSeconds(77.0);
    EXPECT_LT(SunHeight(), 0.1f) << "dusk";
    EXPECT_GT(LampGlow(), 0.5f);
    EXPECT_LT(Sun().intensity, morning);

    // Night: the clock stops and the light stays that of closing time.
    GetWorld().Find("Clock")->SetActive(false);
    // The clock was switched off about three seconds short of closing, so full night here shows
    // that an inactive clock counts as closing time, not as the moment it stopped.
    StepSeconds(30.0);
    EXPECT_LT(SunHeight(), 0.0f);
    EXPECT_EQ(Sun().intensity, 0.0f);
    EXPECT_FLOAT_EQ(LampGlow(), 1.0f);
    EXPECT_FLOAT_EQ(WindowLight(), 1.0f);

    // Waking up starts the clock again in the morning.
    GetWorld().Find("Clock", true)->SetActive(true);
    StepFrames(1);
    EXPECT_GT(SunHeight(), 0.3f);
    EXPECT_FLOAT_EQ(LampGlow(), 0.0f);
}

} // namespace
