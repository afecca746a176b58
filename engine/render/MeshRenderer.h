#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"

namespace engine {

// Draws one primitive shape with a material where its object is. The shape is scaled by size and moved by
// center in the object's local space, on top of the object's own transform, so a single object can stand
// for a thin wall or a long plank without scaling its children.
class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Material material;
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool castShadows = true;

    // The shape's placement in the world: the object's transform, then center and size.
    Mat4 ModelMatrix() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
