#pragma once

namespace engine {

// Registers the mesh renderer, camera, light and world label components, the Material record and the
// MeshShape names with the reflection registry.
void RegisterRenderTypes();

} // namespace engine
