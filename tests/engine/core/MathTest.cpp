/*
 * Checks the angle, wrapping, stepping and quaternion helpers on values worked out by hand, in
 * degrees throughout. The scalar tests pin the edges where such helpers tend to differ: half
 * turns, negative input, and steps that overshoot. The rotation tests measure results with
 * AngleBetween instead of comparing components, because a quaternion and its negation stand for
 * the same rotation. AngleBetween is therefore also checked by itself, down to very small angles.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float EPS = 1e-4f;

struct AngleCase {
    float a;
    float b;
    float delta;
};

TEST(MathTest, DeltaAngleIsTheShortestSignedTurn) {
    // The result lies in (-180, 180]: a half turn comes out as +180 whichever way it is asked for,
    // so 0 to -180 gives 180, while 0 to 181 gives -179.
    const AngleCase cases[] = {
        {0, 90, 90},   {10, 350, -20}, {350, 10, 20}, {0, 180, 180},  {0, -180, 180},
        {0, 540, 180}, {-720, 30, 30}, {45, 45, 0},   {0, 181, -179}, {0, -179, -179},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, EPS) << c.a << " to " << c.b;
    }
}

TEST(MathTest, LerpAngleGoesTheShortWayRound) {
    // The result isn't wrapped back into one turn: 350 plus half of the 20 degree turn is 360, not
    // 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, EPS);
    EXPECT_NEAR(LerpAngle(10, 350, 0.5f), 0, EPS);
    EXPECT_NEAR(LerpAngle(0, 90, 2.0f), 90, EPS) << "t is clamped";
}

TEST(MathTest, RepeatWrapsIntoTheLength) {
    EXPECT_NEAR(Repeat(370, 360), 10, EPS);
    // A plain fmod would keep the sign and give -10; the result has to land in [0, length).
    EXPECT_NEAR(Repeat(-10, 360), 350, EPS);
    EXPECT_NEAR(Repeat(720, 360), 0, EPS);
    EXPECT_NEAR(Repeat(2.5f, 1), 0.5f, EPS);
}

TEST(MathTest, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, -5.0f, 4.0f), 1.0f);
    // The offset has length 5, so a step of 2.5 covers half of it on each axis.
    const Vec3 v = MoveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 2.5f);
    EXPECT_NEAR(v.x, 1.5f, EPS);
    EXPECT_NEAR(v.y, 2.0f, EPS);
    const Vec3 reached = MoveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 5.0f);
    // Compared exactly: a step equal to the distance must give the target itself, not a rounded
    // neighbour.
    EXPECT_EQ(reached, (Vec3{3, 4, 0}));
}

TEST(MathTest, RotationsTurnByAtMostTheStep) {
    const Quat from = QuatIdentity();
    const Quat to = FromEuler({0, 90, 0});
    EXPECT_NEAR(AngleBetween(from, to), 90, 0.01f);
    EXPECT_NEAR(AngleBetween(to, Quat(-to.w, -to.x, -to.y, -to.z)), 0, 0.01f) << "q and -q are one rotation";
    const Quat step = RotateTowards(from, to, 30);
    EXPECT_NEAR(AngleBetween(from, step), 30, 0.01f);
    EXPECT_NEAR(AngleBetween(step, to), 60, 0.01f);
    EXPECT_NEAR(AngleBetween(RotateTowards(from, to, 200), to), 0, 0.01f);
    EXPECT_NEAR(AngleBetween(Slerp(from, to, 0.5f), FromEuler({0, 45, 0})), 0, 0.01f);
    EXPECT_NEAR(AngleBetween(Slerp(from, to, 1.5f), to), 0, 0.01f) << "t is clamped";
    EXPECT_NEAR(AngleBetween(AngleAxis(90, {0, 5, 0}), to), 0, 0.01f) << "the axis is normalised";
}

// Half of 0.01 degrees has a cosine that rounds to 1 in float, so an angle taken from the arc
// cosine of the dot product would read 0 here and miss the tolerance.
TEST(MathTest, AngleBetweenSeesSmallAngles) {
    const Quat q = glm::normalize(Quat(0.3f, -0.5f, 0.7f, 0.4f));
    EXPECT_LT(AngleBetween(q, q), 1e-3f);
    const float small[] = {0.001f, 0.01f, 0.1f, 1.0f};
    for (float degrees : small) {
        EXPECT_NEAR(AngleBetween(q, q * AngleAxis(degrees, {1, 2, 3})), degrees, 1e-3f) << degrees;
    }
}

} // namespace
} // namespace engine
