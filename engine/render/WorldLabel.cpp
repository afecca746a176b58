/*
 * Adds a label to the renderer's Labels on activation and removes it on deactivation.
 */
#include "engine/render/WorldLabel.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

// The offset is added as it stands, so turning or scaling the object leaves it unchanged.
Vec3 WorldLabel::AnchorPoint() const {
    return GetTransform().Position() + offset;
}

void WorldLabel::OnActivate() {
    GetWorld().System<Renderer>().Labels().Add(*this);
}

void WorldLabel::OnDeactivate() {
    GetWorld().System<Renderer>().Labels().Remove(*this);
}

} // namespace engine
