#include "engine/audio/EffectClips.h"

#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine::effects {

using namespace engine::synth;

std::vector<float> Click() {
    Noise noise;
    return Normalised(Render(0.03f,
                             [&](float t) {
                                 return std::exp(-t * 220.0f) *
                                        (0.7f * std::sin(TWO_PI * 2000.0f * t) + 0.3f * noise.Next());
                             }),
                      0.8f);
}

std::vector<float> Chime() {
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

std::vector<float> WheelTick() {
    Noise noise;
    return Normalised(Render(0.015f,
                             [&](float t) {
                                 const float square = std::sin(TWO_PI * 3500.0f * t) >= 0.0f ? 1.0f : -1.0f;
                                 return std::exp(-t * 450.0f) * (0.6f * square + 0.4f * noise.Next());
                             }),
                      0.7f);
}

// A rising major arpeggio that lands on a held chord: the sound of a prize.
std::vector<float> WheelWin() {
    constexpr float NOTES[] = {3.0f, 7.0f, 10.0f, 15.0f};
    std::vector<float> out(SampleCount(1.6f), 0.0f);
    for (int i = 0; i < 4; ++i) {
        const float f = Semitone(NOTES[i]);
        AddWrapped(out, 0.09f * static_cast<float>(i), 1.6f - 0.09f * static_cast<float>(i), [f](float t) {
            return Pluck(t, 0.004f, 2.5f) *
                   (std::sin(TWO_PI * f * t) + 0.25f * std::sin(TWO_PI * 3.0f * f * t));
        });
    }
    return Normalised(std::move(out), 0.8f);
}

// A heel on a tiled floor: a dull knock with a short bright tick.
std::vector<float> Footstep() {
    Noise noise(7u);
    return Normalised(Render(0.12f,
                             [&](float t) {
                                 const float knock = std::exp(-t * 45.0f) * std::sin(TWO_PI * 95.0f * t);
                                 const float tick = std::exp(-t * 300.0f) * noise.Next();
                                 return 0.8f * knock + 0.35f * tick;
                             }),
                      0.5f);
}

// The shop door's two-tone bell, high then low.
std::vector<float> DoorChime() {
    std::vector<float> out(SampleCount(1.8f), 0.0f);
    const float tones[] = {Semitone(7.0f), Semitone(3.0f)};
    for (int i = 0; i < 2; ++i) {
        const float f = tones[i];
        AddWrapped(out, 0.42f * static_cast<float>(i), 1.8f - 0.42f * static_cast<float>(i), [f](float t) {
            return Pluck(t, 0.002f, 3.0f) *
                   (std::sin(TWO_PI * f * t) + 0.3f * std::sin(TWO_PI * 2.76f * f * t) * std::exp(-t * 6.0f));
        });
    }
    return Normalised(std::move(out), 0.7f);
}

// A cash register: the drawer's mechanical clatter, then its bell.
std::vector<float> Till() {
    Noise noise(99u);
    std::vector<float> out(SampleCount(1.0f), 0.0f);
    for (int i = 0; i < 3; ++i) {
        AddWrapped(out, 0.035f * static_cast<float>(i), 0.05f, [&](float t) {
            return std::exp(-t * 160.0f) * (0.6f * noise.Next() + 0.4f * std::sin(TWO_PI * 1200.0f * t));
        });
    }
    AddWrapped(out, 0.14f, 0.86f, [](float t) {
        return Pluck(t, 0.001f, 4.5f) *
               (std::sin(TWO_PI * 2093.0f * t) + 0.5f * std::sin(TWO_PI * 4186.0f * t) +
                0.2f * std::sin(TWO_PI * 5424.0f * t));
    });
    return Normalised(std::move(out), 0.8f);
}

// Two alternating tones, four times: something is wrong on the floor.
std::vector<float> TheftAlarm() {
    constexpr float BEEP = 0.16f;
    return Normalised(Render(BEEP * 8.0f,
                             [](float t) {
                                 const int beep = static_cast<int>(t / BEEP);
                                 const float in = t - static_cast<float>(beep) * BEEP;
                                 const float f = beep % 2 == 0 ? 960.0f : 770.0f;
                                 const float gate = std::min({1.0f, in / 0.005f, (BEEP - in) / 0.01f});
                                 const float square = std::sin(TWO_PI * f * t) >= 0.0f ? 1.0f : -1.0f;
                                 return std::max(gate, 0.0f) *
                                        (0.6f * std::sin(TWO_PI * f * t) + 0.25f * square);
                             }),
                      0.7f);
}

// A pea whistle: a high tone warbling as the pea rattles, two short blasts.
std::vector<float> GuardWhistle() {
    Noise noise(5u);
    return Normalised(Render(0.9f,
                             [&](float t) {
                                 const bool second = t > 0.38f;
                                 const float in = second ? t - 0.38f : t;
                                 const float length = second ? 0.5f : 0.3f;
                                 if (in > length) {
                                     return 0.0f;
                                 }
                                 const float gate = std::min({1.0f, in / 0.02f, (length - in) / 0.04f});
                                 const float warble = 1.0f + 0.03f * std::sin(TWO_PI * 32.0f * t);
                                 const float phase = TWO_PI * 2800.0f * t * warble;
                                 return gate * (std::sin(phase) + 0.08f * noise.Next());
                             }),
                      0.6f);
}

// A rubber skin bursting: a sharp crack and a low puff.
std::vector<float> BalloonPop() {
    Noise noise(31u);
    return Normalised(Render(0.18f,
                             [&](float t) {
                                 const float crack = std::exp(-t * 90.0f) * noise.Next();
                                 const float puff = std::exp(-t * 30.0f) * std::sin(TWO_PI * 70.0f * t);
                                 return crack + 0.5f * puff;
                             }),
                      0.8f);
}

namespace {

// How strongly a vocal tract resonance at `centre` (of half-width `width`) passes frequency f.
float Resonance(float f, float centre, float width) {
    const float x = (f - centre) / width;
    return 1.0f / (1.0f + x * x);
}

} // namespace

// A small child's cry: a long "waah", a catch of breath, a shorter one. A voice of many harmonics whose pitch
// swells and sinks with a tremble, shaped by the resonances of an open "a" that a "w" glides into.
std::vector<float> Cry() {
    struct Sob {
        float start;
        float length;
        float pitch;
    };
    constexpr Sob SOBS[] = {{0.0f, 0.72f, 470.0f}, {0.86f, 0.4f, 430.0f}};
    constexpr float TOP_HARMONIC = 6000.0f;
    Noise noise(13u);
    float phase = 0.0f;
    return Normalised(
        Render(1.3f,
               [&](float t) {
                   for (const Sob& sob : SOBS) {
                       const float in = t - sob.start;
                       if (in < 0.0f || in > sob.length) {
                           continue;
                       }
                       const float x = in / sob.length;
                       const float f0 = sob.pitch * (1.0f + 0.18f * std::sin(0.5f * TWO_PI * x) - 0.12f * x) *
                                        (1.0f + 0.025f * std::sin(TWO_PI * 7.0f * in));
                       // Whole turns dropped: every harmonic is a whole multiple of the phase.
                       phase = std::fmod(phase + TWO_PI * f0 / RATE, TWO_PI);
                       const float glide = std::min(1.0f, in / 0.12f);
                       const float f1 = 600.0f + 500.0f * glide;
                       const float f2 = 1000.0f + 800.0f * glide;
                       float voice = 0.0f;
                       for (int k = 1; static_cast<float>(k) * f0 < TOP_HARMONIC; ++k) {
                           const float f = static_cast<float>(k) * f0;
                           const float shape = Resonance(f, f1, 200.0f) + 0.6f * Resonance(f, f2, 250.0f) +
                                               0.25f * Resonance(f, 3300.0f, 400.0f);
                           voice += shape / std::sqrt(static_cast<float>(k)) *
                                    std::sin(static_cast<float>(k) * phase);
                       }
                       const float gate = std::min({1.0f, in / 0.05f, (sob.length - in) / 0.12f});
                       return gate * (voice + 0.04f * noise.Next());
                   }
                   return 0.0f;
               }),
        0.7f);
}

std::vector<float> BowDraw() {
    Noise noise(41u);
    // A rising creak: rough clicks that come faster as the string tightens.
    return Normalised(Render(0.5f,
                             [&](float t) {
                                 const float rate = 30.0f + 90.0f * t;
                                 const float click = std::exp(-std::fmod(t * rate, 1.0f) * 12.0f);
                                 const float body = std::sin(TWO_PI * (180.0f + 120.0f * t) * t);
                                 return std::min(1.0f, t / 0.05f) * click *
                                        (0.6f * body + 0.4f * noise.Next());
                             }),
                      0.35f);
}

std::vector<float> ArrowLoose() {
    Noise noise(43u);
    // The string's twang under a short rush of air.
    return Normalised(Render(0.35f,
                             [&](float t) {
                                 const float twang = std::exp(-t * 14.0f) * std::sin(TWO_PI * 110.0f * t) *
                                                     (1.0f + 0.4f * std::sin(TWO_PI * 220.0f * t));
                                 const float whoosh =
                                     std::exp(-t * 9.0f) * std::min(1.0f, t / 0.03f) * noise.Next();
                                 return twang + 0.35f * whoosh;
                             }),
                      0.7f);
}

std::vector<float> ArrowThud() {
    Noise noise(47u);
    return Normalised(Render(0.2f,
                             [&](float t) {
                                 const float knock = std::exp(-t * 40.0f) * std::sin(TWO_PI * 95.0f * t);
                                 return knock + 0.3f * std::exp(-t * 120.0f) * noise.Next();
                             }),
                      0.7f);
}

std::vector<float> EngineHum() {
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

namespace {

// Firing pulses of an engine idling at `firingsPerSecond` (a whole number, so one second loops), each a
// decaying burst of the given harmonics; `offsets` places the firings of one cycle unevenly, as a V-twin
// fires.
std::vector<float> Engine(int cyclesPerSecond, std::vector<float> offsets, float body, float decay,
                          std::vector<float> harmonics, float rasp, uint32_t seed) {
    Noise noise(seed);
    std::vector<float> out(SampleCount(1.0f), 0.0f);
    const float cycle = 1.0f / static_cast<float>(cyclesPerSecond);
    for (int c = 0; c < cyclesPerSecond; ++c) {
        for (float offset : offsets) {
            AddWrapped(out, static_cast<float>(c) * cycle + offset * cycle, cycle * 1.5f, [&](float t) {
                float s = 0.0f;
                for (size_t k = 0; k < harmonics.size(); ++k) {
                    s += harmonics[k] * std::sin(TWO_PI * body * static_cast<float>(k + 1) * t);
                }
                return std::exp(-t * decay) * (s + rasp * noise.Next());
            });
        }
    }
    return Normalised(std::move(out), 0.45f);
}

} // namespace

// A small single: a light, even putter.
std::vector<float> EngineCommuter() {
    return Engine(25, {0.0f}, 110.0f, 60.0f, {1.0f, 0.5f, 0.25f}, 0.25f, 11u);
}

// A big V-twin: deep, uneven beats.
std::vector<float> EngineTourer() {
    return Engine(12, {0.0f, 0.37f}, 62.0f, 28.0f, {1.0f, 0.7f, 0.35f, 0.15f}, 0.15f, 12u);
}

// A four-cylinder sports engine: quick, even firings with a bright edge.
std::vector<float> EngineSport() {
    return Engine(45, {0.0f, 0.5f}, 180.0f, 110.0f, {0.8f, 0.6f, 0.5f, 0.35f, 0.25f}, 0.2f, 13u);
}

} // namespace engine::effects
