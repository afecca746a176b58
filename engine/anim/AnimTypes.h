#pragma once

namespace engine {

// Registers the animator component, its controller records and the humanoid enums (bones, IK goals and
// hints) with the reflection registry. Safe to call more than once.
void RegisterAnimTypes();

} // namespace engine
