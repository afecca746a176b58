#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class CharacterMover;
} // namespace engine

// Walks a character rig: every physics step it moves the rig's CharacterMover by the wanted ground velocity
// and by gravity, so the rig slides along walls and stays on floors. The rig's input component says where to
// go; the motor keeps falling and standing while the input component is off.
class CharacterMotor : public engine::Component {
public:
    static void Reflect();

    // Fastest fall, metres per second.
    float maxFallSpeed = 30.0f;
    // Plays "Footstep" once a stride while the rig walks on the ground; none walks silently.
    engine::Ref<engine::AudioSource> footsteps;
    // Metres walked between two footsteps.
    float strideLength = 0.75f;

    // Metres per second along the ground; the vertical part is ignored. Not-a-number is refused.
    void SetVelocity(const engine::Vec3& velocity);
    void Stop() { wanted_ = engine::Vec3(0.0f); }
    const engine::Vec3& WantedVelocity() const { return wanted_; }
    // Ground speed actually made in the last physics step (less than wanted against a wall).
    float Speed() const { return speed_; }
    bool IsGrounded() const { return grounded_; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnPhysicsStep() override;

private:
    void StepSound(float walked);

    engine::Ref<engine::CharacterMover> mover_;
    engine::Vec3 wanted_{0.0f};
    float fallSpeed_ = 0.0f;
    float speed_ = 0.0f;
    float sinceStep_ = 0.0f;
    bool grounded_ = false;
    bool warnedNoMover_ = false;
};
