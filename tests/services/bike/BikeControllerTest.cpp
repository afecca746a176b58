/*
 * Rides a spawned bike with simulated keys and touches over stepped time, then checks its
 * position, speed, lean, engine sound and which child objects are active. The fixture gives each
 * test a new world with the bike parked at the origin facing +Z and control off, so a test that
 * rides must first switch control on. A held key or a touch that has begun stays in force over the
 * stepped frames until it is released. The order of input, step and check therefore decides what a
 * test proves.
 */
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterMover.h"
#include "engine/ui/TouchArea.h"
#include "services/bike/HoldButton.h"
#include "tests/services/bike/BikeTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

class BikeControllerTest : public BikeTestWorld {
protected:
    // The path must name an existing object, since the result is used at once. The lookup also has
    // to find inactive objects, because tests use this to show that the rider and the camera are
    // off.
    bool Shown(const char* path) { return GetWorld().FindByPath(path)->ActiveSelf(); }
    // Every riding input at once: the arrow keys and a finger on each pedal and steering button.
    void PressEverything() {
        for (KeyCode key : {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right}) {
            Hold(key);
        }
        // Each button gets its own finger id, 1 to 3, so the presses count as separate touches
        // held together.
        int finger = 1;
        for (const char* button : {"Throttle", "Brake", "SteerLeft"}) {
            In().InjectTouch(finger++, CentreOf(std::string("HUD/RidingControls/") + button),
                             TouchPhase::Began);
        }
    }
};

TEST_F(BikeControllerTest, WithControlOffItIgnoresAllInputAndDoesNotDrift) {
    ASSERT_FALSE(controller->canControl);
    const Vec3 parked = At();
    const engine::Quat facing = bike->GetTransform().Rotation();
    PressEverything();
    StepSeconds(3.0);
    // Compared exactly and without a tolerance, so even a tiny creep over the three seconds fails.
    EXPECT_EQ(At(), parked);
    EXPECT_EQ(bike->GetTransform().Rotation(), facing);
    EXPECT_FLOAT_EQ(controller->Speed(), 0.0f);
    EXPECT_FALSE(Shown("PlayerBike/Model/Rider"));
    EXPECT_FALSE(Shown("PlayerBike/ChaseCamera"));
}

TEST_F(BikeControllerTest, WithControlOnTheThrottleRidesItForwardAndTheRiderShows) {
    controller->SetCanControl(true);
    EXPECT_TRUE(Shown("PlayerBike/Model/Rider"));
    EXPECT_TRUE(Shown("PlayerBike/ChaseCamera"));
    Hold(KeyCode::Up);
    StepSeconds(2.0);
    EXPECT_GT(At().z, 5.0f);
    EXPECT_NEAR(At().x, 0.0f, 0.01f);
    EXPECT_NEAR(At().y, 0.0f, 0.03f);
    EXPECT_GT(controller->Speed(), 6.0f);
    EXPECT_LE(controller->Speed(), controller->dynamics.maxSpeed);

    // Let go and it coasts to a stop on drag and rolling resistance alone.
    Release(KeyCode::Up);
    // After one second it must still be rolling. The 40 seconds that follow are long enough for
    // the speed to reach zero itself and not just a small remainder.
    StepSeconds(1.0);
    const float coasting = controller->Speed();
    EXPECT_GT(coasting, 0.0f);
    EXPECT_LT(coasting, 8.0f);
    StepSeconds(40.0);
    EXPECT_FLOAT_EQ(controller->Speed(), 0.0f);
}

// The engine runs only while ridden, and revs higher with speed and throttle.
TEST_F(BikeControllerTest, TheEngineSoundsWhileRiddenAndRevsWithSpeed) {
    // The source is added here and handed over through engineSound, so the test holds the very
    // source that the controller drives.
    auto* sound = bike->AddComponent<engine::AudioSource>();
    sound->SetClip(engine::AudioClipLibrary::Find("EngineSport"));
    controller->engineSound = engine::Ref<engine::AudioSource>(sound);
    StepFrames(2);
    EXPECT_FALSE(sound->IsPlaying()) << "a parked bike is silent";
    controller->SetCanControl(true);
    StepFrames(2);
    ASSERT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(sound->Loop());
    EXPECT_FLOAT_EQ(sound->Pitch(), controller->idlePitch);
    Hold(KeyCode::Up);
    // A tenth of a second leaves the bike hardly moving, so this pitch is mostly the throttle's
    // share. The two seconds after it must add more than 0.5 through speed.
    StepSeconds(0.1);
    const float blip = sound->Pitch();
    EXPECT_GT(blip, controller->idlePitch) << "the throttle alone lifts it";
    StepSeconds(2.0);
    EXPECT_GT(sound->Pitch(), blip + 0.5f);
    EXPECT_LE(sound->Pitch(), controller->topPitch);
    controller->SetCanControl(false);
    // The sound is checked one frame after control goes off, so the controller may stop it in its
    // next update.
    StepFrames(1);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(BikeControllerTest, SteeringTurnsItAndLeansItIntoTheTurn) {
    controller->SetCanControl(true);
    Hold(KeyCode::Up);
    // Speed has to come first: the turn made in a step is the distance covered over the turning
    // radius, so a standing bike would not turn.
    StepSeconds(1.5);
    Hold(KeyCode::Right);
    StepSeconds(1.0);
    EXPECT_GT(Heading(), 20.0f);
    EXPECT_GT(At().x, 0.5f);
    EXPECT_GT(controller->dynamics.Lean(), 5.0f);
    // The model leans right: its top goes towards +X of the bike.
    const Vec3 up = GetWorld().FindByPath("PlayerBike/Model")->GetTransform().Up();
    // The dot product is the sine of the model's lean to the right. A lean of 5 degrees gives
    // about 0.087, which clears the 0.05 asked for.
    EXPECT_GT(glm::dot(up, bike->GetTransform().Right()), 0.05f);
    // The collider stays upright.
    EXPECT_NEAR(bike->GetTransform().Up().y, 1.0f, 1e-5f);

    Release(KeyCode::Right);
    Hold(KeyCode::Left);
    // Two seconds must be enough to swing from more than 5 degrees on one side, through upright,
    // to more than 5 on the other.
    StepSeconds(2.0);
    EXPECT_LT(controller->dynamics.Lean(), -5.0f);
}

TEST_F(BikeControllerTest, AWallStopsIt) {
    // Centred at z = 8.5 and 1 m deep, so the face towards the bike is at z = 8.
    Box("Wall", {0.0f, 1.5f, 8.5f}, {10.0f, 3.0f, 1.0f});
    controller->SetCanControl(true);
    Hold(KeyCode::Up);
    StepSeconds(5.0);
    // The collider is 1.9 m long about the origin.
    EXPECT_LE(At().z, 8.0f - 0.95f);
    // The front is 0.95 m ahead of the origin, so the bike has to stop between z = 7.00 and z =
    // 7.05, a gap to the wall of at most 5 cm.
    EXPECT_GT(At().z, 8.0f - 0.95f - 0.05f);
    // The throttle is still held, so the speed stays near zero only if the blocked movement is fed
    // back into it.
    EXPECT_LT(controller->Speed(), 0.05f);
    // Braking at a standstill backs it away.
    Release(KeyCode::Up);
    Hold(KeyCode::Down);
    StepSeconds(1.0);
    EXPECT_LT(controller->Speed(), 0.0f);
    // It started from at least z = 7.00, so it has backed away by more than half a metre.
    EXPECT_LT(At().z, 6.5f);
}

TEST_F(BikeControllerTest, SwitchingControlOffStopsItAtOnceAndHidesTheRider) {
    controller->SetCanControl(true);
    Hold(KeyCode::Up);
    StepSeconds(2.0);
    controller->SetCanControl(false);
    // Read before any further step, so not even one frame of coasting is allowed.
    const Vec3 held = At();
    StepSeconds(2.0);
    EXPECT_EQ(At(), held);
    EXPECT_FLOAT_EQ(controller->Speed(), 0.0f);
    EXPECT_FALSE(Shown("PlayerBike/Model/Rider"));
    // The flag set directly, as the registry does, has the same effect on the rider.
    controller->canControl = true;
    // SetCanControl shows the rider at once, but a bare flag needs a frame in which the controller
    // can notice it.
    StepFrames(1);
    EXPECT_TRUE(Shown("PlayerBike/Model/Rider"));
}

TEST_F(BikeControllerTest, TheOnScreenPedalsAndSteeringRideItLikeTheKeys) {
    controller->SetCanControl(true);
    In().InjectTouch(1, CentreOf("HUD/RidingControls/Throttle"), TouchPhase::Began);
    In().InjectTouch(2, CentreOf("HUD/RidingControls/SteerLeft"), TouchPhase::Began);
    StepSeconds(2.0);
    EXPECT_LT(Heading(), -20.0f);
    EXPECT_LT(At().x, -0.5f);
    In().InjectTouch(2, CentreOf("HUD/RidingControls/SteerLeft"), TouchPhase::Ended);
    In().InjectTouch(1, CentreOf("HUD/RidingControls/Throttle"), TouchPhase::Ended);
    // Lets the two releases reach the controller, so the speed read next is that of a bike with
    // nothing pressed.
    StepFrames(1);
    const float rolling = controller->Speed();
    In().InjectTouch(3, CentreOf("HUD/RidingControls/Brake"), TouchPhase::Began);
    StepSeconds(0.5);
    // Brakes of about 9 m/s² take off some 4.5 m/s in half a second, so a drop of 3 leaves room
    // for the step in which the touch is picked up.
    EXPECT_LT(controller->Speed(), rolling - 3.0f);
}

TEST_F(BikeControllerTest, ItFallsOntoTheFloorWhileRidden) {
    // A fall of 1 m takes about 0.45 s under ordinary gravity, so the second stepped below is
    // enough to land.
    bike->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    controller->SetCanControl(true);
    StepSeconds(1.0);
    EXPECT_NEAR(At().y, 0.0f, 0.03f);
}

TEST_F(BikeControllerTest, WithoutACharacterMoverItSaysSoAndStaysPut) {
    // Must exist before the bike is switched back on, or the message could be logged with nobody
    // listening.
    engine::LogCapture log;
    GetWorld().Destroy(*bike->GetComponent<engine::CharacterMover>());
    StepFrames(1);
    // Switching the bike off and on makes the controller start again, this time with its mover
    // already gone.
    bike->SetActive(false);
    bike->SetActive(true);
    controller->SetCanControl(true);
    Hold(KeyCode::Up);
    StepSeconds(1.0);
    EXPECT_EQ(At(), Vec3(0.0f));
    EXPECT_TRUE(log.Contains("needs a CharacterMover"));
}

TEST_F(BikeControllerTest, AButtonSwitchedOffMidPressIsNotLeftHeld) {
    auto* throttle = GetWorld().FindByPath("HUD/RidingControls/Throttle");
    In().InjectTouch(1, CentreOf("HUD/RidingControls/Throttle"), TouchPhase::Began);
    StepFrames(1);
    ASSERT_TRUE(throttle->GetComponent<HoldButton>()->IsHeld());
    // The touch area never hears this release.
    throttle->GetComponent<engine::TouchArea>()->SetEnabled(false);
    In().InjectTouch(1, CentreOf("HUD/RidingControls/Throttle"), TouchPhase::Ended);
    StepFrames(2);
    throttle->GetComponent<engine::TouchArea>()->SetEnabled(true);
    // With the area back on, a touch on another button runs input through once more. The throttle
    // must not take up the press whose release it missed.
    In().InjectTouch(2, CentreOf("HUD/RidingControls/Brake"), TouchPhase::Began);
    StepFrames(1);
    EXPECT_FALSE(throttle->GetComponent<HoldButton>()->IsHeld());
}

} // namespace
