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

// Segments around the round shapes and rings from pole to pole of the sphere and the capsule.
inline constexpr int ROUND_SEGMENTS = 32;
inline constexpr int SPHERE_RINGS = 16;

ShapeMesh BuildShapeMesh(MeshShape shape);

} // namespace engine
