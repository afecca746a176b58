/*
 * Builds small box scenes with NavMeshBuilder and judges the resulting mesh from outside, by
 * sampling points, asking for a path and reading the log. A geometry holds two lists, walkable
 * boxes first and obstacles second, so the same box means ground or a hole depending on which list
 * it is in. Boxes are given as centre, half extents and an optional rotation. Failed builds are
 * expected to return no mesh and to log a reason, which the tests match by substring.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "NavTestScenes.h"
#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace navtest;

TEST(NavMeshBuilderTest, FloorIsWalkableAndReportsItsBuildTime) {
    const auto result = NavMeshBuilder().Build({{Floor()}, {}});
    ASSERT_TRUE(result.mesh);
    EXPECT_GT(result.mesh->PolygonCount(), 0);
    EXPECT_GT(result.milliseconds, 0.0);
    // The query point floats 0.5 m above the floor, within the 1 m range, so the answer has to be
    // pulled down to the surface.
    const auto onFloor = result.mesh->SamplePosition({3.0f, 0.5f, -2.0f}, 1.0f);
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->y, 0.0f, 0.1f);
}

TEST(NavMeshBuilderTest, TallObstacleIsSolidAndKeepsAgentsARadiusAway) {
    auto mesh = FloorWithWall();
    // Inside the wall: hollow to Recast, but marked solid.
    EXPECT_FALSE(mesh->SamplePosition({0.0f, 0.0f, 0.0f}, 0.3f));
    // Just outside the wall, within the agent radius: eroded.
    EXPECT_FALSE(mesh->SamplePosition({0.7f, 0.0f, 0.0f}, 0.1f));
    // Clear of the wall by more than the radius.
    EXPECT_TRUE(mesh->SamplePosition({1.2f, 0.0f, 0.0f}, 0.1f));
}

TEST(NavMeshBuilderTest, RotatedObstacleCarvesItsTurnedFootprint) {
    // Half extents of 2 turned by 45 degrees put the corners on the axes at 2 * sqrt(2), about
    // 2.83, so the footprint is |x| + |z| < 2.83. The point (2.6, 0) lies inside it, while (1.9,
    // 1.9) sums to 3.8 and is about 0.69 m clear of the nearest face.
    NavBox diamond{
        {0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, glm::angleAxis(glm::radians(45.0f), glm::vec3{0, 1, 0})};
    auto mesh = BuildMesh({{Floor()}, {diamond}});
    // The unrotated box would cover (1.8, 1.8); the diamond leaves that corner free and covers (2.6, 0).
    EXPECT_TRUE(mesh->SamplePosition({1.9f, 0.0f, 1.9f}, 0.1f));
    EXPECT_FALSE(mesh->SamplePosition({2.6f, 0.0f, 0.0f}, 0.1f));
}

TEST(NavMeshBuilderTest, RampLeadsToAnUpperFloor) {
    auto mesh = BuildMesh(TwoFloors());

    const auto path = mesh->CalculatePath({0.0f, 0.0f, -5.0f}, {0.0f, 2.0f, 8.0f});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(path.corners.back().y, 2.0f, 0.15f);
}

TEST(NavMeshBuilderTest, SteepSlabIsNotWalkable) {
    NavBox cliff{
        {0.0f, 2.0f, 0.0f}, {2.0f, 0.1f, 2.0f}, glm::angleAxis(glm::radians(60.0f), glm::vec3{1, 0, 0})};
    auto mesh = BuildMesh({{Floor(), cliff}, {}});
    // The slab's centre is 2 m above the floor and the range is 0.5 m, so a hit here could only
    // come from the slab itself.
    const auto hit = mesh->SamplePosition({0.0f, 2.0f, 0.0f}, 0.5f);
    EXPECT_FALSE(hit);
}

TEST(NavMeshBuilderTest, RefusesWhatCannotBeBuiltWithAReason) {
    struct Case {
        const char* name;
        NavGeometry geometry;
        NavBuildSettings settings;
        const char* logged;
    };
    NavBuildSettings zeroRadius;
    zeroRadius.agentRadius = 0.0f;
    NavBuildSettings vertical;
    vertical.agentMaxSlope = 90.0f;
    NavBuildSettings hugeGrid;
    // At 1 mm cells the 20 m floor would need 20,000 cells per side, or 400 million in all.
    hugeGrid.cellSize = 0.001f;
    const std::vector<Case> cases = {
        {"no geometry", {}, {}, "no walkable geometry"},
        {"only obstacles", {{}, {Wall()}}, {}, "no walkable geometry"},
        {"bad settings", {{Floor()}, {}}, zeroRadius, "unusable settings"},
        {"vertical slope", {{Floor()}, {}}, vertical, "unusable settings"},
        {"grid too large", {{Floor()}, {}}, hugeGrid, "larger cell size"},
        {"floor too small for the agent", {{Floor(0.3f)}, {}}, {}, "nothing is walkable"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const auto result = NavMeshBuilder(c.settings).Build(c.geometry);
        EXPECT_FALSE(result.mesh) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
}

TEST(NavMeshBuilderTest, SkipsBrokenBoxesAndBuildsTheRest) {
    NavBox flat = Floor();
    NavBox broken{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
    NavBox notFinite{{std::nanf(""), 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    LogCapture log;
    // The indices in the messages count within each list, which is why both broken boxes are
    // number 0. The good floor sits behind a broken one to show that a skip does not end the loop.
    const auto result = NavMeshBuilder().Build({{broken, flat}, {notFinite}});
    ASSERT_TRUE(result.mesh);
    EXPECT_TRUE(log.Contains("skipping walkable box 0"));
    EXPECT_TRUE(log.Contains("skipping obstacle box 0"));
    EXPECT_TRUE(result.mesh->SamplePosition({0.0f, 0.0f, 0.0f}, 0.2f));
}

} // namespace
} // namespace engine
