#pragma once

#include "engine/anim/HumanoidPose.h"

#include <string_view>

namespace engine {

// A procedural motion that an animator state plays: one cycle of a pose as a function of the phase.
struct Motion {
    std::string_view name;
    // Length of one cycle at speed 1; normalised time counts these.
    float cycleSeconds = 1.0f;
    // Forward speed the motion carries the body at, in metres per second, when root motion is applied.
    float rootSpeed = 0.0f;
    // Poses the humanoid rig; the others only change the object's scale.
    bool humanoid = true;
    // phase: 0 to 1 through the cycle.
    void (*pose)(float phase, HumanoidPose& out) = nullptr;
};

// idle, walk, run, think, peek, hurt, attack, cry, sit, ride, tuck (people) and pulse (an object drawing
// attention to itself); null for any other name.
const Motion* FindMotion(std::string_view name);

} // namespace engine
