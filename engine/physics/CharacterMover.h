#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsQuery.h"

#include <glm/glm.hpp>

namespace engine {

// Moves a character rig by sweeping its collider (the first enabled solid one on this object): it stops at
// walls and slides along them. Its colliders move as kinematic bodies, so trigger volumes notice the
// character, and their trigger moments reach this object as well.
class CharacterMover : public Component {
public:
    // Highest ledge (a stair, a kerb) the character walks up without being stopped. A round bottom also rolls
    // over edges lower than half its radius, step or not.
    float stepOffset = 0.3f;

    MoveResult Move(const glm::vec3& displacement);
    bool IsGrounded() const { return grounded_; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    bool grounded_ = false;
};

} // namespace engine
