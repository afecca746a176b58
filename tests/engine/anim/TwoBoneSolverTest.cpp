/*
 * Checks the two-bone limb solver and FromToRotation by plain geometry. The fixture builds a chain
 * of three transforms, SolveTwoBone changes them in place according to a TwoBoneGoal, and the
 * tests read the world placement afterwards.
 */
#include "engine/anim/TwoBoneSolver.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A straight chain of two 1 m bones hanging from (0, 2, 0).
class TwoBoneSolverTest : public ::testing::Test {
protected:
    // The initialisers run in the order the members are declared, so world must come first and
    // each transform before its child. The end starts at the origin: 2 - 1 - 1 = 0.
    TwoBoneSolverTest()
        : upper(world.CreateObject("Upper").GetTransform()),
          middle(world.CreateObject("Middle", &upper).GetTransform()),
          end(world.CreateObject("End", &middle).GetTransform()) {
        upper.SetLocalPosition({0.0f, 2.0f, 0.0f});
        middle.SetLocalPosition({0.0f, -1.0f, 0.0f});
        end.SetLocalPosition({0.0f, -1.0f, 0.0f});
    }

    World world;
    Transform& upper;
    Transform& middle;
    Transform& end;
};

TEST_F(TwoBoneSolverTest, AStraightLimbBendsTheDefaultWayToReachACloserTarget) {
    TwoBoneGoal goal;
    goal.target = {0.0f, 1.0f, 0.0f};
    goal.positionWeight = 1.0f;
    // A straight limb has no bend plane of its own, so the goal has to name the side the middle
    // joint goes to.
    goal.defaultBend = {0.0f, 0.0f, 1.0f};
    SolveTwoBone(upper, middle, end, goal);
    EXPECT_LT(glm::length(end.Position() - goal.target), 1e-4f);
    // Both bones 1 m, ends 1 m apart: an equilateral triangle bulging forwards.
    EXPECT_NEAR(middle.Position().z, std::sqrt(3.0f) / 2.0f, 1e-4f);
    EXPECT_NEAR(middle.Position().y, 1.5f, 1e-4f);
}

TEST_F(TwoBoneSolverTest, NothingMovesWithoutWeight) {
    TwoBoneGoal goal;
    goal.target = {1.0f, 1.0f, 0.0f};
    goal.rotation = FromEuler({0.0f, 90.0f, 0.0f});
    // Neither weight is set, so this relies on both defaulting to zero.
    SolveTwoBone(upper, middle, end, goal);
    EXPECT_EQ(end.Position(), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(end.Rotation(), QuatIdentity());
}

TEST_F(TwoBoneSolverTest, RotationAloneTurnsOnlyTheEnd) {
    TwoBoneGoal goal;
    goal.rotation = FromEuler({0.0f, 90.0f, 0.0f});
    goal.rotationWeight = 1.0f;
    SolveTwoBone(upper, middle, end, goal);
    EXPECT_LT(AngleBetween(end.Rotation(), goal.rotation), 0.01f);
    EXPECT_EQ(middle.Rotation(), QuatIdentity());
}

TEST(FromToRotationTest, TurnsOneDirectionOntoAnotherIncludingTheOpposite) {
    // The second and third pairs are opposite, where the cross product is zero and gives no axis.
    // The fourth differs in length alone, which must not matter.
    const Vec3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 2}, {0, 0, 5}}};
    for (const auto& p : pairs) {
        const Quat q = FromToRotation(p[0], p[1]);
        EXPECT_LT(glm::length(q * glm::normalize(p[0]) - glm::normalize(p[1])), 1e-5f);
    }
    EXPECT_EQ(FromToRotation(Vec3(0.0f), Vec3(1, 0, 0)), QuatIdentity());
}

} // namespace
} // namespace engine
