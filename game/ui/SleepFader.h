#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

// The sleep overlay: darkens the screen step by step towards endingColor with a slow pulse on top, and
// offers the skip button once a rewarded ad could pay for skipping.
//
// With T = timeToReachEndingColor, timer and increamenter grow by 1/T per second while timer < T, so the
// skip button can appear after T seconds, the alpha rises by about 1/T every T seconds and the fade phase
// ends after T * T seconds. Both keep their values across activations: a second showing in the same scene
// only pulses about the starting alpha.
class SleepFader : public engine::Component {
public:
    // Half the pulse's swing in alpha.
    static constexpr float PULSE_AMPLITUDE = 0.15f;

    static void Reflect();

    engine::Ref<engine::GameObject> skipBtn;
    float speed = 1.0f;
    float timeToReachEndingColor = 1.0f;
    engine::Ref<engine::Image> fader;
    engine::Color startingColor = engine::Color::Clear();
    engine::Color endingColor = engine::Color::Black();

    // Run-time.
    float timer = 0.0f;
    float increamenter = 0.0f;
    engine::Color blinkColor = engine::Color::Clear();
    engine::Color tempColor = engine::Color::Clear();
    float temp1 = 0.0f;
    float temp2 = 0.0f;
    bool isSkiped = false;
    bool isAdAvailable = false;

    // Stops updating and hides the overlay.
    void SkipSleep();

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    void Fade(float step);
    void Pulse();
};
