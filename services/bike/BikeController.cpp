/*
 * Turns rider input into the motion, look and sound of the bike. Each physics step reads the
 * controls, lets the dynamics work out distance and turn, rotates the object, moves it through the
 * CharacterMover and feeds back any speed an obstacle took. Each late frame then poses the model
 * and sets the engine pitch from the state the steps left behind. Activation has to come first,
 * since it finds the mover and records the fork's resting rotation.
 */
#include "services/bike/BikeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/KeyMap.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "services/bike/RidingControls.h"

#include <algorithm>
#include <cmath>

using engine::KeyCode;
using engine::Vec3;

namespace {

// Downward speed kept while on the ground, so the mover keeps finding the floor.
constexpr float GROUND_STICK_SPEED = 1.0f;
// Metres per second of shortfall along the heading that count as being stopped by something.
constexpr float BLOCKED_TOLERANCE = 0.01f;
// Share of the engine sound's rise that the throttle alone gives (a blip on the spot), the rest is speed.
constexpr float THROTTLE_SHARE = 0.25f;

// Callers run this every frame, so the active state is compared first and SetActive is called only
// on a change. An empty reference is skipped.
void ShowOnly(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get(); o && o->ActiveSelf() != shown) {
        o->SetActive(shown);
    }
}

} // namespace

void BikeController::Reflect() {
    engine::Reflection::Instance()
        .Register<BikeController>("BikeController")
        .Field("canControl", &BikeController::canControl)
        .Field("dynamics", &BikeController::dynamics)
        .Field("rider", &BikeController::rider)
        .Field("chaseCamera", &BikeController::chaseCamera)
        .Field("model", &BikeController::model)
        .Field("steering", &BikeController::steering)
        .Field("controls", &BikeController::controls)
        .Field("maxFallSpeed", &BikeController::maxFallSpeed)
        .Field("engineSound", &BikeController::engineSound)
        .Field("idlePitch", &BikeController::idlePitch)
        .Field("topPitch", &BikeController::topPitch)
        .Operation("SetCanControl", &BikeController::SetCanControl);
}

// Hold comes before ShowPose, so a bike that is switched off is drawn upright with a straight
// wheel within this same call.
void BikeController::SetCanControl(bool on) {
    canControl = on;
    if (!on) {
        dynamics.Hold();
    }
    ShowRiding();
    ShowPose();
}

// Static, so the actions can be defined without a bike. The names must match the ones ReadControls
// asks for.
void BikeController::DefineKeys(engine::KeyMap& keys) {
    keys.Define("Throttle", "Ride: throttle", KeyCode::Up);
    keys.Define("Brake", "Ride: brake", KeyCode::Down);
    keys.Define("SteerLeft", "Ride: steer left", KeyCode::Left);
    keys.Define("SteerRight", "Ride: steer right", KeyCode::Right);
}

void BikeController::OnActivate() {
    DefineKeys(GetWorld().System<engine::KeyMap>());
    mover_ = GetGameObject().GetComponent<engine::CharacterMover>();
    if (!controls) {
        controls = GetWorld().FindComponent<RidingControls>(true);
    }
    // ShowPose overwrites the fork's local rotation, so the rotation found at activation is kept
    // as the base for the steering angle.
    if (const engine::GameObject* fork = steering.Get()) {
        steeringRest_ = fork->GetTransform().LocalRotation();
    }
    fallSpeed_ = 0.0f;
    // Passing the flag through its own setter applies its starting value: a parked bike is held,
    // and the rider and chase camera are shown or hidden to match.
    SetCanControl(canControl);
}

void BikeController::OnPhysicsStep() {
    if (!canControl) {
        // Parked: nothing moves it, not even a slope.
        dynamics.Hold();
        return;
    }
    engine::CharacterMover* mover = mover_.Get();
    if (!mover) {
        // This runs every physics step, so the flag limits the warning to one per component.
        if (!warnedNoMover_) {
            engine::Log().warn(
                "{}: a BikeController needs a CharacterMover on its object; the bike stays put",
                GetGameObject().Path());
            warnedNoMover_ = true;
        }
        return;
    }
    Ride(*mover, static_cast<float>(GetWorld().GetTime().fixedDeltaTime));
}

void BikeController::OnLateFrame() {
    ShowRiding();
    ShowPose();
    SoundEngine();
}

void BikeController::SoundEngine() {
    engine::AudioSource* sound = engineSound.Get();
    if (!sound || !sound->IsActiveAndEnabled()) {
        return;
    }
    if (!canControl) {
        if (sound->IsPlaying()) {
            sound->Stop();
        }
        // Ride is what refreshes the throttle, and it does not run while parked; without this the
        // old value would still colour the pitch when riding resumes.
        throttle_ = 0.0f;
        return;
    }
    if (!sound->IsPlaying()) {
        sound->SetLoop(true);
        sound->Play();
    }
    // A top speed of zero or less would break the division below, so 1 stands in for it.
    const float top = dynamics.maxSpeed > 0.0f ? dynamics.maxSpeed : 1.0f;
    const float revs = std::clamp(std::abs(Speed()) / top, 0.0f, 1.0f);
    // With the defaults, 7 m/s of 14 at full throttle gives revs 0.5 and a rise of 0.75 * 0.5 +
    // 0.25 = 0.625, so the pitch is 0.8 + 1.4 * 0.625 = 1.675. Rolling backwards raises it too, as
    // revs use the absolute speed.
    const float rise = (1.0f - THROTTLE_SHARE) * revs + THROTTLE_SHARE * std::clamp(throttle_, 0.0f, 1.0f);
    sound->SetPitch(idlePitch + (topPitch - idlePitch) * rise);
}

BikeDynamics::Controls BikeController::ReadControls() const {
    const engine::Input& input = GetWorld().System<engine::Input>();
    BikeDynamics::Controls c;
    const engine::KeyMap& keys = GetWorld().System<engine::KeyMap>();
    c.throttle = keys.Held(input, "Throttle") ? 1.0f : 0.0f;
    c.brake = keys.Held(input, "Brake") ? 1.0f : 0.0f;
    c.steer = keys.Axis(input, "SteerRight", "SteerLeft");
    if (const RidingControls* set = controls.Get()) {
        // The stronger source wins for the pedals, so key and button together still give 1.
        // Steering is summed instead, so a left key and a right button cancel out.
        c.throttle = std::max(c.throttle, set->Throttle());
        c.brake = std::max(c.brake, set->Brake());
        c.steer = std::clamp(c.steer + set->Steer(), -1.0f, 1.0f);
    }
    return c;
}

void BikeController::Ride(engine::CharacterMover& mover, float dt) {
    // Negated, so that gravity pointing down becomes a positive fall acceleration.
    const float gravity = -GetWorld().System<engine::PhysicsSystem>().Bodies().Gravity().y;
    const BikeDynamics::Controls controls = ReadControls();
    throttle_ = controls.throttle;
    const BikeDynamics::Motion motion = dynamics.Step(controls, dt, gravity);

    engine::Transform& t = GetTransform();
    // The turn is multiplied on the left, so it is about the world's vertical. It is applied
    // before the move, so the distance is covered along the new heading.
    t.SetRotation(engine::AngleAxis(motion.turn, engine::VEC_UP) * t.Rotation());
    Vec3 forward = t.Forward();
    forward.y = 0.0f;
    // The heading is flattened so that the drive never pushes up or down. A bike pointing straight
    // up or down leaves almost nothing to normalize, hence the fallback direction.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : engine::VEC_FORWARD;

    const float fallLimit = std::isfinite(maxFallSpeed) ? std::max(maxFallSpeed, GROUND_STICK_SPEED) : 30.0f;
    // grounded_ still holds the previous step's result here, so the step that runs off an edge
    // uses the stick speed of 1. With gravity 9.81 and a step of 0.02 s, the next one falls at
    // about 1.196 m/s.
    fallSpeed_ = grounded_ ? GROUND_STICK_SPEED : std::min(fallSpeed_ + gravity * dt, fallLimit);
    const engine::MoveResult result =
        mover.Move(forward * motion.distance + Vec3(0.0f, -fallSpeed_ * dt, 0.0f));
    grounded_ = result.grounded;
    if (grounded_) {
        fallSpeed_ = 0.0f;
    }
    // What a wall took off the move is taken off the speed too, so the bike does not push on at full
    // throttle.
    const float made = glm::dot(result.moved, forward) / dt;
    // For example, at 10 m/s a move cut to half its length makes 5 m/s, and the dynamics drop to
    // that. The tolerance keeps rounding in the move from wearing the speed down.
    if (std::abs(made) + BLOCKED_TOLERANCE < std::abs(dynamics.Speed())) {
        dynamics.Blocked(made);
    }
}

void BikeController::ShowRiding() {
    ShowOnly(rider, canControl);
    ShowOnly(chaseCamera, canControl);
}

void BikeController::ShowPose() {
    if (engine::GameObject* body = model.Get()) {
        // A positive turn about the forward axis tips the top to the left; leaning right is the other way.
        body->GetTransform().SetLocalRotation(engine::AngleAxis(-dynamics.Lean(), engine::VEC_FORWARD));
    }
    if (engine::GameObject* fork = steering.Get()) {
        // The steering turn stands on the right of the product, so it is about the fork's own up
        // axis; swapped, a tilted fork would turn about its parent's vertical.
        fork->GetTransform().SetLocalRotation(steeringRest_ *
                                              engine::AngleAxis(dynamics.SteerAngle(), engine::VEC_UP));
    }
}
