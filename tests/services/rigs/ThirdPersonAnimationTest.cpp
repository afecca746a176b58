/*
 * Plays the third-person rig through standing, walking, running and being blocked, and checks
 * which animator state results. Input moves the rig, and the state is read back by name after 0.3
 * s, long enough for a change to show. The last test checks the body instead: a mesh on each bone
 * and a head at standing height.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "services/rigs/ThirdPersonUserControl.h"
#include "tests/services/rigs/RigTestWorld.h"

#include <gtest/gtest.h>

using engine::KeyCode;

namespace {

class ThirdPersonAnimationTest : public RigTestWorld {
protected:
    void SetUp() override {
        rig = &SpawnThirdPerson({0.0f, 0.0f, 0.0f});
        animator = rig->GetComponent<engine::Animator>();
        StepFrames(2);
    }
    const std::string& State() const { return animator->CurrentStateName(); }

    engine::GameObject* rig = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(ThirdPersonAnimationTest, GoesFromIdleToWalkToRunAndBackToIdleWithItsSpeed) {
    EXPECT_EQ(State(), "Idle");
    Hold(KeyCode::W);
    StepSeconds(0.3);
    EXPECT_EQ(State(), "Walk");
    // Walking at 1.6 m/s plays the 1.4 m/s walk a little faster.
    EXPECT_NEAR(animator->GetFloat("animSpeed"), 1.6f / 1.4f, 0.05f);
    // W stays down while Shift is pressed and released, so letting go of Shift drops back to Walk
    // and not to Idle.
    Hold(KeyCode::LeftShift);
    StepSeconds(0.3);
    EXPECT_EQ(State(), "Run");
    Release(KeyCode::LeftShift);
    StepSeconds(0.3);
    EXPECT_EQ(State(), "Walk");
    Release(KeyCode::W);
    StepSeconds(0.3);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(ThirdPersonAnimationTest, WalkingIntoAWallOrWithInputOffShowsIdle) {
    // The near face is at z = 0.5, so the rig is blocked well within the second that follows.
    Box("Wall", {0.0f, 1.5f, 1.0f}, {10.0f, 3.0f, 1.0f});
    Hold(KeyCode::W);
    StepSeconds(1.0);
    EXPECT_EQ(State(), "Idle");

    GetWorld().FindByPath("Wall")->SetActive(false);
    StepSeconds(0.3);
    // Walking has to be proved here, or the Idle below could be left over from the wall.
    ASSERT_EQ(State(), "Walk");
    rig->GetComponent<ThirdPersonUserControl>()->SetEnabled(false);
    StepSeconds(0.3);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(ThirdPersonAnimationTest, ThePersonIsVisibleOnItsBones) {
    // Every bone carries a mesh of its own; the face, hair and clothes add more.
    for (int bone = 0; bone < static_cast<int>(engine::HUMAN_BONE_COUNT); ++bone) {
        engine::Transform* t = animator->GetBoneTransform(static_cast<engine::HumanBone>(bone));
        ASSERT_NE(t, nullptr) << bone;
        EXPECT_NE(t->GetGameObject().GetComponent<engine::MeshRenderer>(), nullptr) << bone;
    }
    engine::Transform* head = animator->GetBoneTransform(engine::HumanBone::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->GetGameObject().GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_GT(head->Position().y, 1.5f);
}

} // namespace
