/*
 * Lists the mesh with the Renderer while it is active.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 MeshRenderer::ModelMatrix() const {
    // The rightmost step acts first: size scales the unit shape, then center moves it, itself
    // unscaled by size.
    return glm::scale(glm::translate(GetTransform().LocalToWorld(), center), size);
}

void MeshRenderer::OnActivate() {
    GetWorld().System<Renderer>().Meshes().Add(*this);
}

void MeshRenderer::OnDeactivate() {
    GetWorld().System<Renderer>().Meshes().Remove(*this);
}

} // namespace engine
