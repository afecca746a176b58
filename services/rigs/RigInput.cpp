/*
 * Turns keys, the mouse and the on-screen controls into a walking velocity and a look turn for the
 * derived rig components. Activation defines the keys, finds the motor and fills in the walking
 * controls if none were set. After that ReadWalkVelocity combines ReadMove and ReadSpeed, while
 * ReadLook works on its own. These readers hand back values and move nothing, so the derived class
 * has to pass them on.
 */
#include "services/rigs/RigInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "services/rigs/CharacterMotor.h"
#include "services/rigs/WalkingControls.h"

#include <algorithm>
#include <cmath>

using engine::Input;
using engine::KeyCode;
using engine::Vec2;

namespace {

// Negative, infinite and not-a-number values give the fallback; zero is kept, so a speed of 0 is a
// valid way to pin the rig in place.
float Sane(float value, float fallback) {
    return std::isfinite(value) && value >= 0.0f ? value : fallback;
}

} // namespace

void RigInput::Reflect() {
    engine::Reflection::Instance()
        .Register<RigInput>("RigInput")
        .Field("controls", &RigInput::controls)
        .Field("walkSpeed", &RigInput::walkSpeed)
        .Field("runSpeed", &RigInput::runSpeed)
        .Field("degreesPerPixel", &RigInput::degreesPerPixel)
        .Field("touchSensitivity", &RigInput::touchSensitivity_)
        .Operation("SetTouchSensitivity", &RigInput::SetTouchSensitivity);
}

void RigInput::SetTouchSensitivity(float sensitivity) {
    if (!std::isfinite(sensitivity)) {
        engine::Log().warn("{}: touch sensitivity is not a number; it stays {}", GetGameObject().Path(),
                           touchSensitivity_);
        return;
    }
    // A request of 50 becomes 20, and one of -1 becomes 0.05. Infinities never get this far, as
    // they were turned away above with not-a-number.
    const float sane = std::clamp(sensitivity, MIN_TOUCH_SENSITIVITY, MAX_TOUCH_SENSITIVITY);
    if (sane != sensitivity) {
        engine::Log().warn("{}: touch sensitivity {} is out of range; using {}", GetGameObject().Path(),
                           sensitivity, sane);
    }
    touchSensitivity_ = sane;
}

void RigInput::OnCreate() {
    // Scene data sets the field directly; it gets the same checks as the setter.
    SetTouchSensitivity(touchSensitivity_);
}

void RigInput::DefineKeys(engine::KeyMap& keys) {
    keys.Define("MoveForward", "Walk forward", KeyCode::W);
    keys.Define("MoveBack", "Walk back", KeyCode::S);
    keys.Define("MoveLeft", "Walk left", KeyCode::A);
    keys.Define("MoveRight", "Walk right", KeyCode::D);
    keys.Define("Run", "Run (held)", KeyCode::LeftShift);
}

void RigInput::OnActivate() {
    DefineKeys(GetWorld().System<engine::KeyMap>());
    motor_ = GetGameObject().GetComponent<CharacterMotor>();
    if (!motor_) {
        engine::Log().warn("{}: a rig's input component needs a CharacterMotor on its object; it cannot walk",
                           GetGameObject().Path());
    }
    if (!controls) {
        controls = GetWorld().FindComponent<WalkingControls>(true);
    }
}

void RigInput::OnDeactivate() {
    // A disabled component sends no new velocity, so the motor is told to stop here.
    if (CharacterMotor* motor = motor_.Get()) {
        motor->Stop();
    }
}

CharacterMotor* RigInput::Motor() const {
    return motor_.Get();
}

Vec2 RigInput::ReadMove() const {
    const Input& input = GetWorld().System<Input>();
    const engine::KeyMap& keys = GetWorld().System<engine::KeyMap>();
    Vec2 move(keys.Axis(input, "MoveRight", "MoveLeft"), keys.Axis(input, "MoveForward", "MoveBack"));
    if (const WalkingControls* set = controls.Get()) {
        move += set->Move();
    }
    // Keys and stick are summed, then cut to length 1 so that diagonals are no faster: (1, 1) has
    // length 1.41 and becomes (0.71, 0.71). A shorter move such as (0, 0.5) is left alone, which
    // keeps slow walking on a half-pushed stick.
    const float length = glm::length(move);
    return length > 1.0f ? move / length : move;
}

float RigInput::ReadSpeed() const {
    const Input& input = GetWorld().System<Input>();
    // The right Shift key is read directly, so it makes the rig run whatever key the Run action is
    // bound to.
    const bool running =
        GetWorld().System<engine::KeyMap>().Held(input, "Run") || input.GetKey(KeyCode::RightShift);
    return running ? Sane(runSpeed, 0.0f) : Sane(walkSpeed, 0.0f);
}

engine::Vec3 RigInput::ReadWalkVelocity(const engine::Vec3& facing) const {
    engine::Vec3 forward(facing.x, 0.0f, facing.z);
    // A facing straight up or down leaves nothing on the ground, and normalizing a zero vector
    // would give not-a-number; the world's forward stands in.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : engine::VEC_FORWARD;
    // A quarter turn to the right about the vertical.
    const engine::Vec3 right(forward.z, 0.0f, -forward.x);
    const Vec2 move = ReadMove();
    // Facing (0, 0, 1) makes right (1, 0, 0), so a move of (0.71, 0.71) at speed 2 gives about
    // (1.42, 0, 1.42), again of length 2.
    return (right * move.x + forward * move.y) * ReadSpeed();
}

Vec2 RigInput::ReadLook() const {
    const Input& input = GetWorld().System<Input>();
    Vec2 pixels(0.0f);
    if (const WalkingControls* set = controls.Get()) {
        pixels += set->Look();
    }
    if (input.GetPointerButton(engine::PointerButton::Right)) {
        pixels += input.MouseDelta();
    }
    // With the defaults, 10 pixels give 10 * 0.1 * 1.5 = 1.5 degrees. The sensitivity scales mouse
    // movement too. No frame time comes in, because the pixels are already the amount moved this
    // frame.
    return pixels * (Sane(degreesPerPixel, 0.0f) * touchSensitivity_);
}
