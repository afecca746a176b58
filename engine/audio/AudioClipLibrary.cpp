#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace engine {

namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float RATE = static_cast<float>(AudioClip::SAMPLE_RATE);

size_t SampleCount(float seconds) {
    return static_cast<size_t>(std::lround(seconds * RATE));
}

// A fixed sequence, so every run makes the same clips.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    uint32_t state_ = 22222u;
};

std::vector<float> Render(float seconds, const std::function<float(float)>& signal) {
    std::vector<float> out(SampleCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = signal(static_cast<float>(i) / RATE);
    }
    return out;
}

// Scales to the wanted peak, so no clip can clip on its own.
std::vector<float> Normalised(std::vector<float> samples, float peak) {
    float highest = 0.0f;
    for (float s : samples) {
        highest = std::max(highest, std::abs(s));
    }
    if (highest > 0.0f) {
        for (float& s : samples) {
            s *= peak / highest;
        }
    }
    return samples;
}

std::vector<float> MakeClick() {
    Noise noise;
    return Normalised(Render(0.03f,
                             [&](float t) {
                                 return std::exp(-t * 220.0f) *
                                        (0.7f * std::sin(TWO_PI * 2000.0f * t) + 0.3f * noise.Next());
                             }),
                      0.8f);
}

std::vector<float> MakeChime() {
    constexpr float PARTIALS[][3] = {
        {880.0f, 0.5f, 3.0f}, {1320.0f, 0.25f, 4.0f}, {1760.0f, 0.15f, 5.0f}, {2640.0f, 0.1f, 7.0f}};
    return Normalised(Render(1.5f,
                             [&](float t) {
                                 const float attack = std::min(1.0f, t / 0.005f);
                                 float s = 0.0f;
                                 for (const auto& p : PARTIALS) {
                                     s += p[1] * std::exp(-t * p[2]) * std::sin(TWO_PI * p[0] * t);
                                 }
                                 return attack * s;
                             }),
                      0.8f);
}

std::vector<float> MakeWheelTick() {
    Noise noise;
    return Normalised(Render(0.015f,
                             [&](float t) {
                                 const float square = std::sin(TWO_PI * 3500.0f * t) >= 0.0f ? 1.0f : -1.0f;
                                 return std::exp(-t * 450.0f) * (0.6f * square + 0.4f * noise.Next());
                             }),
                      0.7f);
}

// Whole cycles of every harmonic fit the clip, so the loop joins without a click.
std::vector<float> MakeEngineHum() {
    constexpr float FUNDAMENTAL = 50.0f;
    return Normalised(Render(1.0f,
                             [&](float t) {
                                 float s = 0.0f;
                                 for (int k = 1; k <= 6; ++k) {
                                     s += std::sin(TWO_PI * FUNDAMENTAL * static_cast<float>(k) * t) /
                                          static_cast<float>(k);
                                 }
                                 return s;
                             }),
                      0.5f);
}

// An arpeggio over a bass line; every note fades to silence before the next, so the loop joins cleanly.
std::vector<float> MakeMusicLoop() {
    constexpr float NOTE = 0.5f;
    constexpr float MELODY[] = {220.0f, 261.63f, 329.63f, 440.0f, 349.23f, 261.63f, 220.0f, 174.61f};
    constexpr float BASS[] = {110.0f, 87.31f};
    constexpr int NOTES = sizeof(MELODY) / sizeof(MELODY[0]);
    auto voice = [](float freq, float t, float length) {
        const float fade = std::max(0.0f, 1.0f - t / length);
        const float attack = std::min(1.0f, t / 0.01f);
        const float tone = std::sin(TWO_PI * freq * t) + 0.3f * std::sin(TWO_PI * 2.0f * freq * t);
        return attack * fade * std::exp(-t * 2.0f) * tone;
    };
    return Normalised(Render(NOTE * NOTES,
                             [&](float t) {
                                 const int note = std::min(NOTES - 1, static_cast<int>(t / NOTE));
                                 const float inNote = t - static_cast<float>(note) * NOTE;
                                 const float bassLength = NOTE * NOTES / 2.0f;
                                 const int bass = std::min(1, static_cast<int>(t / bassLength));
                                 const float inBass = t - static_cast<float>(bass) * bassLength;
                                 return voice(MELODY[note], inNote, NOTE) +
                                        0.6f * voice(BASS[bass], inBass, bassLength);
                             }),
                      0.6f);
}

const std::map<std::string, AudioClipRef, std::less<>>& Clips() {
    static const std::map<std::string, AudioClipRef, std::less<>> clips = [] {
        std::map<std::string, AudioClipRef, std::less<>> made;
        auto add = [&](const std::string& name, std::vector<float> samples) {
            made.emplace(name, std::make_shared<const AudioClip>(name, std::move(samples)));
        };
        add("Click", MakeClick());
        add("Chime", MakeChime());
        add("WheelTick", MakeWheelTick());
        add("EngineHum", MakeEngineHum());
        add("MusicLoop", MakeMusicLoop());
        return made;
    }();
    return clips;
}

} // namespace

AudioClipRef AudioClipLibrary::Find(std::string_view name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, clip] : Clips()) {
        names.push_back(name);
    }
    return names;
}

} // namespace engine
