/*
 * Runs the Animator component in a stepped world and checks what it writes: bone transforms, the
 * object's own position under root motion, or the object's scale when the controller animates no
 * body. Person supplies a ready controller, while the Attention and missing-controller tests name
 * an asset and let activation load it. With each frame the state time moves on, and the bones
 * follow from it unless the animator is disabled or the AnimationSystem is told that poses are
 * unseen.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/TestControllers.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class AnimatorTest : public TestWorld {
protected:
    Animator& Person(const std::string& name = "Visitor") {
        return *CreateObject(name).AddComponent<Animator>(testing_controllers::Person());
    }
    static Vec3 BonePosition(const Animator& a, HumanBone bone) {
        return a.GetBoneTransform(bone)->Position();
    }
};

TEST_F(AnimatorTest, BuildsAPersonsBonesUnderItsObject) {
    Animator& a = Person();
    ASSERT_TRUE(a.IsHuman());
    for (size_t i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        ASSERT_NE(a.GetBoneTransform(bone), nullptr) << HumanBoneName(bone);
        EXPECT_EQ(a.GetBoneTransform(bone)->GetGameObject().Name(), HumanBoneName(bone));
        EXPECT_TRUE(a.GetBoneTransform(bone)->IsChildOf(a.GetTransform()));
    }
    EXPECT_NEAR(BonePosition(a, HumanBone::Head).y, 1.65f, 1e-4f);
    EXPECT_NEAR(BonePosition(a, HumanBone::LeftFoot).y, 0.08f, 1e-4f);
    // The other tests build on this layout: left is negative x, and the unturned body faces along
    // z.
    EXPECT_LT(BonePosition(a, HumanBone::LeftHand).x, 0.0f);
    EXPECT_GT(BonePosition(a, HumanBone::RightHand).x, 0.0f);
}

// The authored bones must exist before AddComponent, which is where the Animator looks for them.
// Hips is found by name although Model lies between, and the child counts of 1 show that no second
// skeleton was built beside it.
TEST_F(AnimatorTest, BindsToBonesAuthoredUnderTheObject) {
    GameObject& body = CreateObject("Body");
    GameObject& model = CreateObject("Model", &body);
    GameObject& hips = CreateObject("Hips", &model);
    hips.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.0f});
    auto* a = body.AddComponent<Animator>(testing_controllers::Person());
    EXPECT_EQ(a->GetBoneTransform(HumanBone::Hips), &hips.GetTransform());
    EXPECT_EQ(model.GetTransform().ChildCount(), 1);
    EXPECT_EQ(body.GetTransform().ChildCount(), 1);
    StepFrames(3);
    // Idle only breathes around the authored rest height.
    EXPECT_NEAR(hips.GetTransform().LocalPosition().y, 1.1f, 0.02f);
}

TEST_F(AnimatorTest, WalkingSwingsTheLegsInTurnAndIdlingDoesNot) {
    Animator& a = Person();
    a.Play("Walk", 0, 0.0f);
    // A quarter of the 1.1 s cycle: the left leg forward, the right one back.
    StepSeconds(0.28);
    const float leftAhead = BonePosition(a, HumanBone::LeftFoot).z - BonePosition(a, HumanBone::RightFoot).z;
    EXPECT_GT(leftAhead, 0.3f);
    // 0.28 s and 0.54 s more make 0.82 s, close to three quarters of the 1.1 s cycle, where the
    // legs have changed places.
    StepSeconds(0.54);
    const float rightAhead = BonePosition(a, HumanBone::RightFoot).z - BonePosition(a, HumanBone::LeftFoot).z;
    EXPECT_GT(rightAhead, 0.3f);

    a.Play("Idle");
    StepSeconds(1.0);
    EXPECT_NEAR(BonePosition(a, HumanBone::LeftFoot).z, BonePosition(a, HumanBone::RightFoot).z, 0.01f);
}

TEST_F(AnimatorTest, EveryMotionKeepsTheBodyTogether) {
    Animator& a = Person();
    const float legLength =
        glm::length(BonePosition(a, HumanBone::LeftLowerLeg) - BonePosition(a, HumanBone::LeftFoot));
    // Sit has to stay last, because the hips check after the loop reads the pose it leaves. The
    // time of 0 given to Play starts each motion from its beginning.
    for (const char* state : {"Idle", "Walk", "Run", "Cry", "Sit"}) {
        SCOPED_TRACE(state);
        a.Play(state, 0, 0.0f);
        for (int i = 0; i < 40; ++i) {
            StepFrames(1);
            const Vec3 head = BonePosition(a, HumanBone::Head);
            ASSERT_TRUE(std::isfinite(head.x) && std::isfinite(head.y) && std::isfinite(head.z));
            EXPECT_GT(head.y, BonePosition(a, HumanBone::Hips).y);
            EXPECT_NEAR(
                glm::length(BonePosition(a, HumanBone::LeftLowerLeg) - BonePosition(a, HumanBone::LeftFoot)),
                legLength, 1e-4f);
        }
    }
    // Sitting brings the hips down to about knee height.
    EXPECT_LT(BonePosition(a, HumanBone::Hips).y, 0.6f);
}

TEST_F(AnimatorTest, RootMotionCarriesTheBodyAsTheMotionDoes) {
    Animator& walker = Person("Walker");
    walker.applyRootMotion = true;
    // The 90 degree yaw turns forward from z to x, so the walk shows up in x: 2 s at 1.4 m/s and
    // speed 0.5 is 1.4 m. DeltaPosition holds the last frame's share, 0.014 m for 0.02 s.
    walker.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    walker.Play("Walk");
    walker.SetFloat("animSpeed", 0.5f);
    StepSeconds(2.0);
    EXPECT_NEAR(walker.GetTransform().Position().x, 2.0f * 1.4f * 0.5f, 1e-3f);
    EXPECT_NEAR(walker.DeltaPosition().x, 0.02f * 1.4f * 0.5f, 1e-5f);

    walker.Play("Idle");
    const Vec3 stood = walker.GetTransform().Position();
    StepSeconds(1.0);
    // Compared exactly: a standing motion must add nothing at all, not even a small drift.
    EXPECT_EQ(walker.GetTransform().Position(), stood);

    Animator& pushed = Person("Pushed");
    pushed.Play("Run");
    StepSeconds(1.0);
    EXPECT_EQ(pushed.GetTransform().Position(), Vec3(0.0f));
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsPose) {
    Animator& a = Person();
    a.Play("Walk");
    StepSeconds(0.3);
    a.SetEnabled(false);
    const Quat leg = a.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation();
    const float time = a.NormalizedTime();
    StepSeconds(0.5);
    EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation(), leg);
    EXPECT_FLOAT_EQ(a.NormalizedTime(), time);
    a.SetEnabled(true);
    StepFrames(1);
    EXPECT_GT(a.NormalizedTime(), time);
}

// A run that draws nothing leaves the bones alone, with or without an IK pass (which only bends the pose),
// while the states, time and root motion go on as ever; a run that draws again poses again.
TEST_F(AnimatorTest, UnseenPosesStayPutWithOrWithoutAnIkPass) {
    GetWorld().System<AnimationSystem>().SetPosesUnseen(true);
    Animator& walker = Person("Walker");
    walker.applyRootMotion = true;
    walker.SetIkPassEnabled(0, false);
    walker.Play("Walk", 0, 0.0f);
    Animator& bent = Person("Bent");
    // Guards the set-up: without a live IK pass, this second animator would repeat the first case.
    ASSERT_TRUE(bent.IkPassEnabled(0));
    bent.Play("Walk", 0, 0.0f);
    StepFrames(1);
    const Quat rest = walker.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation();
    const Quat bentRest = bent.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation();
    StepSeconds(0.28);
    EXPECT_EQ(walker.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation(), rest);
    EXPECT_EQ(bent.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation(), bentRest);
    // About 0.3 s of Walk is 0.27 of a cycle and 0.42 m at 1.4 m/s, so both limits are passed if
    // time and root motion kept running.
    EXPECT_GT(walker.NormalizedTime(), 0.2f);
    EXPECT_GT(walker.GetTransform().Position().z, 0.3f);

    GetWorld().System<AnimationSystem>().SetPosesUnseen(false);
    StepFrames(1);
    EXPECT_NE(walker.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation(), rest);
    EXPECT_NE(bent.GetBoneTransform(HumanBone::LeftUpperLeg)->LocalRotation(), bentRest);
}

TEST_F(AnimatorTest, AnAttentionAnimatorPulsesItsObjectAndBuildsNoBones) {
    GameObject& button = CreateObject("RewardButton");
    // Fields are set before the creation moment, as scene loading does.
    button.SetActive(false);
    auto* a = button.AddComponent<Animator>();
    a->controllerAsset = "Attention";
    button.SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "Pulse");
    EXPECT_FALSE(a->IsHuman());
    EXPECT_EQ(button.GetTransform().ChildCount(), 0);
    float largest = 1.0f;
    for (int i = 0; i < 50; ++i) {
        StepFrames(1);
        largest = std::max(largest, button.GetTransform().LocalScale().x);
    }
    // Fifty frames are enough to pass the top of the pulse, where the scale is 1.08.
    EXPECT_NEAR(largest, 1.08f, 1e-3f);
    a->SetEnabled(false);
    // The scale is put back by hand after disabling; an animator still writing would move it off 1
    // within the five frames.
    button.GetTransform().SetLocalScale(Vec3(1.0f));
    StepFrames(5);
    EXPECT_EQ(button.GetTransform().LocalScale(), Vec3(1.0f));
}

TEST_F(AnimatorTest, AMissingControllerIsLoggedAndTheAnimatorStaysQuiet) {
    // Capture starts before activation, since the failed load is reported there. Play then adds
    // the complaint about missing layers, and the name of the current state reads as empty.
    LogCapture log;
    GameObject& o = CreateObject("Statue");
    o.SetActive(false);
    auto* a = o.AddComponent<Animator>();
    a->controllerAsset = "NoSuchController";
    o.SetActive(true);
    a->Play("Idle");
    StepFrames(3);
    EXPECT_TRUE(log.Contains("animators/NoSuchController.json"));
    EXPECT_TRUE(log.Contains("Statue: the animator has no layers"));
    EXPECT_EQ(a->CurrentStateName(), "");
    EXPECT_FALSE(a->IsHuman());
}

TEST_F(AnimatorTest, ADestroyedBoneIsLeftOut) {
    Animator& a = Person();
    // Destroyed before the walk starts, so posing has to pass over the gap. The parent bone stays
    // bound, and the lost one reads as null.
    GetWorld().Destroy(a.GetBoneTransform(HumanBone::LeftHand)->GetGameObject());
    a.Play("Walk");
    StepSeconds(0.5);
    EXPECT_EQ(a.GetBoneTransform(HumanBone::LeftHand), nullptr);
    EXPECT_NE(a.GetBoneTransform(HumanBone::LeftLowerArm), nullptr);
}

} // namespace
} // namespace engine
