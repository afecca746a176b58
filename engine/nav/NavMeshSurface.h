#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavGeometry.h"

#include <glm/glm.hpp>

namespace engine {

// Marks its object's box for the walkable mesh: a floor, a ramp or stairs when walkable, else a solid
// obstacle. The box is given like a box collider's (centre and size in the object's local space) and follows
// the object's placement when the mesh is built; surfaces are taken as static, and switching one on or off
// rebuilds the mesh before the next navigation step.
class NavMeshSurface : public Component {
public:
    bool walkable = true;
    glm::vec3 center{0.0f};
    // Full edge lengths in the object's local space.
    glm::vec3 size{1.0f};

    NavBox WorldBox() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
