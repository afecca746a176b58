/*
 * Checks the vertices and triangles BuildShapeMesh makes for each shape, from plain counts to
 * geometry: bounds, outward normals, winding, and edges that pair up. The tests share a table of
 * shapes and a list of segment counts, so an entry added there is tried by the loops that walk
 * them.
 */
#include "engine/render/ShapeMesh.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace engine {
namespace {

struct ShapeCase {
    const char* name;
    MeshShape shape;
    // Half extents of the box the shape fills.
    Vec3 half;
    // False for the plane: it has open edges and passes through the origin, so the outward and
    // watertight checks do not fit it.
    bool closed;
};

const ShapeCase SHAPES[] = {
    {"box", MeshShape::Box, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", MeshShape::Cylinder, {0.5f, 0.5f, 0.5f}, true},
    {"sphere", MeshShape::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", MeshShape::Capsule, {0.5f, 1.0f, 0.5f}, true},
    {"plane", MeshShape::Plane, {0.5f, 0.0f, 0.5f}, false},
};

using Key = std::tuple<long, long, long>;
// Vertices at one place with different normals, as at a box corner, must count as one point.
// Rounding to ten-thousandths does that and absorbs float noise: 0.5 becomes 5000, and -0.0 and
// 0.0 both become 0.
Key KeyOf(const Vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(ShapeMeshTest, FlatShapesHaveOneQuadPerFace) {
    const ShapeMesh box = BuildShapeMesh(MeshShape::Box);
    // Six faces of four vertices each, as a corner needs a separate normal for each of its three
    // faces. Two triangles a face give 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    const ShapeMesh plane = BuildShapeMesh(MeshShape::Plane);
    EXPECT_EQ(plane.vertices.size(), 4u);
    EXPECT_EQ(plane.indices.size(), 6u);
    for (const MeshVertex& v : plane.vertices) {
        EXPECT_EQ(v.normal, VEC_UP);
        EXPECT_FLOAT_EQ(v.position.y, 0.0f);
    }
}

// Every cut the renderer draws, and the coarsest the builder makes.
const int CUTS[] = {ROUND_SEGMENTS, 16, 8, MIN_ROUND_SEGMENTS};

TEST(ShapeMeshTest, RoundShapesHaveARowOfVerticesPerRing) {
    for (int segments : CUTS) {
        // With 8 segments a row has 9 vertices and there are 4 rings, so the sphere has 5 * 9 =
        // 45, the capsule 6 * 9 = 54 and the cylinder 4 * 9 = 36.
        const size_t row = static_cast<size_t>(segments) + 1;
        const size_t rings = static_cast<size_t>(segments) / 2;
        EXPECT_EQ(BuildShapeMesh(MeshShape::Sphere, segments).vertices.size(), (rings + 1) * row) << segments;
        // The capsule's equator is doubled: one ring ends the top half, one starts the bottom half.
        EXPECT_EQ(BuildShapeMesh(MeshShape::Capsule, segments).vertices.size(), (rings + 2) * row)
            << segments;
        EXPECT_EQ(BuildShapeMesh(MeshShape::Cylinder, segments).vertices.size(), 2 * row + 2 * row)
            << segments;
    }
    EXPECT_EQ(SPHERE_RINGS, ROUND_SEGMENTS / 2);
    // An odd or too small number of segments is taken up to the next cut that closes the shape.
    EXPECT_EQ(BuildShapeMesh(MeshShape::Sphere, 7).vertices.size(),
              BuildShapeMesh(MeshShape::Sphere, 8).vertices.size());
    EXPECT_EQ(BuildShapeMesh(MeshShape::Sphere, 0).vertices.size(),
              BuildShapeMesh(MeshShape::Sphere, MIN_ROUND_SEGMENTS).vertices.size());
}

// Fills its unit box, normals are unit length and point outwards, and every triangle faces the way its
// vertices' normals do (the winding the renderer's face culling relies on).
TEST(ShapeMeshTest, EveryShapeFacesOutwardsInsideItsBounds) {
    for (int segments : CUTS) {
        for (const auto& s : SHAPES) {
            SCOPED_TRACE(segments);
            const ShapeMesh mesh = BuildShapeMesh(s.shape, segments);
            // The loop over triangles below reads three indices at a time.
            ASSERT_EQ(mesh.indices.size() % 3, 0u) << s.name;
            // Both start far beyond any shape, so the first vertex replaces them.
            Vec3 low(1e9f);
            Vec3 high(-1e9f);
            for (const MeshVertex& v : mesh.vertices) {
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f) << s.name;
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
                if (s.closed) {
                    // Holds for these shapes because they are convex and have the origin inside
                    // them.
                    EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << s.name;
                }
            }
            for (int axis = 0; axis < 3; ++axis) {
                // Tested from both sides: a shape that stays inside its box without reaching the
                // edge fails too.
                EXPECT_NEAR(low[axis], -s.half[axis], 1e-5f) << s.name << " axis " << axis;
                EXPECT_NEAR(high[axis], s.half[axis], 1e-5f) << s.name << " axis " << axis;
            }
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                const uint32_t a = mesh.indices[t];
                const uint32_t b = mesh.indices[t + 1];
                const uint32_t c = mesh.indices[t + 2];
                // Stops the test before a bad index is used to read a vertex.
                ASSERT_LT(std::max({a, b, c}), mesh.vertices.size()) << s.name;
                // The cross product points the way the order a, b, c winds, and its length is
                // twice the triangle's area. A length near zero leaves no direction to compare, so
                // that is ruled out first.
                const Vec3 face = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                             mesh.vertices[c].position - mesh.vertices[a].position);
                ASSERT_GT(glm::length(face), 1e-7f) << s.name << " triangle " << t / 3 << " has no area";
                // The sum is not normalised because only the sign of the dot product matters.
                const Vec3 normals =
                    mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
                EXPECT_GT(glm::dot(face, normals), 0.0f)
                    << s.name << " triangle " << t / 3 << " faces inwards";
            }
        }
    }
}

TEST(ShapeMeshTest, SphereVerticesLieOnItsSurface) {
    for (int segments : CUTS) {
        for (const MeshVertex& v : BuildShapeMesh(MeshShape::Sphere, segments).vertices) {
            EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f) << segments;
            // On a sphere round the origin the normal is the direction of the position itself.
            EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.0f, 1e-5f) << segments;
        }
    }
}

// A closed shape without holes or flipped triangles uses every edge exactly twice, once each way.
TEST(ShapeMeshTest, ClosedShapesAreWatertightAndConsistentlyWound) {
    for (int segments : CUTS) {
        for (const auto& s : SHAPES) {
            if (!s.closed) {
                continue;
            }
            SCOPED_TRACE(segments);
            const ShapeMesh mesh = BuildShapeMesh(s.shape, segments);
            // Keyed by direction, so A to B and B to A are separate entries.
            std::map<std::pair<Key, Key>, int> edges;
            for (size_t t = 0; t < mesh.indices.size(); t += 3) {
                for (size_t e = 0; e < 3; ++e) {
                    const Key from = KeyOf(mesh.vertices[mesh.indices[t + e]].position);
                    // The remainder closes the triangle: after its third corner comes the first
                    // again.
                    const Key to = KeyOf(mesh.vertices[mesh.indices[t + (e + 1) % 3]].position);
                    ++edges[{from, to}];
                }
            }
            for (const auto& [edge, count] : edges) {
                // A flipped triangle runs along the shared edge the same way as its neighbour and
                // makes this 2. A hole leaves an edge without its reverse, which the next check
                // finds.
                EXPECT_EQ(count, 1) << s.name << ": an edge is used twice the same way";
                const auto reverse = edges.find({edge.second, edge.first});
                EXPECT_TRUE(reverse != edges.end()) << s.name << ": an edge has no neighbour across it";
            }
        }
    }
}

} // namespace
} // namespace engine
