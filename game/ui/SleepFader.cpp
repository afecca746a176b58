#include "game/ui/SleepFader.h"

#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/ui/AdRequests.h"

#include <algorithm>
#include <cmath>

namespace {

// Progress is summed from frame steps in floats: four seconds of 0.005 steps end a hair under 1, which would
// push each darkening step a frame late and lose the last one at the end of the fade phase.
constexpr float PROGRESS_EPSILON = 1e-4f;

bool Reached(float progress) {
    return progress + PROGRESS_EPSILON >= 1.0f;
}

// Rises from 0 to 1 and falls back over a period of 2.
float TriangleWave(double t) {
    const double phase = std::fmod(std::abs(t), 2.0);
    return static_cast<float>(1.0 - std::abs(phase - 1.0));
}

} // namespace

void SleepFader::Reflect() {
    engine::Reflection::Instance()
        .Register<SleepFader>("SleepFader")
        .Field("skipBtn", &SleepFader::skipBtn)
        .Field("speed", &SleepFader::speed)
        .Field("timeToReachEndingColor", &SleepFader::timeToReachEndingColor)
        .Field("fader", &SleepFader::fader)
        .Field("startingColor", &SleepFader::startingColor)
        .Field("endingColor", &SleepFader::endingColor)
        .Field("timer", &SleepFader::timer, engine::FIELD_RUNTIME)
        .Field("increamenter", &SleepFader::increamenter, engine::FIELD_RUNTIME)
        .Field("blinkColor", &SleepFader::blinkColor, engine::FIELD_RUNTIME)
        .Field("tempColor", &SleepFader::tempColor, engine::FIELD_RUNTIME)
        .Field("temp1", &SleepFader::temp1, engine::FIELD_RUNTIME)
        .Field("temp2", &SleepFader::temp2, engine::FIELD_RUNTIME)
        .Field("isSkiped", &SleepFader::isSkiped, engine::FIELD_RUNTIME)
        .Field("isAdAvailable", &SleepFader::isAdAvailable, engine::FIELD_RUNTIME)
        .Operation("SkipSleep", &SleepFader::SkipSleep);
}

void SleepFader::SkipSleep() {
    isSkiped = true;
    GetGameObject().SetActive(false);
}

void SleepFader::OnActivate() {
    isSkiped = false;
    blinkColor = startingColor;
}

void SleepFader::OnFrame() {
    if (isSkiped) {
        return;
    }
    const float fadeTime = timeToReachEndingColor;
    // A time constant of 0 or less is never above timer, so it is never divided by.
    if (timer < fadeTime) {
        Fade(static_cast<float>(GetWorld().GetTime().deltaTime) / fadeTime);
    }
    Pulse();
}

void SleepFader::Fade(float step) {
    timer += step;
    increamenter += step;
    if (const std::optional<bool> ready = AdRequests::AnyRewardedReady()) {
        isAdAvailable = *ready;
    }
    // With a time constant of 1 or less the fade ends as the timer reaches 1, so the button is never
    // offered. Once shown, it stays.
    if (timeToReachEndingColor > 1.0f && Reached(timer) && skipBtn && !skipBtn->ActiveSelf()) {
        skipBtn->SetActive(isAdAvailable);
    }
    if (Reached(increamenter) && blinkColor.a < endingColor.a) {
        blinkColor.a += increamenter / timeToReachEndingColor;
        increamenter = 0.0f;
    }
}

void SleepFader::Pulse() {
    tempColor = blinkColor;
    temp1 = blinkColor.a - PULSE_AMPLITUDE;
    temp2 = std::min(blinkColor.a + PULSE_AMPLITUDE, endingColor.a);
    const float p = TriangleWave(GetWorld().GetTime().time * speed);
    // The pulse dips below a clear start; an image cannot be less than clear.
    tempColor.a = std::clamp(temp1 + (temp2 - temp1) * p, 0.0f, 1.0f);
    if (engine::Image* image = fader.Get()) {
        image->color = tempColor;
    }
}
