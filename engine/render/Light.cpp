/*
 * Keeps the light in the Renderer's list from activation to deactivation, where BuildFrame reads
 * it.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::OnActivate() {
    GetWorld().System<Renderer>().Lights().Add(*this);
}

void Light::OnDeactivate() {
    GetWorld().System<Renderer>().Lights().Remove(*this);
}

} // namespace engine
