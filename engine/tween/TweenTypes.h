#pragma once

namespace engine {

// Registers the tween enums (easing curves, loop types) with the reflection registry, so that components can
// offer them as designer fields.
void RegisterTweenTypes();

} // namespace engine
