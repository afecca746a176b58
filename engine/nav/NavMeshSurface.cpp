/*
 * Gives a scene object's box in world space and tells the navigation system when a surface comes
 * or goes.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

NavBox NavMeshSurface::WorldBox() const {
    const Transform& transform = GetTransform();
    // The absolute scale keeps half extents positive under mirroring: size 2 at scale -3 gives 3.
    return {transform.TransformPoint(center), 0.5f * size * glm::abs(transform.LossyScale()),
            transform.Rotation()};
}

void NavMeshSurface::OnActivate() {
    GetWorld().System<NavigationSystem>().SurfacesChanged();
}

void NavMeshSurface::OnDeactivate() {
    GetWorld().System<NavigationSystem>().SurfacesChanged();
}

} // namespace engine
