/*
 * Turns a wanted ground velocity into one CharacterMover move per physics step. SetVelocity only
 * stores the wish; OnPhysicsStep adds the fall, moves, and keeps what the mover reports as
 * grounded_ and speed_. The grounded result of one step chooses the fall speed of the next. The
 * distance really covered, not the distance wanted, drives Speed and the footsteps.
 */
#include "services/rigs/CharacterMotor.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

// Downward speed kept while standing, so the mover keeps finding the floor on the way down a slope or step.
constexpr float GROUND_STICK_SPEED = 1.0f;

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void CharacterMotor::Reflect() {
    engine::Reflection::Instance()
        .Register<CharacterMotor>("CharacterMotor")
        .Field("maxFallSpeed", &CharacterMotor::maxFallSpeed)
        .Field("footsteps", &CharacterMotor::footsteps)
        .Field("strideLength", &CharacterMotor::strideLength)
        .Field("speed", &CharacterMotor::speed_, engine::FIELD_RUNTIME)
        .Field("grounded", &CharacterMotor::grounded_, engine::FIELD_RUNTIME);
}

void CharacterMotor::SetVelocity(const Vec3& velocity) {
    // Infinite components are refused as well; either kind would otherwise go straight into the
    // mover's displacement.
    if (!IsFinite(velocity)) {
        engine::Log().warn("{}: walking velocity is not a number; the rig stops", GetGameObject().Path());
        Stop();
        return;
    }
    wanted_ = Vec3(velocity.x, 0.0f, velocity.z);
}

void CharacterMotor::OnActivate() {
    // Looked up only here, so a mover added later is found at the next activation.
    mover_ = GetGameObject().GetComponent<engine::CharacterMover>();
    fallSpeed_ = 0.0f;
}

void CharacterMotor::OnDeactivate() {
    Stop();
    // Without steps to update it the last speed would linger, and PersonAnimation would keep the
    // legs walking on the spot.
    speed_ = 0.0f;
}

void CharacterMotor::OnPhysicsStep() {
    engine::CharacterMover* mover = mover_.Get();
    if (!mover) {
        if (!warnedNoMover_) {
            engine::Log().warn("{}: a CharacterMotor needs a CharacterMover on its object; the rig stays put",
                               GetGameObject().Path());
            warnedNoMover_ = true;
        }
        return;
    }
    const float dt = static_cast<float>(GetWorld().GetTime().fixedDeltaTime);
    const float gravity = -GetWorld().System<engine::PhysicsSystem>().Bodies().Gravity().y;
    const float fallLimit = std::isfinite(maxFallSpeed) ? std::max(maxFallSpeed, GROUND_STICK_SPEED) : 30.0f;
    // Off a ledge the fall builds on the sticking speed: with gravity 9.81 and steps of 0.02 s,
    // 1.0 becomes 1.196 in the first airborne step.
    fallSpeed_ = grounded_ ? GROUND_STICK_SPEED : std::min(fallSpeed_ + gravity * dt, fallLimit);
    const engine::MoveResult result = mover->Move((wanted_ + Vec3(0.0f, -fallSpeed_, 0.0f)) * dt);
    grounded_ = result.grounded;
    if (grounded_) {
        fallSpeed_ = 0.0f;
    }
    const float walked = glm::length(Vec3(result.moved.x, 0.0f, result.moved.z));
    speed_ = walked / dt;
    // Time in the air counts as standing still, so the first walking step after a landing sounds
    // at once.
    StepSound(grounded_ ? walked : 0.0f);
}

void CharacterMotor::StepSound(float walked) {
    engine::AudioSource* sound = footsteps.Get();
    // Written as a negated comparison so that a not-a-number stride is refused along with zero and
    // negative ones.
    if (!sound || !sound->IsActiveAndEnabled() || !(strideLength > 0.0f)) {
        return;
    }
    if (walked <= 0.0f) {
        // Standing still: the next walk starts with a step of its own.
        sinceStep_ = strideLength;
        return;
    }
    sinceStep_ += walked;
    if (sinceStep_ >= strideLength) {
        // Keeps the overshoot so the rhythm stays even: with a stride of 0.75, reaching 0.79 plays
        // one step and carries 0.04 over.
        sinceStep_ = std::fmod(sinceStep_, strideLength);
        sound->PlayOneShot(engine::AudioClipLibrary::Find("Footstep"));
    }
}
