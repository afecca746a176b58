#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
    AudioSource::Reflect();
}

} // namespace engine
