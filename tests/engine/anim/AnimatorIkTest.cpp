/*
 * Drives the IK pass of an Animator: a component on the same object sets goals, hints, weights and
 * look-at targets from inside the pass. A typical test puts a lambda into onPass, lets StepFrames
 * run the animation, the pass and the solve, and then compares bone placements with the expected
 * ones. The lambdas capture test locals by reference, so a weight or hint can change between
 * frames, and those locals must outlive the last frame that uses them.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/TestControllers.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Hears the IK pass and does whatever the test wants in it.
class IkDriver : public Component {
public:
    std::function<void(Animator&)> onPass;
    std::vector<int> layers;

protected:
    void OnIkPass(int layer) override {
        layers.push_back(layer);
        if (onPass) {
            onPass(*GetGameObject().GetComponent<Animator>());
        }
    }
};

class AnimatorIkTest : public TestWorld {
protected:
    AnimatorIkTest() {
        GameObject& person = CreateObject("Person");
        animator = person.AddComponent<Animator>(testing_controllers::Person());
        driver = person.AddComponent<IkDriver>();
    }
    // Dereferences without a check, so the bone asked for must exist. The reference is live: read
    // again after a step, it gives the new pose.
    Transform& Bone(HumanBone bone) { return *animator->GetBoneTransform(bone); }
    float Length(HumanBone a, HumanBone b) { return glm::length(Bone(a).Position() - Bone(b).Position()); }

    Animator* animator = nullptr;
    IkDriver* driver = nullptr;
};

// Layer 0 is the one layer, so three frames give three zeros. Turning the pass off on the layer
// and disabling the listening component must each leave the count at 3.
TEST_F(AnimatorIkTest, ThePassComesOncePerFrameForEveryLayerWithIkOn) {
    StepFrames(3);
    EXPECT_EQ(driver->layers, (std::vector<int>{0, 0, 0}));
    animator->SetIkPassEnabled(0, false);
    StepFrames(2);
    EXPECT_EQ(driver->layers.size(), 3u);
    animator->SetIkPassEnabled(0, true);
    driver->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(driver->layers.size(), 3u);
}

// Both vectors are filled inside the pass, before the solve moves the foot, so they must match
// exactly. With full weight set every frame, a goal left over from the last solve would read as
// the target instead.
TEST_F(AnimatorIkTest, AGoalReadInThePassIsItsAnimatedPlacementBeforeIk) {
    const Vec3 target{-0.1f, 0.35f, 0.25f};
    std::vector<Vec3> read;
    std::vector<Vec3> animated;
    driver->onPass = [&](Animator& a) {
        read.push_back(a.GetIkPosition(IkGoal::LeftFoot));
        animated.push_back(Bone(HumanBone::LeftFoot).Position());
        EXPECT_EQ(a.GetIkRotation(IkGoal::LeftFoot), Bone(HumanBone::LeftFoot).Rotation());
        EXPECT_EQ(a.GetIkHintPosition(IkHint::LeftKnee), Bone(HumanBone::LeftLowerLeg).Position());
        a.SetIkPosition(IkGoal::LeftFoot, target);
        a.SetIkPositionWeight(IkGoal::LeftFoot, 1.0f);
    };
    animator->Play("Walk");
    StepFrames(5);
    ASSERT_EQ(read.size(), 5u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], animated[i]);
        EXPECT_GT(glm::length(read[i] - target), 0.1f);
    }
    EXPECT_LT(glm::length(Bone(HumanBone::LeftFoot).Position() - target), 1e-4f);
}

// The animated placement is captured in the same frame it is blended in, because the motion goes
// on between steps. At w = 0.25 the hand must stand a quarter of the way from there to the target,
// and its rotation a quarter along the Slerp.
TEST_F(AnimatorIkTest, WeightsBlendTheGoalWithTheAnimatedPlacement) {
    const Vec3 target{0.35f, 1.1f, 0.3f};
    const Quat turned = FromEuler({20.0f, 30.0f, 0.0f});
    Vec3 animatedHand{0.0f};
    Quat animatedTurn{};
    float weight = 0.5f;
    driver->onPass = [&](Animator& a) {
        animatedHand = a.GetIkPosition(IkGoal::RightHand);
        animatedTurn = a.GetIkRotation(IkGoal::RightHand);
        a.SetIkPosition(IkGoal::RightHand, target);
        a.SetIkRotation(IkGoal::RightHand, turned);
        a.SetIkPositionWeight(IkGoal::RightHand, weight);
        a.SetIkRotationWeight(IkGoal::RightHand, weight);
    };
    for (float w : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(w);
        weight = w;
        StepFrames(1);
        const Vec3 expected = animatedHand + (target - animatedHand) * w;
        EXPECT_LT(glm::length(Bone(HumanBone::RightHand).Position() - expected), 1e-4f);
        EXPECT_LT(AngleBetween(Bone(HumanBone::RightHand).Rotation(), Slerp(animatedTurn, turned, w)), 0.05f);
    }
}

TEST_F(AnimatorIkTest, TheSolverKeepsBoneLengthsAndBendsTowardsTheHint) {
    const float upper = Length(HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg);
    const float lower = Length(HumanBone::LeftLowerLeg, HumanBone::LeftFoot);
    Vec3 hint{0.0f};
    driver->onPass = [&](Animator& a) {
        // Feet pulled up under the hips: the knees must bend a lot.
        a.SetIkPosition(IkGoal::LeftFoot, {-0.1f, 0.5f, 0.0f});
        a.SetIkPositionWeight(IkGoal::LeftFoot, 1.0f);
        a.SetIkHintPosition(IkHint::LeftKnee, hint);
        a.SetIkHintPositionWeight(IkHint::LeftKnee, 1.0f);
    };
    // Left, front and back of the leg at one height, with the foot goal unchanged, so a change in
    // the knee's direction comes from the hint.
    for (const Vec3& side : {Vec3(-2.0f, 0.7f, 0.0f), Vec3(0.0f, 0.7f, 2.0f), Vec3(0.0f, 0.7f, -2.0f)}) {
        SCOPED_TRACE(side.x + side.z);
        hint = side;
        StepFrames(1);
        EXPECT_NEAR(Length(HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg), upper, 1e-4f);
        EXPECT_NEAR(Length(HumanBone::LeftLowerLeg, HumanBone::LeftFoot), lower, 1e-4f);
        EXPECT_LT(glm::length(Bone(HumanBone::LeftFoot).Position() - Vec3(-0.1f, 0.5f, 0.0f)), 1e-4f);
        const Vec3 hip = Bone(HumanBone::LeftUpperLeg).Position();
        const Vec3 knee = Bone(HumanBone::LeftLowerLeg).Position();
        // The knee leaves the hip-to-foot line (vertical here) towards the hint.
        const Vec3 out{knee.x - hip.x, 0.0f, knee.z - hip.z};
        // Heights are dropped on both sides to compare the horizontal direction. A dot product
        // above 0.99 allows about 8 degrees between them.
        const Vec3 wanted = glm::normalize(Vec3(side.x - hip.x, 0.0f, side.z - hip.z));
        EXPECT_GT(glm::dot(glm::normalize(out), wanted), 0.99f);
    }
}

// The hand cannot land on this goal. Expected is a straight arm: shoulder to hand equals the two
// bone lengths added up, and 0.9999 keeps its direction within about 0.8 degrees of the target.
TEST_F(AnimatorIkTest, AnUnreachableGoalStretchesTheLimbTowardsIt) {
    const Vec3 target{1.5f, 2.5f, 1.0f};
    driver->onPass = [&](Animator& a) {
        a.SetIkPosition(IkGoal::RightHand, target);
        a.SetIkPositionWeight(IkGoal::RightHand, 1.0f);
    };
    StepFrames(1);
    const Vec3 shoulder = Bone(HumanBone::RightUpperArm).Position();
    const Vec3 hand = Bone(HumanBone::RightHand).Position();
    const float reach = Length(HumanBone::RightUpperArm, HumanBone::RightLowerArm) +
                        Length(HumanBone::RightLowerArm, HumanBone::RightHand);
    EXPECT_NEAR(glm::length(hand - shoulder), reach, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), glm::normalize(target - shoulder)), 0.9999f);
}

// A foot planted lower than its straight leg reaches (the downhill foot on a ramp) brings the hips down by
// the shortfall, so both feet stand on their goals; a foot planted higher only bends its knee.
TEST_F(AnimatorIkTest, AFootGoalBelowTheStraightLegLowersTheHipsSoBothFeetStand) {
    // One frame without goals gives the animated placements that the goals are measured from.
    StepFrames(1);
    const Vec3 hips = Bone(HumanBone::Hips).Position();
    const Vec3 down = Bone(HumanBone::LeftFoot).Position() - Vec3(0.0f, 0.1f, 0.0f);
    const Vec3 level = Bone(HumanBone::RightFoot).Position();
    // The two goals for the left foot lie 0.1 below and, with 0.2 added, 0.1 above its animated
    // place. The higher one comes second, so the hips check after the loop also shows that the
    // earlier lowering is undone.
    for (const Vec3 up : {Vec3(0.0f), Vec3(0.0f, 0.2f, 0.0f)}) {
        // Captures up by reference, which ends with the iteration, so the lambda must be replaced
        // before a later frame is stepped. The next turn does that, and so does the assignment
        // after the loop.
        driver->onPass = [&](Animator& a) {
            a.SetIkPosition(IkGoal::LeftFoot, down + up);
            a.SetIkPositionWeight(IkGoal::LeftFoot, 1.0f);
            a.SetIkPosition(IkGoal::RightFoot, level);
            a.SetIkPositionWeight(IkGoal::RightFoot, 1.0f);
        };
        StepFrames(1);
        EXPECT_LT(glm::length(Bone(HumanBone::LeftFoot).Position() - (down + up)), 1e-3f);
        EXPECT_LT(glm::length(Bone(HumanBone::RightFoot).Position() - level), 1e-3f);
    }
    EXPECT_LT(glm::length(Bone(HumanBone::Hips).Position() - hips), 1e-3f) << "not raised for a higher foot";
    driver->onPass = [&](Animator& a) {
        a.SetIkPosition(IkGoal::LeftFoot, down);
        a.SetIkPositionWeight(IkGoal::LeftFoot, 1.0f);
    };
    StepFrames(1);
    EXPECT_NEAR(Bone(HumanBone::Hips).Position().y, hips.y - 0.1f, 0.01f);
}

// The first pass reads 0, asks for 1.7 and reads back 1, the upper bound. The second reads 0 again
// because weights do not last between passes, which gives {0, 1, 0}.
TEST_F(AnimatorIkTest, EveryPassStartsOverFromTheAnimation) {
    int pass = 0;
    std::vector<float> weights;
    driver->onPass = [&](Animator& a) {
        weights.push_back(a.GetIkPositionWeight(IkGoal::LeftHand));
        if (pass++ == 0) {
            a.SetIkPosition(IkGoal::LeftHand, {-0.5f, 1.5f, 0.3f});
            a.SetIkPositionWeight(IkGoal::LeftHand, 1.7f);
            weights.push_back(a.GetIkPositionWeight(IkGoal::LeftHand));
        }
    };
    StepFrames(1);
    const Vec3 moved = Bone(HumanBone::LeftHand).Position();
    StepFrames(1);
    EXPECT_EQ(weights, (std::vector<float>{0.0f, 1.0f, 0.0f}));
    EXPECT_GT(glm::length(Bone(HumanBone::LeftHand).Position() - moved), 0.3f);
}

TEST_F(AnimatorIkTest, LookingAtAPointTurnsTheHeadToIt) {
    const Vec3 target{2.0f, 1.65f, 2.0f};
    float weight = 1.0f;
    driver->onPass = [&](Animator& a) {
        a.SetLookAtPosition(target);
        a.SetLookAtWeight(weight, 0.5f);
    };
    StepFrames(1);
    const Transform& head = Bone(HumanBone::Head);
    EXPECT_GT(glm::dot(head.Forward(), glm::normalize(target - head.Position())), 0.9998f);
    weight = 0.0f;
    StepFrames(1);
    EXPECT_LT(glm::dot(head.Forward(), glm::normalize(target - head.Position())), 0.9f);
}

TEST_F(AnimatorIkTest, TargetsOutsideThePassAndBadValuesAreRefused) {
    LogCapture log;
    animator->SetIkPosition(IkGoal::LeftFoot, {0.0f, 5.0f, 0.0f});
    animator->SetIkPositionWeight(IkGoal::LeftFoot, 1.0f);
    EXPECT_EQ(animator->GetIkPositionWeight(IkGoal::LeftFoot), 0.0f);
    EXPECT_TRUE(log.Contains("outside the IK pass is refused"));
    // Two calls were refused above, yet one line is logged.
    EXPECT_EQ(log.Lines().size(), 1u);

    driver->onPass = [&](Animator& a) {
        a.SetIkPosition(IkGoal::LeftFoot, {std::nanf(""), 0.0f, 0.0f});
        a.SetIkPositionWeight(IkGoal::LeftFoot, std::nanf(""));
        a.SetIkPositionWeight(static_cast<IkGoal>(7), 1.0f);
    };
    StepFrames(1);
    EXPECT_TRUE(log.Contains("the value is not finite"));
    EXPECT_TRUE(log.Contains("the weight is not a number"));
    EXPECT_TRUE(log.Contains("there is no IK goal or hint 7"));
    const Vec3 foot = Bone(HumanBone::LeftFoot).Position();
    EXPECT_TRUE(std::isfinite(foot.x) && std::isfinite(foot.y) && std::isfinite(foot.z));
}

} // namespace
} // namespace engine
