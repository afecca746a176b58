/*
 * Checks the flight of an arrow and the scoring of a round as two separate pieces. ArrowFlight
 * turns a draw and a direction into a launch and moves the arrow by time steps, which the tests
 * compare with formulas worked out here. ArcherRound knows nothing of that flight in these tests:
 * they tell it by hand when an arrow is shot, hits and lands, always in that order. A shared
 * tuning and fixed random seeds keep the expected numbers stable.
 */
#include "game/balloons/ArcherRound.h"

#include "engine/core/Random.h"
#include "game/balloons/ArrowFlight.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The expected numbers below are worked out from these values, so changing one means recalculating
// them.
BalloonSettings Tuning() {
    BalloonSettings settings;
    settings.archerArrows = 10;
    settings.archerMinSpeed = 10.0;
    settings.archerMaxSpeed = 40.0;
    settings.archerMaxWind = 3.0;
    settings.archerWindPush = 0.5;
    settings.archerPointsPerMetre = 0.25;
    return settings;
}

const engine::Vec3 GRAVITY{0.0f, -9.81f, 0.0f};

TEST(ArrowFlightTest, TheDrawSetsTheSpeedBetweenItsEnds) {
    const BalloonSettings settings = Tuning();
    struct Case {
        float draw;
        float speed;
    };
    // Speed is linear in the draw, so half gives 10 + 0.5 * 30 = 25. Draws outside 0 to 1 are
    // clamped, and NaN counts as no draw, so a bad input cannot put NaN into the flight.
    for (const Case& c : {Case{0.0f, 10.0f}, Case{0.5f, 25.0f}, Case{1.0f, 40.0f}, Case{-1.0f, 10.0f},
                          Case{3.0f, 40.0f}, Case{std::nanf(""), 10.0f}}) {
        EXPECT_FLOAT_EQ(ArrowFlight::SpeedFor(c.draw, settings), c.speed) << c.draw;
    }
}

// A shot from 1.5 m up at 30 degrees, half drawn, no wind: the arrow meets the ground where the parabola
// does, whatever the frame rate.
TEST(ArrowFlightTest, AShotAtAKnownAngleAndDrawLandsWhereTheFormulaSays) {
    const BalloonSettings settings = Tuning();
    const float speed = 25.0f;
    const float angle = glm::radians(30.0f);
    const float vy = speed * std::sin(angle);
    const float vz = speed * std::cos(angle);
    const float height = 1.5f;
    // The later root of height + vy * t - g * t * t / 2 = 0. With vy = 12.5 it gives about 2.66 s,
    // and the range comes to about 57.7 m.
    const float t = (vy + std::sqrt(vy * vy + 2.0f * 9.81f * height)) / 9.81f;
    const float range = vz * t;
    for (float step : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        ArrowFlight flight = ArrowFlight::Launch({0.0f, height, 0.0f}, ArrowFlight::Direction(0.0f, 30.0f),
                                                 0.5f, GRAVITY, engine::Vec3(0.0f), settings);
        float flown = 0.0f;
        // The time limit only stops the loop if the arrow never comes down; the expected flight is
        // far shorter.
        while (flight.position.y > 0.0f && flown < 10.0f) {
            flight.Advance(step);
            flown += step;
        }
        // Stepping exactly along the curve, the only error is where in the last step the ground came.
        const float last = speed * step;
        // The arrow may overshoot the ground by up to one step. At 30 frames a second it covers
        // about 0.72 m forward in a step, within the 0.83 m allowed here.
        EXPECT_NEAR(flight.position.z, range, last) << step;
        EXPECT_NEAR(flight.position.x, 0.0f, 1e-4f);
        EXPECT_NEAR(flown, t, step);
    }
    ArrowFlight exact = ArrowFlight::Launch({0.0f, height, 0.0f}, ArrowFlight::Direction(0.0f, 30.0f), 0.5f,
                                            GRAVITY, engine::Vec3(0.0f), settings);
    // One step of the whole flight time must land on the same point as many small ones, which
    // holds only if Advance includes the half-acceleration term.
    exact.Advance(t);
    EXPECT_NEAR(exact.position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(exact.position.z, range, 1e-3f);
    // At the ground the arrow falls at about 13.6 while moving forward at 21.7, so the unit
    // heading has y near -0.53.
    EXPECT_LT(exact.Heading().y, -0.5f) << "coming down";
}

TEST(ArrowFlightTest, WindPushesTheArrowDownwindByHalfItsPushTimesTheSquareOfTheTime) {
    const BalloonSettings settings = Tuning();
    const engine::Vec3 wind{2.0f, 0.0f, 0.0f};
    ArrowFlight still = ArrowFlight::Launch({0, 2, 0}, ArrowFlight::Direction(0.0f, 10.0f), 1.0f, GRAVITY,
                                            engine::Vec3(0.0f), settings);
    ArrowFlight blown =
        ArrowFlight::Launch({0, 2, 0}, ArrowFlight::Direction(0.0f, 10.0f), 1.0f, GRAVITY, wind, settings);
    for (int i = 0; i < 60; ++i) {
        still.Advance(1.0f / 60.0f);
        blown.Advance(1.0f / 60.0f);
    }
    // The push of 0.5 times a wind of 2 is an acceleration of 1, so one second moves the arrow 0.5
    // sideways. Comparing with a windless twin cancels everything else in the flight.
    EXPECT_NEAR(blown.position.x - still.position.x, 0.5f * 0.5f * 2.0f * 1.0f, 1e-4f);
    EXPECT_NEAR(blown.position.z, still.position.z, 1e-4f);
    EXPECT_NEAR(blown.position.y, still.position.y, 1e-4f);
}

TEST(ArrowFlightTest, YawTurnsTowardsPlusXAndPitchRaises) {
    const engine::Vec3 right = ArrowFlight::Direction(90.0f, 0.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    const engine::Vec3 up = ArrowFlight::Direction(0.0f, 90.0f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    // An oblique direction must still have length one, or the launch speed would change with the
    // aim.
    EXPECT_NEAR(glm::length(ArrowFlight::Direction(33.0f, -12.0f)), 1.0f, 1e-6f);
}

TEST(ArcherRoundTest, PointsGrowWithDistanceAndTheNearestIsWorthOne) {
    const BalloonSettings settings = Tuning();
    struct Case {
        float distance;
        int32_t points;
    };
    // The product with 0.25 is rounded to the nearest whole, halves upwards: 30 gives 7.5 and so
    // 8, 42 gives 10.5 and so 11. Close shots would round to 0 but are raised to 1.
    for (const Case& c :
         {Case{12.0f, 3}, Case{20.0f, 5}, Case{30.0f, 8}, Case{42.0f, 11}, Case{1.0f, 1}, Case{0.0f, 1}}) {
        EXPECT_EQ(ArcherRound::PointsFor(c.distance, settings), c.points) << c.distance;
    }
}

TEST(ArcherRoundTest, TenArrowsOneAtATimeAndTheRoundEndsWhenTheLastComesDown) {
    engine::Random random(7u);
    ArcherRound round(Tuning(), random);
    EXPECT_EQ(round.Hit(30.0f), 0) << "no arrow in the air";
    for (int arrow = 0; arrow < 10; ++arrow) {
        ASSERT_TRUE(round.CanShoot()) << arrow;
        ASSERT_TRUE(round.Shoot());
        EXPECT_FALSE(round.Shoot()) << "one in the air at a time";
        if (arrow == 3) {
            // One arrow through two balloons scores both.
            EXPECT_EQ(round.Hit(20.0f), 5);
            EXPECT_EQ(round.Hit(42.0f), 11);
        }
        // Checked while the arrow is still up, so on the tenth pass it shows that having none left
        // does not end the round until Landed is called.
        EXPECT_FALSE(round.Over());
        round.Landed();
    }
    EXPECT_EQ(round.ArrowsLeft(), 0);
    EXPECT_FALSE(round.CanShoot());
    EXPECT_TRUE(round.Over());
    // Only the fourth arrow hit anything, for 5 + 11 points, and its two balloons count as two
    // hits.
    EXPECT_EQ(round.Score(), 16);
    EXPECT_EQ(round.Hits(), 2);
    // TakeFinish reports the end once and then turns false, so a caller that polls it acts on the
    // end a single time.
    EXPECT_TRUE(round.TakeFinish());
    EXPECT_FALSE(round.TakeFinish()) << "finished once";
    EXPECT_EQ(round.Hit(42.0f), 0);
}

TEST(ArcherRoundTest, EndingStopsTheRoundWithArrowsLeft) {
    engine::Random random(7u);
    ArcherRound round(Tuning(), random);
    // The round is ended with this arrow still in the air, so the hit below is refused because of
    // the end and not for want of an arrow.
    ASSERT_TRUE(round.Shoot());
    round.End();
    EXPECT_TRUE(round.Over());
    EXPECT_EQ(round.Hit(12.0f), 0) << "nothing scores after the end";
    EXPECT_FALSE(round.Shoot());
    EXPECT_TRUE(round.TakeFinish());
}

TEST(ArcherRoundTest, TheWindIsGentleHorizontalTurnsForEachArrowAndRepeatsWithTheSeed) {
    const BalloonSettings settings = Tuning();
    // Two generators with the same seed, one per round, because a shared one would hand the rounds
    // different draws.
    engine::Random first(11u);
    engine::Random second(11u);
    ArcherRound a(settings, first);
    ArcherRound b(settings, second);
    int turned = 0;
    for (int arrow = 0; arrow < 10; ++arrow) {
        // Kept as a copy, so that it can be compared with the wind after this arrow has landed.
        const engine::Vec3 wind = a.Wind();
        EXPECT_EQ(wind, b.Wind()) << "seeded";
        EXPECT_EQ(wind.y, 0.0f);
        EXPECT_LE(glm::length(wind), 3.0f + 1e-4f);
        a.Shoot();
        b.Shoot();
        a.Landed();
        b.Landed();
        turned += a.Wind() != wind ? 1 : 0;
    }
    // The wind differs after every landing, the last included.
    EXPECT_EQ(turned, 10);
    BalloonSettings calm = settings;
    // With no wind allowed the result must be exactly zero, not merely small.
    calm.archerMaxWind = 0.0;
    engine::Random random(3u);
    EXPECT_EQ(ArcherRound(calm, random).Wind(), engine::Vec3(0.0f));
}

} // namespace
