#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <functional>
#include <vector>

// Small tools for making sounds in code: every clip of the library is a few lines built from these.
namespace engine::synth {

inline constexpr float TWO_PI = 6.28318530718f;
inline constexpr float RATE = static_cast<float>(AudioClip::SAMPLE_RATE);

size_t SampleCount(float seconds);

// A fixed sequence, so every run makes the same clips.
class Noise {
public:
    explicit Noise(uint32_t seed = 22222u) : state_(seed) {}
    float Next();

private:
    uint32_t state_;
};

// Samples of signal(t) for t from 0 over the given seconds.
std::vector<float> Render(float seconds, const std::function<float(float)>& signal);

// Scales to the wanted peak, so no clip can clip on its own.
std::vector<float> Normalised(std::vector<float> samples, float peak);

// Adds a sound that starts at `start` seconds into a loop of out.size() samples; what runs past the end comes
// back in at the start, so a loop built of such notes joins without a seam.
void AddWrapped(std::vector<float>& out, float start, float seconds,
                const std::function<float(float)>& signal);

// 0 before the attack, rising to 1 over `attack` seconds, then decaying with the given rate (1/s).
float Pluck(float t, float attack, float decay);

// Frequency of a note counted in semitones from A4 (440 Hz).
float Semitone(float fromA4);

} // namespace engine::synth
