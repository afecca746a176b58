#pragma once

namespace engine {

// Registers the audio components with the reflection registry, so that scenes can carry sources.
void RegisterAudioTypes();

} // namespace engine
