#pragma once

namespace engine {

// Registers the input enums (keys, keyboard kinds) with the reflection registry, so that components can offer
// them as designer fields.
void RegisterInputTypes();

} // namespace engine
