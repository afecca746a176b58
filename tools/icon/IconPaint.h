// What the icon tools share: straight-alpha colours painted over each other, and pixels supersampled from a
// function of the drawing's coordinates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace icon_paint {

struct Rgba {
    float r, g, b, a;
};

inline Rgba Over(Rgba below, Rgba above) {
    const float a = above.a + below.a * (1 - above.a);
    if (a <= 0) {
        return {0, 0, 0, 0};
    }
    auto mix = [&](float lo, float hi) { return (hi * above.a + lo * below.a * (1 - above.a)) / a; };
    return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), a};
}

// One RGBA pixel covering [x, x + side) by [y, y + side) of the drawing, from 4x4 samples of `sample`, so
// edges come out smooth.
template <class Sample> void Pixel(const Sample& sample, float x, float y, float side, uint8_t* out) {
    constexpr int SUB = 4;
    float r = 0, g = 0, b = 0, a = 0;
    for (int sy = 0; sy < SUB; ++sy) {
        for (int sx = 0; sx < SUB; ++sx) {
            const Rgba s = sample(x + (sx + 0.5f) / SUB * side, y + (sy + 0.5f) / SUB * side);
            r += s.r * s.a;
            g += s.g * s.a;
            b += s.b * s.a;
            a += s.a;
        }
    }
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    out[0] = byte(a > 0 ? r / a : 0);
    out[1] = byte(a > 0 ? g / a : 0);
    out[2] = byte(a > 0 ? b / a : 0);
    out[3] = byte(a / (SUB * SUB));
}

} // namespace icon_paint
