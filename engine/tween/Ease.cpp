#include "engine/tween/Ease.h"

#include <algorithm>
// Only the curves: tweeny.h itself misses <cstdint> in this release.
#include <tweeny/easing.h>

namespace engine {

namespace {
template <class Curve> float Run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}
} // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The curves are exact at their ends only up to float rounding (bounce, back); tweens must land on their
    // targets, so the ends are pinned.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    using E = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return Run(E::linear, t);
    case Ease::InQuad:
        return Run(E::quadraticIn, t);
    case Ease::OutQuad:
        return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
        return Run(E::quadraticInOut, t);
    case Ease::InCubic:
        return Run(E::cubicIn, t);
    case Ease::OutCubic:
        return Run(E::cubicOut, t);
    case Ease::InOutCubic:
        return Run(E::cubicInOut, t);
    case Ease::InSine:
        return Run(E::sinusoidalIn, t);
    case Ease::OutSine:
        return Run(E::sinusoidalOut, t);
    case Ease::InOutSine:
        return Run(E::sinusoidalInOut, t);
    case Ease::InBack:
        return Run(E::backIn, t);
    case Ease::OutBack:
        return Run(E::backOut, t);
    case Ease::InOutBack:
        return Run(E::backInOut, t);
    case Ease::InBounce:
        return Run(E::bounceIn, t);
    case Ease::OutBounce:
        return Run(E::bounceOut, t);
    case Ease::InOutBounce:
        return Run(E::bounceInOut, t);
    case Ease::InElastic:
        return Run(E::elasticIn, t);
    case Ease::OutElastic:
        return Run(E::elasticOut, t);
    case Ease::InOutElastic:
        return Run(E::elasticInOut, t);
    }
    return t;
}

} // namespace engine
