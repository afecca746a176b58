/*
 * Forwards activation and deactivation to the PhysicsSystem of the component's world, passing
 * itself by reference; no simulation happens here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::OnActivate() {
    GetWorld().System<PhysicsSystem>().Activate(*this);
}

void Rigidbody::OnDeactivate() {
    GetWorld().System<PhysicsSystem>().Deactivate(*this);
}

} // namespace engine
