#pragma once

#include <cstdint>

namespace engine {

// The World's clocks. Inside a physics step deltaTime reads as the fixed step.
struct Time {
    static constexpr double DEFAULT_FIXED_STEP = 0.02;
    // Longest frame the game time follows; a longer stall is not caught up.
    static constexpr double MAXIMUM_DELTA_TIME = 1.0 / 3.0;

    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = DEFAULT_FIXED_STEP;
    double timeScale = 1.0;
    // The player's chosen speed of play, kept apart from timeScale so that pausing the game (timeScale 0)
    // and choosing a speed never overwrite each other; game time runs at timeScale x gameSpeed.
    double gameSpeed = 1.0;
    double time = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
};

} // namespace engine
