#pragma once

namespace engine {

// Registers NavMeshAgent and NavMeshSurface with the reflection registry, so scenes and templates can hold
// them and action lists can call an agent's SetDestination, ResetPath and Warp.
void RegisterNavTypes();

} // namespace engine
