/*
 * Ties a collider's life to its physics body: the first activation creates the body, deactivation
 * merely switches it off, and destruction gives it up. The PhysicsSystem does the work and keeps
 * the handle in body_.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

Collider* Collider::FirstSolid(const GameObject& object) {
    // Component order decides: with two solid colliders on one object the earlier is swept, and
    // disabling it hands the role to the next.
    for (const auto& component : object.Components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get());
            collider && collider->IsActiveAndEnabled() && !collider->isTrigger) {
            return collider;
        }
    }
    return nullptr;
}

void Collider::OnActivate() {
    GetWorld().System<PhysicsSystem>().Activate(*this);
}

void Collider::OnDeactivate() {
    GetWorld().System<PhysicsSystem>().Deactivate(*this);
}

void Collider::OnDestroyed() {
    GetWorld().System<PhysicsSystem>().Remove(*this);
}

} // namespace engine
