/*
 * Keeps a room light in its world's renderer list from activation until deactivation.
 */
#include "engine/render/RoomLight.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void RoomLight::OnActivate() {
    GetWorld().System<Renderer>().Rooms().Add(*this);
}

void RoomLight::OnDeactivate() {
    GetWorld().System<Renderer>().Rooms().Remove(*this);
}

} // namespace engine
