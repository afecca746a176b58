#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshShape.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
};

// Indexed triangles. Each triangle winds so that cross(b - a, c - a) points along its outward normal; in our
// left-handed frame such a triangle seen from outside runs clockwise on the screen.
struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// Segments around the round shapes at their finest, and rings from pole to pole of the sphere and the
// capsule (half as many as segments at every detail).
inline constexpr int ROUND_SEGMENTS = 32;
inline constexpr int SPHERE_RINGS = ROUND_SEGMENTS / 2;
inline constexpr int MIN_ROUND_SEGMENTS = 4;

// Round shapes cut into `segments` around (an even number, at least MIN_ROUND_SEGMENTS); boxes and planes
// are the same at any number.
ShapeMesh BuildShapeMesh(MeshShape shape, int segments = ROUND_SEGMENTS);

} // namespace engine
