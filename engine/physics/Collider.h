#pragma once

#include "engine/core/Component.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"

#include <glm/glm.hpp>

namespace engine {

class PhysicsSystem;
class Rigidbody;

// A shape in the physics world that follows its object's world placement (scale included). Without a rigid
// body up the parent chain it is static; it belongs to the nearest Rigidbody or CharacterMover up the chain,
// which moves it and also hears its trigger moments. Disabling it ends its contacts without a left moment.
class Collider : public Component {
public:
    // Offset from the object's origin, in its local space.
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    // The nearest Rigidbody on this object or a parent, or null.
    Rigidbody* AttachedRigidbody() const;
    // The first active, enabled, non-trigger collider on the object: the shape its rigid body or mover
    // sweeps.
    static Collider* FirstSolid(const GameObject& object);
    // Invalid until the collider is first active.
    BodyId Body() const { return body_; }

    // The shape in world size for the object's absolute world scale.
    virtual Shape WorldShape(const glm::vec3& scale) const = 0;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    friend class PhysicsSystem;

    BodyId body_;
    // Where the physics system keeps this collider's record.
    size_t slot_ = 0;
};

} // namespace engine
