/*
 * Builds four looping music clips by computing their samples directly. Loop evaluates its whole
 * signal as one function of time, while Menu, Showroom and Balloons start from a silent buffer of
 * four bars and mix single notes into it with AddWrapped. Those three write pitches as semitones
 * from A4 and turn them into frequencies with Semitone. Their notes may ring past the end of the
 * buffer, and the seamless loop relies on AddWrapped carrying that tail round to the start. Layer
 * gains only set the balance, as Normalised scales the finished sum.
 */
#include "engine/audio/MusicClips.h"

#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine::music {

using namespace engine::synth;

// Eight notes of 0.5 s make a 4 s loop, under two bass notes of 2 s each. Every voice starts and
// ends at zero within its own length, so neither the note changes nor the loop point jump.
std::vector<float> Loop() {
    constexpr float NOTE = 0.5f;
    constexpr float MELODY[] = {220.0f, 261.63f, 329.63f, 440.0f, 349.23f, 261.63f, 220.0f, 174.61f};
    constexpr float BASS[] = {110.0f, 87.31f};
    constexpr int NOTES = sizeof(MELODY) / sizeof(MELODY[0]);
    // The linear fade reaches zero exactly at length, which the exponential decay alone would
    // never do. The 10 ms attack softens the start.
    auto voice = [](float freq, float t, float length) {
        const float fade = std::max(0.0f, 1.0f - t / length);
        const float attack = std::min(1.0f, t / 0.01f);
        const float tone = std::sin(TWO_PI * freq * t) + 0.3f * std::sin(TWO_PI * 2.0f * freq * t);
        return attack * fade * std::exp(-t * 2.0f) * tone;
    };
    return Normalised(Render(NOTE * NOTES,
                             [&](float t) {
                                 // The clamp keeps a time that rounds up to the very end from
                                 // indexing past the table. At t = 1.3 the melody is 0.3 s into
                                 // note 2, while the bass is still 1.3 s into note 0.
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

namespace {

// Chords as semitones from A4.
struct Chord {
    // The root feeds only the bass, an octave down. The notes feed the upper parts, and Menu's
    // pluck pattern needs them in rising order.
    float root;
    float notes[4];
};

// Rises over the first 0.25 s and falls over the last 0.4 s. Menu makes pads 0.3 s longer than the
// bar, so the old chord is still at 0.75 of its level when the next begins and the two cross over.
float Pad(float f, float t, float length) {
    const float swell = std::min({1.0f, t / 0.25f, std::max(0.0f, (length - t) / 0.4f)});
    return swell * (std::sin(TWO_PI * f * t) + 0.2f * std::sin(TWO_PI * 2.0f * f * t + 0.5f));
}

// The second and third harmonics give the string its edge; one envelope shapes all three partials
// together.
float PluckedString(float f, float t) {
    return Pluck(t, 0.003f, 4.0f) * (std::sin(TWO_PI * f * t) + 0.35f * std::sin(TWO_PI * 2.0f * f * t) +
                                     0.1f * std::sin(TWO_PI * 3.0f * f * t));
}

// A tine piano: a bell-like attack over a warm body.
float ElectricPiano(float f, float t) {
    // The sine bends its own phase, which adds overtones. The depth falls from 0.6 to about 0.03
    // after one second, so a held note mellows into a nearly pure tone.
    const float body = std::sin(TWO_PI * f * t + 0.6f * std::sin(TWO_PI * f * t) * std::exp(-t * 3.0f));
    // The partial at seven times the pitch is the strike: its own decay takes it to about a tenth
    // within 0.25 s, long before the body fades.
    return Pluck(t, 0.004f, 1.6f) * (body + 0.25f * std::exp(-t * 9.0f) * std::sin(TWO_PI * 7.0f * f * t));
}

// Knows nothing of the note's length, so a caller that cuts it short must add its own release, as
// Showroom and Balloons do.
float Bass(float f, float t) {
    return Pluck(t, 0.01f, 2.2f) * (std::sin(TWO_PI * f * t) + 0.3f * std::sin(TWO_PI * 2.0f * f * t));
}

} // namespace

std::vector<float> Menu() {
    constexpr float BAR = 2.4f;
    // C, Am, F, G.
    constexpr Chord CHORDS[] = {{-9.0f, {3.0f, 7.0f, 10.0f, 15.0f}},
                                {-12.0f, {0.0f, 3.0f, 7.0f, 12.0f}},
                                {-16.0f, {-4.0f, 0.0f, 3.0f, 8.0f}},
                                {-14.0f, {-2.0f, 2.0f, 5.0f, 10.0f}}};
    // Four bars of 2.4 s make a 9.6 s loop.
    std::vector<float> out(SampleCount(BAR * 4), 0.0f);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = CHORDS[bar];
        const float start = BAR * static_cast<float>(bar);
        for (float n : chord.notes) {
            // Pads sound an octave below the plucks, which use the same chord notes unshifted.
            const float f = Semitone(n - 12.0f);
            AddWrapped(out, start, BAR + 0.3f, [f](float t) { return 0.18f * Pad(f, t, BAR + 0.3f); });
        }
        const float bass = Semitone(chord.root - 12.0f);
        AddWrapped(out, start, BAR, [bass](float t) { return 0.5f * Bass(bass, t); });
        // Eight plucks a bar, up and down the chord.
        constexpr int ORDER[] = {0, 1, 2, 3, 2, 1, 2, 3};
        // Plucks start 0.3 s apart but last 1.2 s, so up to four overlap. The last starts at 9.3 s
        // and runs 0.9 s beyond the buffer, over the loop's opening.
        for (int step = 0; step < 8; ++step) {
            const float f = Semitone(chord.notes[ORDER[step]]);
            AddWrapped(out, start + BAR / 8.0f * static_cast<float>(step), 1.2f,
                       [f](float t) { return 0.3f * PluckedString(f, t); });
        }
    }
    return Normalised(std::move(out), 0.4f);
}

std::vector<float> Showroom() {
    constexpr float BEAT = 0.6f;
    constexpr float BAR = BEAT * 4.0f;
    // Gm7, C7, Fmaj7, Dm7: a turnaround that never quite settles.
    constexpr Chord CHORDS[] = {{-14.0f, {-2.0f, 1.0f, 5.0f, 8.0f}},
                                {-21.0f, {-9.0f, -5.0f, -2.0f, 1.0f}},
                                {-16.0f, {-4.0f, 0.0f, 3.0f, 7.0f}},
                                {-19.0f, {-7.0f, -4.0f, 0.0f, 3.0f}}};
    std::vector<float> out(SampleCount(BAR * 4), 0.0f);
    // One generator serves all brush strokes, so the order in which they are mixed decides which
    // noise each one gets.
    Noise noise(3u);
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = CHORDS[bar];
        const float start = BAR * static_cast<float>(bar);
        // Chords on the first beat and pushed before the third.
        for (float at : {0.0f, BEAT * 1.5f}) {
            // The second chord falls at 0.9 s, half a beat ahead of beat three at 1.2 s, and rings
            // 0.3 s into the next bar.
            for (float n : chord.notes) {
                const float f = Semitone(n);
                AddWrapped(out, start + at, 1.8f, [f](float t) { return 0.16f * ElectricPiano(f, t); });
            }
        }
        // A walking bass: root, fifth, octave, and a step towards the next root.
        const float next = CHORDS[(bar + 1) % 4].root;
        // The last step is a semitone above the next root. The modulo makes bar four lead back to
        // bar one: -19, -12, -7, then -13 falling to -14.
        const float walk[] = {chord.root, chord.root + 7.0f, chord.root + 12.0f, next + 1.0f};
        for (int beat = 0; beat < 4; ++beat) {
            const float f = Semitone(walk[beat] - 12.0f);
            // Bass notes follow each other without a gap, so the last 0.05 s ramps to zero to
            // avoid a click at the cut.
            AddWrapped(out, start + BEAT * static_cast<float>(beat), BEAT,
                       [f](float t) { return 0.45f * Bass(f, t) * std::min(1.0f, (BEAT - t) / 0.05f); });
        }
        // Brushes on every half beat, accented on two and four.
        for (int half = 0; half < 8; ++half) {
            // Half beats 2 and 6 are beats two and four.
            const float accent = half % 4 == 2 ? 1.0f : 0.45f;
            AddWrapped(out, start + BEAT / 2.0f * static_cast<float>(half), 0.15f,
                       [&, accent](float t) { return 0.07f * accent * std::exp(-t * 40.0f) * noise.Next(); });
        }
    }
    return Normalised(std::move(out), 0.4f);
}

std::vector<float> Balloons() {
    constexpr float STEP = 0.2f;
    constexpr int STEPS_PER_BAR = 8;
    constexpr float BAR = STEP * STEPS_PER_BAR;
    // F, C, Dm, Bb over four bars: roots as semitones from A4, and a skipping tune of eight steps a bar
    // (NaN rests).
    constexpr float ROOTS[] = {-16.0f, -21.0f, -19.0f, -23.0f};
    // Zero is a real pitch here (A4), so a rest needs a value that no note can have.
    const float rest = std::nanf("");
    const float tune[4][STEPS_PER_BAR] = {{3.0f, rest, 7.0f, 8.0f, 12.0f, rest, 10.0f, 8.0f},
                                          {7.0f, rest, 3.0f, 7.0f, 10.0f, rest, 7.0f, rest},
                                          {5.0f, rest, 8.0f, 12.0f, 15.0f, 12.0f, 8.0f, rest},
                                          {5.0f, 8.0f, 10.0f, rest, 12.0f, rest, 10.0f, 7.0f}};
    // A wooden bar: a bright knock that rings briefly.
    auto marimba = [](float f, float t) {
        return Pluck(t, 0.002f, 7.0f) *
               (std::sin(TWO_PI * f * t) + 0.25f * std::exp(-t * 30.0f) * std::sin(TWO_PI * 4.0f * f * t));
    };
    std::vector<float> out(SampleCount(BAR * 4), 0.0f);
    for (int bar = 0; bar < 4; ++bar) {
        const float start = BAR * static_cast<float>(bar);
        for (int step = 0; step < STEPS_PER_BAR; ++step) {
            const float at = start + STEP * static_cast<float>(step);
            // NaN compares unequal even to itself, so only isnan can detect a rest.
            if (!std::isnan(tune[bar][step])) {
                const float f = Semitone(tune[bar][step]);
                AddWrapped(out, at, 0.6f, [&, f](float t) { return 0.35f * marimba(f, t); });
            }
            // The bass hops root, fifth on the beats.
            if (step % 2 == 0) {
                // Steps 2 and 6 take the fifth, seven semitones up: bar one plays -28, -21, -28,
                // -21.
                const float f = Semitone(ROOTS[bar] - 12.0f + (step % 4 == 2 ? 7.0f : 0.0f));
                AddWrapped(out, at, STEP * 2.0f, [f](float t) {
                    return 0.45f * Bass(f, t) * std::min(1.0f, (STEP * 2.0f - t) / 0.04f);
                });
            }
        }
    }
    return Normalised(std::move(out), 0.4f);
}

} // namespace engine::music
