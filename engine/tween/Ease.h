#pragma once

namespace engine {

// Easing curves for tweens (Penner's equations, through tweeny). Back and elastic curves overshoot: they
// leave [0, 1] on the way and end exactly at 1.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The eased fraction for a linear fraction t; t is clamped to [0, 1], so every curve starts at 0 and ends
// at 1.
float EaseValue(Ease ease, float t);

} // namespace engine
