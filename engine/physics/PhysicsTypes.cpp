/*
 * Ties field names to member pointers in the shared Reflection registry, one chain of calls per
 * type, so that the physics components' settings can be reached by name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    auto& r = Reflection::Instance();
    // The fields the three shapes share are listed once here; each shape names Collider as its
    // base and adds just its own dimensions.
    r.Register<Collider>("Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger);
    r.Register<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
    r.Register<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius);
    r.Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
    // Rigidbody and CharacterMover name no base, so the fields listed for them are their own.
    r.Register<Rigidbody>("Rigidbody")
        .Field("velocity", &Rigidbody::velocity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity);
    r.Register<CharacterMover>("CharacterMover").Field("stepOffset", &CharacterMover::stepOffset);
}

} // namespace engine
