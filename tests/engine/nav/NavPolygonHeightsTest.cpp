#include "engine/nav/NavPolygonHeights.h"

#include "NavTestScenes.h"
#include "engine/nav/NavVector.h"

#include <cstring>
#include <random>

namespace engine {
namespace {

using namespace navtest;

// Whatever the point (inside a polygon, on a corner or an edge, just off it, nowhere finite) and whatever
// height the caller held before, the look-up leaves exactly what Detour's own leaves: an agent's height
// must not drift by a bit from what the crowd did before.
TEST(NavPolygonHeightsTest, EveryPointGetsDetoursOwnHeight) {
    NavGeometry geometry = TwoFloors();
    geometry.obstacles.push_back(Wall());
    // Low platforms an agent steps onto: the ground's polygons around them are not level.
    geometry.walkables.push_back({{-6.0f, 0.1f, -6.0f}, {1.5f, 0.1f, 1.0f}});
    geometry.walkables.push_back(
        {{6.0f, 0.05f, -6.0f}, {0.6f, 0.2f, 2.0f}, glm::angleAxis(0.3f, glm::vec3{0, 1, 0})});
    const auto mesh = BuildMesh(geometry);
    const dtNavMesh& detourMesh = *mesh->Detour();
    const NavPolygonHeights heights(detourMesh);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    ASSERT_TRUE(dtStatusSucceed(query->init(&detourMesh, 256)));

    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> held(-1.0f, 3.0f);
    const dtMeshTile* tile = detourMesh.getTile(0);
    ASSERT_NE(tile, nullptr);
    const dtPolyRef base = detourMesh.getPolyRefBase(tile);
    int detailed = 0;
    int answered = 0;
    for (int p = 0; p < tile->header->polyCount; ++p) {
        const dtPoly& poly = tile->polys[p];
        const dtPolyDetail& detail = tile->detailMeshes[p];
        detailed += detail.vertCount > 0;
        const auto vertex = [&](int i) { return &tile->verts[poly.verts[i % poly.vertCount] * 3]; };
        std::vector<glm::vec3> points;
        for (int i = 0; i < poly.vertCount; ++i) {
            const glm::vec3 a = ToVec(vertex(i));
            const glm::vec3 b = ToVec(vertex(i + 1));
            points.push_back(a);
            points.push_back((a + b) * 0.5f);
            points.push_back(a + (b - a) * unit(random) +
                             glm::vec3{unit(random) - 0.5f, 0, unit(random) - 0.5f} * 0.01f);
        }
        for (unsigned int i = 0; i < detail.vertCount; ++i) {
            points.push_back(ToVec(&tile->detailVerts[(detail.vertBase + i) * 3]));
        }
        for (int i = 0; i < 200; ++i) {
            // Blends of three corners: anywhere inside the polygon, mostly.
            const float u = unit(random);
            const float v = unit(random) * (1.0f - u);
            const int k = static_cast<int>(random() % static_cast<unsigned>(poly.vertCount));
            const glm::vec3 a = ToVec(vertex(0));
            points.push_back(a + (ToVec(vertex(k)) - a) * u + (ToVec(vertex(k + 1)) - a) * v);
        }
        points.push_back(glm::vec3{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
        for (const glm::vec3& point : points) {
            const float start = random() % 4 == 0 ? point.y : held(random);
            float expected = start;
            float got = start;
            query->getPolyHeight(base | static_cast<dtPolyRef>(p), &point.x, &expected);
            heights.Height(base | static_cast<dtPolyRef>(p), &point.x, got, *query);
            ASSERT_EQ(std::memcmp(&expected, &got, sizeof(float)), 0)
                << "polygon " << p << " at " << point.x << ", " << point.z << ": " << expected << " vs "
                << got;
            answered += expected != start;
        }
    }
    // The scene has polygons with detail of their own, and most points were on a polygon.
    EXPECT_GT(detailed, 0);
    EXPECT_GT(answered, tile->header->polyCount * 100);
    // No polygon: nothing to say.
    const glm::vec3 origin{0.0f};
    float untouched = 1.5f;
    heights.Height(0, &origin.x, untouched, *query);
    EXPECT_EQ(untouched, 1.5f);
    dtFreeNavMeshQuery(query);
}

} // namespace
} // namespace engine
