/*
 * Calls Reflect on the audio components; a new component's call goes here.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SceneMusic.h"

namespace engine {

void RegisterAudioTypes() {
    AudioSource::Reflect();
    SceneMusic::Reflect();
}

} // namespace engine
