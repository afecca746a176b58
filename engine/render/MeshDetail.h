#pragma once

#include <array>
#include <cstddef>

namespace engine {

// The cuts a round shape (cylinder, sphere, capsule) is drawn with, finest first: a shape small on the screen
// or in the shadow map is drawn with fewer triangles, where the difference is below a pixel.
inline constexpr std::array<int, 3> DETAIL_SEGMENTS = {32, 16, 8};
// How far, in pixels (or shadow map texels), a round shape's outline may stray from the true circle.
inline constexpr float MAX_OUTLINE_ERROR = 0.25f;

// The index in DETAIL_SEGMENTS of the coarsest cut whose outline of a circle `radius` pixels round strays by
// at most MAX_OUTLINE_ERROR; the finest for anything larger.
size_t DetailLevel(float radius);

} // namespace engine
