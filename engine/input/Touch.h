#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame, in screen pixels (origin top left, y down).
struct Touch {
    int id = 0;
    Vec2 position{0.0f};
    // Movement since the previous frame.
    Vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
    friend bool operator==(const Touch&, const Touch&) = default;
};

} // namespace engine
