#pragma once

#include "engine/core/Color.h"

namespace engine {

// How a surface looks: its colour, whose alpha is its opacity. A material with alpha below 1 is drawn
// blended after every opaque one; alpha 0 is not drawn at all.
struct Material {
    Color color = Color::White();
    // 0 lit only by the lights, 1 shows its own colour whatever falls on it (a lamp, a screen).
    float emission = 0.0f;
    // How much the sun's highlight and the sky shine on it: 0 matt, 1 polished chrome.
    float gloss = 0.15f;

    bool IsTransparent() const { return color.a < 1.0f; }
    bool IsVisible() const { return color.a > 0.0f; }
    friend bool operator==(const Material&, const Material&) = default;
};

} // namespace engine
