#pragma once

#include <cmath>

namespace engine {
class Animator;
class Component;
} // namespace engine

// What the IK components share: their weights glide towards where they should be, never jump.
namespace ik_fade {

// Moves value towards target by at most step (and lands on it when closer than that).
inline float MoveToward(float value, float target, float step) {
    if (std::abs(target - value) <= step) {
        return target;
    }
    return value < target ? value + step : value - step;
}

// One pass's fade step: changeRate x the frame's time step x multiplier (0.4 weight a second by default).
float Step(const engine::Component& component, float changeRate, float multiplierValue);

// The animator of the component's own object, for components whose designer left it unset.
engine::Animator* OwnAnimator(engine::Component& component);

} // namespace ik_fade
