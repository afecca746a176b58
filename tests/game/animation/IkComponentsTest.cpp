#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/DebugLines.h"
#include "game/animation/FootIKSmooth.h"
#include "game/animation/SetIK.h"
#include "game/animation/SetIKFoot.h"
#include "tests/engine/anim/TestControllers.h"
#include "tests/support/PlayTestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::HumanBone;
using engine::IkGoal;
using engine::Vec3;

// A person facing +Z, passes at 50 a second (a fade step of 0.008). It stands a little low, so that ground at
// y = 0 is within its legs' reach: a straight leg cannot stretch down to a target below its animated foot.
constexpr float STEP = 0.008f;
const Vec3 STANDING{0.0f, -0.1f, 0.0f};

class IkComponentsTest : public engine::PlayTestWorld {
protected:
    IkComponentsTest() {
        SetFrameTime(0.02);
        person = &CreateObject("Person");
        person->GetTransform().SetPosition(STANDING);
        animator = person->AddComponent<engine::Animator>(engine::testing_controllers::Person());
    }
    Vec3 Bone(HumanBone bone) { return animator->GetBoneTransform(bone)->Position(); }
    Vec3 BoneUp(HumanBone bone) { return animator->GetBoneTransform(bone)->Up(); }
    // Where a bone sits with no IK at all: the same person in the same pose without the component.
    Vec3 Animated(HumanBone bone) {
        engine::GameObject& twin = CreateObject("Twin");
        twin.GetTransform().SetPosition(STANDING);
        auto* twinAnimator = twin.AddComponent<engine::Animator>(engine::testing_controllers::Person());
        StepFrames(1);
        return twinAnimator->GetBoneTransform(bone)->Position();
    }
    // A slope under the whole person, its surface through the origin, tilted by the given angles.
    void Slope(const engine::Quat& tilt) {
        engine::GameObject& ramp = Box("Slope", tilt * Vec3(0.0f, -0.5f, 0.0f), {6.0f, 1.0f, 6.0f});
        ramp.GetTransform().SetRotation(tilt);
    }

    engine::GameObject* person = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(IkComponentsTest, TargetWeightsAreClampedToZeroToOne) {
    auto* ik = person->AddComponent<SetIK>();
    for (auto [given, kept] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}}) {
        ik->SetPositionWeight(given);
        ik->SetRotationWeight(given);
        EXPECT_EQ(ik->posWeight, kept) << given;
        EXPECT_EQ(ik->rotWeight, kept) << given;
    }
}

// With one target the weight rises 1/125 a pass; with a hint and a goal target it moves twice in a pass.
TEST_F(IkComponentsTest, AHandGlidesOntoItsTargetAtTheFadeRate) {
    const Vec3 grip = Animated(HumanBone::RightHand) + Vec3(0.05f, 0.1f, 0.15f);
    engine::GameObject& bar = CreateObject("Handlebar");
    bar.GetTransform().SetPosition(grip);
    engine::GameObject& elbow = CreateObject("Elbow");
    elbow.GetTransform().SetPosition({0.5f, 1.2f, 0.0f});
    auto* ik = person->AddComponent<SetIK>();
    ik->SetGoal(IkGoal::RightHand);
    ik->SetHint(engine::IkHint::RightElbow);
    ik->SetPositionWeight(1.0f);
    ik->SetGoalTarget(engine::Ref<engine::GameObject>(&bar));
    StepFrames(10);
    EXPECT_NEAR(ik->_posWeight, 10.0f / 125.0f, 1e-5f);
    ik->SetHintTarget(engine::Ref<engine::GameObject>(&elbow));
    StepFrames(10);
    EXPECT_NEAR(ik->_posWeight, 30.0f / 125.0f, 1e-5f);
    StepSeconds(2.0);
    EXPECT_EQ(ik->_posWeight, 1.0f);
    EXPECT_LT(glm::length(Bone(HumanBone::RightHand) - grip), 1e-3f);
    EXPECT_EQ(ik->aboutIK, "SETTING IK OF: RIGHTHAND");
}

TEST_F(IkComponentsTest, SwitchedOffTheLimbFadesBackWithinTwoAndAHalfSecondsWithoutMovingItsTarget) {
    const Vec3 grip = Animated(HumanBone::RightHand) + Vec3(0.05f, 0.1f, 0.15f);
    engine::GameObject& bar = CreateObject("Handlebar");
    bar.GetTransform().SetPosition(grip);
    auto* ik = person->AddComponent<SetIK>();
    ik->SetGoal(IkGoal::RightHand);
    ik->SetPositionWeight(1.0f);
    ik->SetRotationWeight(1.0f);
    ik->SetGoalTarget(engine::Ref<engine::GameObject>(&bar));
    StepSeconds(3.0);
    ASSERT_EQ(ik->_posWeight, 1.0f);
    ik->SetActiveIK(false);
    StepSeconds(2.4);
    EXPECT_GT(ik->_posWeight, 0.0f);
    StepSeconds(0.1);
    EXPECT_EQ(ik->_posWeight, 0.0f);
    EXPECT_EQ(ik->_rotWeight, 0.0f);
    EXPECT_EQ(bar.GetTransform().Position(), grip);
    EXPECT_GT(glm::length(Bone(HumanBone::RightHand) - grip), 0.1f);
}

// A raised step under the left foot takes it up; the right foot over a hole deeper than a unit stays as
// animated.
TEST_F(IkComponentsTest, FeetArePlantedOnTheGroundUnderThemButNotOverADeepHole) {
    const Vec3 animatedLeft = Animated(HumanBone::LeftFoot);
    const Vec3 animatedRight = Animated(HumanBone::RightFoot);
    Box("Step", {animatedLeft.x, 0.15f, animatedLeft.z}, {0.3f, 0.3f, 0.6f});
    auto* feet = person->AddComponent<SetIKFoot>();
    StepSeconds(3.0);
    EXPECT_EQ(feet->_footWeight, 1.0f);
    EXPECT_NEAR(Bone(HumanBone::LeftFoot).y, 0.31f, 1e-3f);
    EXPECT_LT(glm::length(Bone(HumanBone::RightFoot) - animatedRight), 0.01f) << "as animated";
    EXPECT_EQ(feet->aboutIK, "SETTING IK OF: FOOTS");
}

// The foot keeps the character's forward and stands up along the normal: on a slope across the way it walks,
// its up axis is the slope's normal.
TEST_F(IkComponentsTest, OnASlopeTheFootStandsOnItsNormalJustAboveIt) {
    const engine::Quat tilt = engine::FromEuler({0.0f, 0.0f, 30.0f});
    Slope(tilt);
    // Low enough that the downhill foot can reach the slope too.
    person->GetTransform().SetPosition({0.0f, -0.25f, 0.0f});
    person->AddComponent<SetIKFoot>();
    StepSeconds(3.0);
    const Vec3 normal = tilt * engine::VEC_UP;
    for (HumanBone foot : {HumanBone::LeftFoot, HumanBone::RightFoot}) {
        EXPECT_NEAR(glm::dot(Bone(foot), normal), 0.01f, 1e-3f) << "0.01 above the slope";
        EXPECT_GT(glm::dot(BoneUp(foot), normal), 0.999f);
    }
}

// Switched off, both feet keep their fading weight and glide back to the animated pose.
TEST_F(IkComponentsTest, SwitchedOffFeetGlideOffTheGround) {
    const Vec3 animatedLeft = Animated(HumanBone::LeftFoot);
    Box("Step", {animatedLeft.x, 0.15f, animatedLeft.z}, {0.3f, 0.3f, 0.6f});
    auto* feet = person->AddComponent<SetIKFoot>();
    StepSeconds(3.0);
    feet->SetActiveIK(false);
    StepFrames(50);
    EXPECT_NEAR(feet->_footWeight, 1.0f - 50 * STEP, 1e-4f);
    const float halfway = Bone(HumanBone::LeftFoot).y;
    EXPECT_GT(halfway, animatedLeft.y + 0.05f);
    EXPECT_LT(halfway, 0.31f - 0.05f);
    StepFrames(76);
    EXPECT_EQ(feet->_footWeight, 0.0f);
    EXPECT_LT(glm::length(Bone(HumanBone::LeftFoot) - animatedLeft), 0.01f) << "back as animated";
}

TEST_F(IkComponentsTest, SmoothFeetSettleOnFlatGroundWithoutTurning) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f});
    auto* feet = person->AddComponent<FootIKSmooth>();
    StepFrames(50);
    EXPECT_NEAR(feet->_weightPositionLeft, 50 * STEP, 1e-4f);
    StepFrames(76);
    EXPECT_EQ(feet->_weightPositionLeft, 1.0f);
    EXPECT_EQ(feet->_weightPositionRight, 1.0f);
    EXPECT_EQ(feet->_weightRotationRight, 0.0f);
    EXPECT_NEAR(Bone(HumanBone::LeftFoot).y, 0.0f, 1e-3f);
    EXPECT_NEAR(Bone(HumanBone::RightFoot).y, 0.0f, 1e-3f);
}

// A character's own body does not count as ground: the ray starts inside its capsule and passes out of it.
TEST_F(IkComponentsTest, TheCharactersOwnCapsuleIsNotGround) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f});
    auto* body = person->AddComponent<engine::CapsuleCollider>();
    body->radius = 0.3f;
    body->height = 1.8f;
    body->center = {0.0f, 0.9f, 0.0f};
    auto* feet = person->AddComponent<FootIKSmooth>();
    feet->offsetFoot = {0.0f, 0.05f, 0.0f};
    StepSeconds(3.0);
    EXPECT_NEAR(Bone(HumanBone::LeftFoot).y, 0.05f, 1e-3f);
    EXPECT_NEAR(Bone(HumanBone::RightFoot).y, 0.05f, 1e-3f);
}

// Each foot on its own: over a gap the right foot lets go while the left stays planted.
TEST_F(IkComponentsTest, SmoothFeetFadeEachOnItsOwnOverAGap) {
    const Vec3 animatedLeft = Animated(HumanBone::LeftFoot);
    Box("UnderLeft", {animatedLeft.x, -0.5f, animatedLeft.z}, {0.3f, 1.0f, 0.6f});
    auto* feet = person->AddComponent<FootIKSmooth>();
    feet->DebugEnable = false;
    StepSeconds(3.0);
    EXPECT_EQ(feet->_weightPositionLeft, 1.0f);
    EXPECT_EQ(feet->_weightPositionRight, 0.0f);
    feet->IkActive = false;
    StepFrames(50);
    EXPECT_NEAR(feet->_weightPositionLeft, 1.0f - 50 * STEP, 1e-4f) << "0.4 a second";
}

TEST_F(IkComponentsTest, ASmoothFootWithARotationWeightFollowsTheSlope) {
    Slope(engine::FromEuler({-20.0f, 0.0f, 0.0f}));
    auto* feet = person->AddComponent<FootIKSmooth>();
    feet->WeightRotationRight = 1.0f;
    StepSeconds(3.0);
    const engine::Quat slope = engine::FromEuler({-20.0f, 0.0f, 0.0f});
    const engine::Transform& right = *animator->GetBoneTransform(HumanBone::RightFoot);
    EXPECT_GT(glm::dot(right.Up(), slope * engine::VEC_UP), 0.999f);
    EXPECT_GT(glm::dot(right.Forward(), slope * engine::VEC_FORWARD), 0.999f);
}

// The diagnostic lines appear only with the debug drawing switched on.
TEST_F(IkComponentsTest, DiagnosticLinesAreDrawnOnlyWhenSwitchedOn) {
    Box("Floor", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 6.0f});
    auto* feet = person->AddComponent<FootIKSmooth>();
    feet->FootLeft =
        engine::Ref<engine::GameObject>(&animator->GetBoneTransform(HumanBone::LeftFoot)->GetGameObject());
    auto& lines = GetWorld().System<engine::DebugLines>();
    StepFrames(2);
    EXPECT_TRUE(lines.Lines().empty());
    lines.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(lines.Lines().size(), 4u) << "two lines for each foot that found ground";
}

} // namespace
