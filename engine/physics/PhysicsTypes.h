#pragma once

namespace engine {

// Registers the collider, rigid body and character mover components with the reflection registry.
void RegisterPhysicsTypes();

} // namespace engine
