#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class AudioSource;
}

// Puts the stored music or effects volume on this object's audio source whenever the volume event is
// raised. Activation alone applies nothing: whoever starts a scene raises the event once.
class MusicAndSoundVolume : public engine::Component {
public:
    static void Reflect();

    // Music when true, sound effects when false.
    bool isMusic = false;
    // Found at creation.
    engine::Ref<engine::AudioSource> source;

    ~MusicAndSoundVolume() override;

    void SetVolume();

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    uint64_t listenerId_ = 0;
};
