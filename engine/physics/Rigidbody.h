#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// Makes its object's colliders (and those of its children) move. A dynamic body is moved by its velocity and
// gravity and stopped by what it runs into; it does not turn. A kinematic one goes where its object is put.
// The first solid collider on its own object is the shape that is swept; the others follow the object, and
// without one the body moves through everything.
class Rigidbody : public Component {
public:
    glm::vec3 velocity{0.0f};
    bool isKinematic = false;
    bool useGravity = true;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
