/*
 * Turns times into sample counts and evaluates, scales and layers signals into the sample vectors
 * clips are made of. Render and AddWrapped call the signal once per sample in rising time order,
 * so a signal may carry state such as a Noise or a running phase.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

size_t SampleCount(float seconds) {
    return static_cast<size_t>(std::lround(seconds * RATE));
}

float Noise::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly and map to -1 up to just below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

std::vector<float> Render(float seconds, const std::function<float(float)>& signal) {
    std::vector<float> out(SampleCount(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = signal(static_cast<float>(i) / RATE);
    }
    return out;
}

std::vector<float> Normalised(std::vector<float> samples, float peak) {
    float highest = 0.0f;
    for (float s : samples) {
        highest = std::max(highest, std::abs(s));
    }
    // Silence stays as it is instead of dividing by zero.
    if (highest > 0.0f) {
        for (float& s : samples) {
            s *= peak / highest;
        }
    }
    return samples;
}

void AddWrapped(std::vector<float>& out, float start, float seconds,
                const std::function<float(float)>& signal) {
    if (out.empty()) {
        return;
    }
    const size_t first = SampleCount(start);
    const size_t count = SampleCount(seconds);
    for (size_t i = 0; i < count; ++i) {
        // In a loop of 44100 samples, a note begun at 44000 reaches index 0 when i is 100.
        out[(first + i) % out.size()] += signal(static_cast<float>(i) / RATE);
    }
}

float Pluck(float t, float attack, float decay) {
    if (t < 0.0f) {
        return 0.0f;
    }
    return std::min(1.0f, t / attack) * std::exp(-t * decay);
}

float Semitone(float fromA4) {
    return 440.0f * std::pow(2.0f, fromA4 / 12.0f);
}

} // namespace engine::synth
