/*
 * Passes each move to the PhysicsSystem, which does the sweep and places the object, and keeps
 * whether the last one ended on ground.
 */
#include "engine/physics/CharacterMover.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

MoveResult CharacterMover::Move(const glm::vec3& displacement) {
    const MoveResult result = GetWorld().System<PhysicsSystem>().Move(*this, displacement);
    grounded_ = result.grounded;
    return result;
}

void CharacterMover::OnActivate() {
    // Switching a mover on or off can change which component carries the colliders at and below
    // it, so cached carriers have to be looked up again.
    GetWorld().System<PhysicsSystem>().CarriersChanged();
}

void CharacterMover::OnDeactivate() {
    GetWorld().System<PhysicsSystem>().CarriersChanged();
}

} // namespace engine
