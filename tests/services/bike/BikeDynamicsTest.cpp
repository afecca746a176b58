/*
 * Checks the bike's speed, steering and lean on their own, with no world, floor or collider. Each
 * test steps a BikeDynamics with controls given in the order throttle, brake, steer, and then
 * reads the state that is left. That state carries over from one Ride to the next, so a test can
 * build up speed in one call and brake or steer in another.
 */
#include "services/bike/BikeDynamics.h"

#include "engine/core/Math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr float DT = 0.02f;
constexpr float G = 9.81f;

// Adds up the distance and turn of whole steps. The step count is rounded, so 1 s gives 50 steps
// even if the division comes out just below 50.
BikeDynamics::Motion Ride(BikeDynamics& bike, const BikeDynamics::Controls& c, float seconds) {
    BikeDynamics::Motion total;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / DT)); ++i) {
        const BikeDynamics::Motion m = bike.Step(c, DT, G);
        total.distance += m.distance;
        total.turn += m.turn;
    }
    return total;
}

TEST(BikeDynamicsTest, FullThrottleReachesTopSpeedAndNoMore) {
    BikeDynamics bike;
    Ride(bike, {1.0f, 0.0f, 0.0f}, 30.0f);
    EXPECT_NEAR(bike.Speed(), bike.maxSpeed, 0.01f);
}

TEST(BikeDynamicsTest, BrakesStopItAndThenBackItUpSlowly) {
    BikeDynamics bike;
    Ride(bike, {1.0f, 0.0f, 0.0f}, 2.0f);
    const float v = bike.Speed();
    // 9 m/s² of brakes plus a little drag.
    Ride(bike, {0.0f, 1.0f, 0.0f}, v / bike.brakeDeceleration - 0.1f);
    EXPECT_GT(bike.Speed(), 0.0f);
    // The stretch before this ends 0.1 s short of a stop, with roughly 0.9 m/s or less left, so
    // 0.2 s more of braking carries the speed through zero.
    Ride(bike, {0.0f, 1.0f, 0.0f}, 0.2f);
    EXPECT_LE(bike.Speed(), 0.0f);
    Ride(bike, {0.0f, 1.0f, 0.0f}, 10.0f);
    EXPECT_NEAR(bike.Speed(), -bike.maxReverseSpeed, 0.01f);
}

TEST(BikeDynamicsTest, TheTurnFollowsTheWheelAngleAndWidensWithSpeed) {
    BikeDynamics slow;
    Ride(slow, {0.3f, 0.0f, 0.0f}, 1.0f);
    Ride(slow, {0.0f, 0.0f, 1.0f}, 1.0f);
    const float slowRadius = slow.TurningRadius();
    EXPECT_NEAR(slowRadius, slow.wheelBase / std::tan(glm::radians(slow.SteerAngle())), 1e-4f);
    EXPECT_LT(slowRadius, 4.0f);
    // One step's turn is the distance over the radius.
    const BikeDynamics::Motion m = slow.Step({}, DT, G);
    // The radius is read after the step, because the step itself moves the steering and its turn
    // has to match the new angle.
    EXPECT_NEAR(glm::radians(m.turn), m.distance / slow.TurningRadius(), 1e-4f);

    BikeDynamics fast;
    Ride(fast, {1.0f, 0.0f, 0.0f}, 3.0f);
    Ride(fast, {1.0f, 0.0f, 1.0f}, 1.0f);
    EXPECT_GT(fast.TurningRadius(), 3.0f * slowRadius);
    // A new bike has its wheel straight, which gives no finite circle.
    EXPECT_TRUE(std::isinf(BikeDynamics{}.TurningRadius()));
}

TEST(BikeDynamicsTest, SteeringAndLeanFollowAtTheirRatesAndStayWithinLimits) {
    BikeDynamics bike;
    Ride(bike, {1.0f, 0.0f, 0.0f}, 3.0f);
    bike.Step({1.0f, 0.0f, 0.3f}, DT, G);
    // One step moves the steering by its rate times 0.02 s, not straight to the 0.3 asked for.
    EXPECT_NEAR(bike.Steer(), bike.steerRate * DT, 1e-5f);
    Ride(bike, {1.0f, 0.0f, 0.3f}, 2.0f);
    EXPECT_FLOAT_EQ(bike.Steer(), 0.3f);
    // In a steady turn the lean balances it: tan(lean) = v * yaw rate / g.
    const float yawRate = bike.Speed() / bike.TurningRadius();
    EXPECT_GT(bike.Lean(), 5.0f);
    EXPECT_NEAR(std::tan(glm::radians(bike.Lean())), bike.Speed() * yawRate / G, 0.01f);
    // A turn too tight for its speed leans no further than the limit.
    Ride(bike, {1.0f, 0.0f, 1.0f}, 3.0f);
    EXPECT_FLOAT_EQ(bike.Lean(), bike.maxLean);
    bike.Hold();
    EXPECT_EQ(bike.Speed(), 0.0f);
    EXPECT_EQ(bike.Steer(), 0.0f);
    EXPECT_EQ(bike.Lean(), 0.0f);
}

TEST(BikeDynamicsTest, BadInputsAndStepsChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BikeDynamics bike;
    // NaN on every control has to count as no input, since once stored in the state it would
    // spread to all later steps.
    Ride(bike, {nan, nan, nan}, 1.0f);
    EXPECT_EQ(bike.Speed(), 0.0f);
    EXPECT_EQ(bike.Steer(), 0.0f);
    Ride(bike, {1.0f, 0.0f, 0.0f}, 1.0f);
    const float v = bike.Speed();
    // Throttle and steer are both full here, so only the bad step length can keep the bike from
    // changing.
    for (float dt : {0.0f, -1.0f, nan}) {
        const BikeDynamics::Motion m = bike.Step({1.0f, 0.0f, 1.0f}, dt, G);
        EXPECT_EQ(m.distance, 0.0f);
        EXPECT_EQ(m.turn, 0.0f);
    }
    EXPECT_EQ(bike.Speed(), v);
    // A NaN passed here stops the bike; it must not end up in the speed.
    bike.Blocked(nan);
    EXPECT_EQ(bike.Speed(), 0.0f);
}

} // namespace
