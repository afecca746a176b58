#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
} // namespace engine

// The menu character that answers a tap: it cries (the animation trigger "Cry") and plays the tap sound
// for two seconds before going back to its usual sound. Taps inside those two seconds cry again without
// restarting the sound. The tap comes from the touch area laid over the character on screen.
class MenuPlayer : public engine::Component {
public:
    static void Reflect();

    static constexpr double CLICK_SOUND_SECONDS = 2.0;

    engine::Ref<engine::Animator> animcontroller;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipRef normalSound;
    engine::AudioClipRef clickSound;
    bool isSound = true;

    void Tap();

protected:
    void OnFirstFrame() override;

private:
    engine::Sequence BackToNormalSound();
};
