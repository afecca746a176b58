/*
 * Builds the vertices and triangles of the basic shapes, centred on the origin. Flat faces come
 * from quads, and round walls from rows of vertices that are then joined, top row first. Vertices
 * are shared only where the normal is the same on both sides, so edges stay sharp and round walls
 * shade smoothly. The order of vertices and of quad axes decides which way a triangle faces, so
 * neither can be swapped alone.
 */
#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float HALF = 0.5f;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// Read it before adding vertices: it is the index the next one will get.
uint32_t NextIndex(const ShapeMesh& mesh) {
    return static_cast<uint32_t>(mesh.vertices.size());
}

void AddTriangle(ShapeMesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat square around centre; its normal is cross(halfU, halfV).
void AddQuad(ShapeMesh& mesh, const Vec3& centre, const Vec3& halfU, const Vec3& halfV) {
    const Vec3 normal = glm::normalize(glm::cross(halfU, halfV));
    const uint32_t first = NextIndex(mesh);
    // The corners go round the square in order, so both triangles share the diagonal from the
    // first to the third and wind alike.
    for (const Vec3& corner : {-halfU - halfV, halfU - halfV, halfU + halfV, -halfU + halfV}) {
        mesh.vertices.push_back({centre + corner, normal});
    }
    AddTriangle(mesh, first, first + 1, first + 2);
    AddTriangle(mesh, first, first + 2, first + 3);
}

// A unit vector that starts at +Z and reaches +X after a quarter turn; the winding of walls and
// caps relies on this direction.
Vec3 AroundY(float phi) {
    return {std::sin(phi), 0.0f, std::cos(phi)};
}

// Rows of segments + 1 vertices (the seam is doubled), joined row to row. A row at a pole collapses to a
// point, so the triangle that would have no area there is left out.
void JoinRows(ShapeMesh& mesh, uint32_t first, int rows, uint32_t segments, bool topIsPole,
              bool bottomIsPole) {
    const uint32_t stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (uint32_t j = 0; j < segments; ++j) {
            // a and b lie on the upper row, d and c below them. With 32 segments the stride is 33,
            // so the quad at r = 1, j = 0 has a = 33, b = 34, c = 67 and d = 66.
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + j;
            const uint32_t b = a + 1;
            const uint32_t c = b + stride;
            const uint32_t d = a + stride;
            // At the bottom pole c and d are the same point, so this triangle goes; at the top
            // pole a and b are, so the other one does.
            if (!(bottomIsPole && r + 2 == rows)) {
                AddTriangle(mesh, a, d, c);
            }
            if (!(topIsPole && r == 0)) {
                AddTriangle(mesh, a, c, b);
            }
        }
    }
}

// A sphere of radius 0.5 from pole to pole; a capsule is the same sphere split at its equator, the upper
// half lifted and the lower half lowered by half the straight part. Half as many rings as segments.
ShapeMesh RoundShape(float straightHalf, int segments) {
    ShapeMesh mesh;
    const int rings = segments / 2;
    int rows = 0;
    auto addRow = [&](int ring, float lift) {
        const float theta = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float phi = TWO_PI * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 normal = AroundY(phi) * std::sin(theta) + VEC_UP * std::cos(theta);
            // The lift moves only the position; the normal remains that of the unlifted sphere.
            mesh.vertices.push_back({normal * HALF + VEC_UP * lift, normal});
        }
        ++rows;
    };
    for (int ring = 0; ring <= rings / 2; ++ring) {
        addRow(ring, straightHalf);
    }
    // A capsule repeats the ring it was split at, and joining the two copies makes its straight
    // wall. With 32 segments there are 16 rings: the sphere gets rows 0 to 8 and 9 to 16, 17 in
    // all, and the capsule 18.
    for (int ring = straightHalf > 0.0f ? rings / 2 : rings / 2 + 1; ring <= rings; ++ring) {
        addRow(ring, -straightHalf);
    }
    JoinRows(mesh, 0, rows, static_cast<uint32_t>(segments), true, true);
    return mesh;
}

ShapeMesh Box() {
    ShapeMesh mesh;
    const Vec3 x{HALF, 0.0f, 0.0f};
    const Vec3 y{0.0f, HALF, 0.0f};
    const Vec3 z{0.0f, 0.0f, HALF};
    // Opposite faces take their two axes in swapped order, since cross(y, z) is +x and cross(z, y)
    // is -x; that keeps each normal pointing outwards.
    AddQuad(mesh, x, y, z);
    AddQuad(mesh, -x, z, y);
    AddQuad(mesh, y, z, x);
    AddQuad(mesh, -y, x, z);
    AddQuad(mesh, z, x, y);
    AddQuad(mesh, -z, y, x);
    return mesh;
}

ShapeMesh Cylinder(int segments) {
    ShapeMesh mesh;
    const float step = TWO_PI / static_cast<float>(segments);
    for (float lift : {HALF, -HALF}) {
        for (int j = 0; j <= segments; ++j) {
            const Vec3 normal = AroundY(step * static_cast<float>(j));
            mesh.vertices.push_back({normal * HALF + VEC_UP * lift, normal});
        }
    }
    JoinRows(mesh, 0, 2, static_cast<uint32_t>(segments), false, false);
    for (float side : {1.0f, -1.0f}) {
        const Vec3 normal = VEC_UP * side;
        const uint32_t centre = NextIndex(mesh);
        // The caps get vertices of their own because their normals point along the axis, not
        // outwards like the wall's.
        mesh.vertices.push_back({normal * HALF, normal});
        for (int j = 0; j < segments; ++j) {
            const Vec3 rim = AroundY(step * static_cast<float>(j)) * HALF;
            mesh.vertices.push_back({rim + normal * HALF, normal});
        }
        const auto count = static_cast<uint32_t>(segments);
        for (uint32_t j = 0; j < count; ++j) {
            const uint32_t here = centre + 1 + j;
            // The rim has no doubled seam, so the last segment wraps to the first rim vertex: with
            // 32 segments, j = 31 leads to centre + 1.
            const uint32_t next = centre + 1 + (j + 1) % count;
            // Seen from below the rim runs the other way, so the lower cap swaps two corners to
            // face down.
            side > 0.0f ? AddTriangle(mesh, centre, here, next) : AddTriangle(mesh, centre, next, here);
        }
    }
    return mesh;
}

} // namespace

ShapeMesh BuildShapeMesh(MeshShape shape, int segments) {
    // An odd count goes up to the next even one, 5 to 6, and anything too small, even a negative
    // count, becomes the minimum.
    segments = std::max(MIN_ROUND_SEGMENTS, segments + segments % 2);
    switch (shape) {
    case MeshShape::Box:
        return Box();
    case MeshShape::Cylinder:
        return Cylinder(segments);
    case MeshShape::Sphere:
        return RoundShape(0.0f, segments);
    case MeshShape::Capsule:
        // Half the straight part is 0.5 and the round end adds 0.5, so a capsule is 2 high where
        // the sphere is 1.
        return RoundShape(HALF, segments);
    case MeshShape::Plane: {
        ShapeMesh mesh;
        // Z before X makes the normal +Y; the plane has a single face, turned up.
        AddQuad(mesh, Vec3(0.0f), {0.0f, 0.0f, HALF}, {HALF, 0.0f, 0.0f});
        return mesh;
    }
    }
    return {};
}

} // namespace engine
