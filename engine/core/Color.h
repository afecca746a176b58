/*
 * A plain colour value that starts as opaque white, with constexpr presets; nothing here clamps a
 * channel to its range.
 */
#pragma once

namespace engine {

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Compares channels exactly, so colours that differ only by rounding are unequal.
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
