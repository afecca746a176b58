/*
 * Drives both player rigs over the test floor with injected keys or touches and reads their
 * position, speed and sounds back from the world. RigWalkingTest runs each of its tests for every
 * pairing of rig and way of walking, and its helpers hide the differences, so a test body never
 * asks which pairing it has. RigSceneTest covers falling and a scene built from JSON. Injected
 * input is acted on as frames are stepped, so the tests step between giving input and checking its
 * effect.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/ObjectBuilder.h"
#include "services/rigs/CharacterMotor.h"
#include "services/rigs/FirstPersonController.h"
#include "services/rigs/ThirdPersonUserControl.h"
#include "services/rigs/WalkingControls.h"
#include "tests/services/rigs/RigTestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

using engine::GameObject;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {

enum class Rig { FirstPerson, ThirdPerson };
enum class Walk { Keys, Stick };

struct WalkCase {
    Rig rig;
    Walk walk;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkCase; a failing case is then named as, say, "first person with stick".
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << (c.rig == Rig::FirstPerson ? "first person" : "third person") << " with "
        << (c.walk == Walk::Keys ? "keys" : "stick");
}

class RigWalkingTest : public RigTestWorld, public ::testing::WithParamInterface<WalkCase> {
protected:
    void SetUp() override {
        WalkingControlsOnScreen();
        // The first-person rig's origin is 0.5 above its feet and the third-person rig's is at its
        // feet, so both start standing on the floor top at y = 0.
        rig = GetParam().rig == Rig::FirstPerson ? &Spawn("FPS_Player", {0.0f, 0.5f, 0.0f})
                                                 : &SpawnThirdPerson({0.0f, 0.0f, 0.0f});
        StepFrames(5);
    }

    // Forward until told to stop: W held, or a finger holding the stick at full deflection up the screen.
    void StartWalking() {
        if (GetParam().walk == Walk::Keys) {
            Hold(KeyCode::W);
            return;
        }
        // The finger goes down on the centre and gets a frame of its own before it moves, so the
        // stick sees a press and then a drag. Screen y grows downward, hence the minus for up.
        const Vec2 stick = CentreOf("HUD/WalkingControls/MoveStick");
        Touch(1, stick, TouchPhase::Began);
        StepFrames(1);
        Touch(1, stick + Vec2(0.0f, -STICK_RANGE), TouchPhase::Moved);
    }
    void StopWalking() {
        if (GetParam().walk == Walk::Keys) {
            Release(KeyCode::W);
        } else {
            // The finger number must match the one StartWalking put down, or the stick stays held.
            Touch(1, CentreOf("HUD/WalkingControls/MoveStick"), TouchPhase::Ended);
        }
    }
    // Both controllers are handed out as RigInput, which is enough for the tests to read walkSpeed
    // and to switch the component on and off.
    RigInput* InputComponent() {
        if (GetParam().rig == Rig::FirstPerson) {
            return rig->GetComponent<FirstPersonController>();
        }
        return rig->GetComponent<ThirdPersonUserControl>();
    }
    // How far the rig's centre stays from a wall it touches; AWallStopsIt works out its limits
    // from this.
    float Radius() const { return GetParam().rig == Rig::FirstPerson ? 0.35f : 0.3f; }
    // Takes off the same 0.5 that SetUp adds for the first-person rig, so 0 means standing on the
    // floor for either rig.
    float FeetHeight() {
        return rig->GetTransform().Position().y - (GetParam().rig == Rig::FirstPerson ? 0.5f : 0.0f);
    }
    Vec3 At() { return rig->GetTransform().Position(); }

    GameObject* rig = nullptr;
};

TEST_P(RigWalkingTest, WalksForwardAtItsSpeedAndStopsWhenLetGo) {
    const float speed = InputComponent()->walkSpeed;
    StartWalking();
    StepSeconds(1.0);
    // The walk starts at z = 0 and lasts one second, so the distance equals the speed. The tenth
    // of slack covers getting under way: at 1.6 m/s anything from 1.44 to 1.76 m passes.
    EXPECT_NEAR(At().z, speed, 0.1f * speed);
    EXPECT_NEAR(At().x, 0.0f, 0.02f);
    EXPECT_NEAR(FeetHeight(), 0.0f, 0.03f);

    StopWalking();
    // The release needs a few frames to take effect; noting the resting place at once would count
    // the last bit of walking as drift.
    StepFrames(3);
    const Vec3 stopped = At();
    StepSeconds(1.0);
    EXPECT_NEAR(glm::length(At() - stopped), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig->GetComponent<CharacterMotor>()->Speed(), 0.0f);
}

// One footstep a stride while walking on the floor, none while standing or blocked by a wall.
TEST_P(RigWalkingTest, FootstepsFollowTheStride) {
    auto* sound = rig->AddComponent<engine::AudioSource>();
    CharacterMotor* motor = rig->GetComponent<CharacterMotor>();
    // The motor plays its steps through this source, so it has to be set before the first stride.
    motor->footsteps = engine::Ref<engine::AudioSource>(sound);
    auto steps = [&] {
        const auto& played = GetWorld().System<engine::AudioMixer>().Played();
        // Counts afresh from the mixer's list at each call, by clip name, so other sounds do not
        // disturb the result.
        return std::count_if(played.begin(), played.end(),
                             [](const engine::PlayedSound& p) { return p.clip == "Footstep"; });
    };
    StepSeconds(1.0);
    EXPECT_EQ(steps(), 0);
    StartWalking();
    StepSeconds(2.0);
    const float walked = At().z;
    // The walk began at z = 0, so z is the distance covered. With a stride of 0.8 m, 3.2 m asks
    // for 4 steps, and 3 to 5 pass, which allows for an unfinished stride.
    EXPECT_NEAR(static_cast<float>(steps()), walked / motor->strideLength, 1.5f);
    StopWalking();
    StepFrames(3);
    const auto standing = steps();
    StepSeconds(1.0);
    EXPECT_EQ(steps(), standing);
}

TEST_P(RigWalkingTest, AWallStopsIt) {
    // Centred at z = 3.5 and 1 m deep, the wall has its near face at z = 3.0. The first-person rig
    // must therefore end between 2.60 and 2.65, the third-person rig between 2.65 and 2.70.
    Box("Wall", {0.0f, 1.5f, 3.5f}, {10.0f, 3.0f, 1.0f});
    StartWalking();
    StepSeconds(4.0);
    EXPECT_LE(At().z, 3.0f - Radius());
    EXPECT_GT(At().z, 3.0f - Radius() - 0.05f);
    EXPECT_NEAR(At().x, 0.0f, 0.02f);
    // Walking is still being asked for here, so a speed near zero shows that the motor reports
    // movement achieved, not movement wanted.
    EXPECT_LT(rig->GetComponent<CharacterMotor>()->Speed(), 0.05f);
}

TEST_P(RigWalkingTest, IgnoresWalkingWhileItsInputComponentIsOffAndStopsWhenSwitchedOff) {
    StartWalking();
    StepSeconds(0.5);
    // The key or finger stays down while the component is off, so standing still can only come
    // from the switch.
    InputComponent()->SetEnabled(false);
    StepFrames(2);
    const Vec3 held = At();
    const engine::Quat facing = rig->GetTransform().Rotation();
    // A second direction pressed while the component is off must neither move the rig nor turn it.
    In().InjectKeyDown(KeyCode::D);
    StepSeconds(1.0);
    EXPECT_NEAR(glm::length(At() - held), 0.0f, 1e-3f);
    EXPECT_EQ(rig->GetTransform().Rotation(), facing);

    InputComponent()->SetEnabled(true);
    StepSeconds(0.5);
    // Forward and D are both still held, so the heading is not plain forward; only the distance
    // from the held spot is checked.
    EXPECT_GT(glm::length(At() - held), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Rigs, RigWalkingTest,
                         ::testing::Values(WalkCase{Rig::FirstPerson, Walk::Keys},
                                           WalkCase{Rig::FirstPerson, Walk::Stick},
                                           WalkCase{Rig::ThirdPerson, Walk::Keys},
                                           WalkCase{Rig::ThirdPerson, Walk::Stick}));

// Has no parameters and no SetUp, so each test places its own objects on the floor.
class RigSceneTest : public RigTestWorld {};

TEST_F(RigSceneTest, GravityBringsARigDownOntoTheFloorAndKeepsItThere) {
    GameObject& rig = Spawn("TPS_Player", {0.0f, 2.0f, 0.0f});
    StepSeconds(1.5);
    EXPECT_NEAR(rig.GetTransform().Position().y, 0.0f, 0.03f);
    EXPECT_TRUE(rig.GetComponent<CharacterMotor>()->IsGrounded());
    // A second look after another second catches a rig that lands and then slowly sinks through
    // the floor.
    StepSeconds(1.0);
    EXPECT_NEAR(rig.GetTransform().Position().y, 0.0f, 0.03f);
}

TEST_F(RigSceneTest, ASceneOfTheTemplatesWiresControlsAndCameraAndSwitchesViewsOnTheSameFloor) {
    const engine::Json scene = engine::Json::parse(R"([
        {"name": "HUD", "components": [{"type": "Canvas"}], "children": [{"template": "WalkingControls"}]},
        {"template": "FPS_Player", "position": [2, 0.5, 1]},
        {"template": "TPS_Player", "active": false},
        {"template": "TPS_Camera", "active": false,
         "components": [{"type": "ThirdPersonCamera", "target": "TPS_Player"}]}
    ])");
    {
        // The batch closes with this block, so the whole scene is built before the first frame is
        // stepped.
        engine::World::Batch batch(GetWorld());
        engine::ObjectBuilder builder(GetWorld(), "rig scene");
        for (const auto& entry : scene) {
            builder.Add(entry, nullptr);
        }
        // Called once after the last entry; the error count is read only then, so problems met
        // while finishing are counted too.
        builder.Finish();
        EXPECT_EQ(builder.ErrorCount(), 0);
    }
    StepFrames(3);
    // The third-person rig and its camera are inactive at this point, so the test relies on
    // FindByPath reaching inactive objects as well.
    GameObject& fps = *GetWorld().FindByPath("FPS_Player");
    GameObject& tps = *GetWorld().FindByPath("TPS_Player");
    GameObject& camera = *GetWorld().FindByPath("TPS_Camera");
    auto* controls = GetWorld().FindByPath("HUD/WalkingControls")->GetComponent<WalkingControls>();
    EXPECT_EQ(fps.GetComponent<FirstPersonController>()->controls.Get(), controls);
    ASSERT_NE(fps.GetTransform().Find("ObjectPlacer"), nullptr);
    ASSERT_NE(tps.GetTransform().Find("ObjectPlacer"), nullptr);
    // Eyes at about 1.6 m above the floor the rig stands on.
    EXPECT_NEAR(fps.GetTransform().Find("FirstPersonCamera")->Position().y, 1.6f, 0.05f);

    // The view switch: the third-person rig goes 0.5 lower, where its feet meet the same floor.
    tps.GetTransform().SetPositionAndRotation(fps.GetTransform().Position() - Vec3(0.0f, 0.5f, 0.0f),
                                              fps.GetTransform().Rotation());
    // The first-person rig goes off before the other comes on, so the two are never active
    // together on the same spot.
    fps.SetActive(false);
    tps.SetActive(true);
    camera.SetActive(true);
    StepSeconds(0.5);
    // Neither the scene nor the test sets cameraRig; the scene names only the camera's target, so
    // the link back must have been made by the components themselves.
    EXPECT_EQ(tps.GetComponent<ThirdPersonUserControl>()->cameraRig.Get(),
              camera.GetComponent<ThirdPersonCamera>());
    EXPECT_EQ(tps.GetComponent<ThirdPersonUserControl>()->controls.Get(), controls);
    EXPECT_NEAR(tps.GetTransform().Position().y, 0.0f, 0.03f);
    EXPECT_NEAR(tps.GetTransform().Position().x, 2.0f, 0.01f);
}

} // namespace
