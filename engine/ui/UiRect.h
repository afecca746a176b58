#pragma once

#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle on the canvas or the screen: origin at the top left, y growing downwards.
struct UiRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // Edges count as inside, so a rectangle that tiles its neighbour shares the border with it.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    UiRect Intersect(const UiRect& other) const {
        const Vec2 lo = glm::max(min, other.min);
        const Vec2 hi = glm::min(Max(), other.Max());
        return {lo, glm::max(hi - lo, Vec2(0.0f))};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

} // namespace engine
