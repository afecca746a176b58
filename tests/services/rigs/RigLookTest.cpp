/*
 * Checks looking around on the first-person rig and the third-person camera, driven by injected
 * touches, mouse movement and keys. Pixels become degrees in the next stepped frame. The
 * first-person rig turns its body for heading and its camera child for pitch, while the
 * third-person view keeps a yaw of its own and swings round the character. Walking follows the
 * view, which the tests confirm from the position reached.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/rigs/CharacterMotor.h"
#include "services/rigs/FirstPersonController.h"
#include "services/rigs/ThirdPersonCamera.h"
#include "services/rigs/ThirdPersonUserControl.h"
#include "tests/services/rigs/RigTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using engine::GameObject;
using engine::KeyCode;
using engine::PointerButton;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

// Heading on the ground in degrees, 0 along +Z, positive towards +X.
float Heading(const engine::Transform& t) {
    const Vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class FirstPersonLookTest : public RigTestWorld {
protected:
    void SetUp() override {
        // The controls go up before the rig is spawned, so they are already there when it starts;
        // the third-person fixture keeps the same order.
        WalkingControlsOnScreen();
        rig = &Spawn("FPS_Player", {0.0f, 0.5f, 0.0f});
        controller = rig->GetComponent<FirstPersonController>();
        StepFrames(2);
    }
    // A finger dragged across the look area by `by` screen pixels, over a few frames.
    void DragLookArea(Vec2 by, int finger = 2) {
        const Vec2 from = CentreOf("HUD/WalkingControls/LookArea");
        Touch(finger, from, TouchPhase::Began);
        StepFrames(1);
        for (int i = 1; i <= 4; ++i) {
            // Moves in quarters, so a drag of 100 pixels is 25 a frame. The rig has to add up the
            // changes between frames to reach the full turn.
            Touch(finger, from + by * (static_cast<float>(i) / 4.0f), TouchPhase::Moved);
            StepFrames(1);
        }
        // Lifts at the last position, so the release adds no movement of its own.
        Touch(finger, from + by, TouchPhase::Ended);
        StepFrames(1);
    }
    float Pitch() {
        // Brings the camera's angle into a signed range around zero, so looking up by 10 degrees
        // reads as -10 and not 350.
        return engine::DeltaAngle(0.0f, rig->GetTransform().Find("FirstPersonCamera")->LocalEulerAngles().x);
    }

    GameObject* rig = nullptr;
    FirstPersonController* controller = nullptr;
};

TEST_F(FirstPersonLookTest, DraggingTheLookAreaTurnsByTheTouchSensitivity) {
    // 0.1 degrees per pixel times the default sensitivity of 1.5.
    DragLookArea({100.0f, 0.0f});
    EXPECT_NEAR(Heading(rig->GetTransform()), 15.0f, 0.01f);
    controller->SetTouchSensitivity(3.0f);
    DragLookArea({-100.0f, 0.0f});
    // Sensitivity 3 gives 0.3 degrees per pixel, so 100 pixels left is a turn of -30 from the 15
    // reached above.
    EXPECT_NEAR(Heading(rig->GetTransform()), -15.0f, 0.01f);

    // Down the screen looks down, and no further than the limit.
    DragLookArea({0.0f, 100.0f});
    EXPECT_NEAR(Pitch(), 30.0f, 0.01f);
    DragLookArea({0.0f, 1000.0f});
    EXPECT_NEAR(Pitch(), controller->maxPitch, 0.01f);
    // Turning never tips the body: walking stays on the ground.
    EXPECT_NEAR(rig->GetTransform().Forward().y, 0.0f, 1e-5f);
}

TEST_F(FirstPersonLookTest, TheMouseLooksOnlyWithTheRightButtonHeld) {
    In().InjectMouseDelta({50.0f, 0.0f});
    StepFrames(1);
    EXPECT_NEAR(Heading(rig->GetTransform()), 0.0f, 1e-4f);
    In().InjectPointerButton(PointerButton::Right, true);
    StepFrames(1);
    In().InjectMouseDelta({50.0f, 20.0f});
    StepFrames(1);
    // The mouse turns at the same default rate of 0.15 degrees per pixel: 50 across gives 7.5 and
    // 20 down gives 3. The 50 pixels moved before the button was held must not count.
    EXPECT_NEAR(Heading(rig->GetTransform()), 7.5f, 0.01f);
    EXPECT_NEAR(Pitch(), 3.0f, 0.01f);
}

TEST_F(FirstPersonLookTest, WalksWhereItLooks) {
    DragLookArea({600.0f, 0.0f});
    // 600 pixels at 0.15 degrees each make a right angle, so walking forward now goes along +X. An
    // ASSERT, as the positions below mean nothing on another heading.
    ASSERT_NEAR(Heading(rig->GetTransform()), 90.0f, 0.01f);
    Hold(KeyCode::W);
    StepSeconds(1.0);
    EXPECT_GT(rig->GetTransform().Position().x, 2.0f);
    EXPECT_NEAR(rig->GetTransform().Position().z, 0.0f, 0.02f);
}

TEST_F(FirstPersonLookTest, StickAndLookAreaFollowTheirOwnFingers) {
    const Vec2 stick = CentreOf("HUD/WalkingControls/MoveStick");
    const Vec2 look = CentreOf("HUD/WalkingControls/LookArea");
    Touch(1, stick, TouchPhase::Began);
    Touch(2, look, TouchPhase::Began);
    StepFrames(1);
    // Screen y grows downwards, so the negative offset pushes the stick fully forward.
    Touch(1, stick + Vec2(0.0f, -STICK_RANGE), TouchPhase::Moved);
    Touch(2, look + Vec2(600.0f, 0.0f), TouchPhase::Moved);
    StepFrames(1);
    // The look finger lifts; the stick finger still walks the rig, now towards +X.
    Touch(2, look + Vec2(600.0f, 0.0f), TouchPhase::Ended);
    StepSeconds(1.0);
    EXPECT_NEAR(Heading(rig->GetTransform()), 90.0f, 0.01f);
    EXPECT_GT(rig->GetTransform().Position().x, 2.0f);
    Touch(1, stick, TouchPhase::Ended);
    StepFrames(3);
    EXPECT_FLOAT_EQ(rig->GetComponent<CharacterMotor>()->Speed(), 0.0f);
}

TEST_F(FirstPersonLookTest, IgnoresLookingWhileItsInputComponentIsOff) {
    controller->SetEnabled(false);
    DragLookArea({300.0f, 200.0f});
    // The mouse is tried as well as the touch area, since either could turn the rig by itself.
    In().InjectPointerButton(PointerButton::Right, true);
    StepFrames(1);
    In().InjectMouseDelta({80.0f, 80.0f});
    StepFrames(1);
    EXPECT_NEAR(Heading(rig->GetTransform()), 0.0f, 1e-4f);
    EXPECT_NEAR(Pitch(), 0.0f, 1e-4f);
}

TEST_F(FirstPersonLookTest, ABadTouchSensitivityIsRefusedOrClampedAndLogged) {
    engine::LogCapture log;
    // NaN has no nearest limit, so it is refused and the old value stays. The out-of-range numbers
    // below are moved to the limit they passed.
    controller->SetTouchSensitivity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(controller->TouchSensitivity(), RigInput::DEFAULT_TOUCH_SENSITIVITY);
    controller->SetTouchSensitivity(-4.0f);
    EXPECT_FLOAT_EQ(controller->TouchSensitivity(), RigInput::MIN_TOUCH_SENSITIVITY);
    controller->SetTouchSensitivity(1e9f);
    EXPECT_FLOAT_EQ(controller->TouchSensitivity(), RigInput::MAX_TOUCH_SENSITIVITY);
    EXPECT_TRUE(log.Contains("touch sensitivity"));
}

class ThirdPersonViewTest : public RigTestWorld {
protected:
    void SetUp() override {
        WalkingControlsOnScreen();
        rig = &SpawnThirdPerson({0.0f, 0.0f, 0.0f});
        view = camera->GetComponent<ThirdPersonCamera>();
        StepFrames(2);
    }
    GameObject* rig = nullptr;
    ThirdPersonCamera* view = nullptr;
};

TEST_F(ThirdPersonViewTest, TheCameraFollowsFromBehindAndLookingOrbitsIt) {
    const Vec3 behind = camera->GetTransform().Position() - rig->GetTransform().Position();
    EXPECT_LT(behind.z, -2.0f);
    EXPECT_GT(behind.y, 1.5f);
    EXPECT_NEAR(behind.x, 0.0f, 1e-3f);

    // Dragging right swings the view to the right; walking forward then heads that way and the character
    // turns to face it.
    In().InjectPointerButton(PointerButton::Right, true);
    StepFrames(1);
    In().InjectMouseDelta({600.0f, 0.0f});
    StepFrames(1);
    In().InjectPointerButton(PointerButton::Right, false);
    // 600 pixels at 0.15 degrees each swing the view by 90 degrees, so behind the character is now
    // towards -X.
    EXPECT_NEAR(view->Yaw(), 90.0f, 0.01f);
    Hold(KeyCode::W);
    StepSeconds(1.0);
    EXPECT_GT(rig->GetTransform().Position().x, 1.0f);
    EXPECT_NEAR(rig->GetTransform().Position().z, 0.0f, 0.05f);
    EXPECT_NEAR(Heading(rig->GetTransform()), 90.0f, 0.5f);
    const Vec3 now = camera->GetTransform().Position() - rig->GetTransform().Position();
    EXPECT_LT(now.x, -2.0f);
    // The camera keeps its distance from a pivot above the character's origin, so the pivot height
    // is taken off before measuring.
    EXPECT_NEAR(glm::length(now - Vec3(0.0f, view->pivotHeight, 0.0f)), view->distance, 0.01f);
}

TEST_F(ThirdPersonViewTest, TheCameraComesInRatherThanLookThroughAWall) {
    // The near face is at z = -1.5, between the character and the camera's usual place more than 2
    // m behind. The camera must therefore end up between -1.5 and 0.
    Box("Wall", {0.0f, 1.5f, -2.0f}, {10.0f, 3.0f, 1.0f});
    StepFrames(2);
    const Vec3 at = camera->GetTransform().Position();
    EXPECT_GT(at.z, -1.5f);
    EXPECT_LT(at.z, 0.0f);
}

TEST_F(ThirdPersonViewTest, ActivationSwingsTheCameraBehindTheCharacter) {
    camera->SetActive(false);
    rig->GetTransform().SetRotation(engine::AngleAxis(-90.0f, engine::VEC_UP));
    camera->SetActive(true);
    // No frame is stepped after activation, so switching the camera on must itself place it. The
    // angle difference lets 270 and -90 count as the same yaw.
    EXPECT_NEAR(engine::DeltaAngle(view->Yaw(), -90.0f), 0.0f, 0.01f);
    // The character faces -X, so behind it is towards +X.
    EXPECT_GT(camera->GetTransform().Position().x, 2.0f);
}

} // namespace
