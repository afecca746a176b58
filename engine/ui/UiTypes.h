#pragma once

namespace engine {

// Registers every widget component and the widget enums with the reflection registry, so that scenes and
// templates can build interfaces.
void RegisterUiTypes();

} // namespace engine
