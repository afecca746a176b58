/*
 * Runs Detour's dtPathCorridor and the engine's NavCorridor side by side on the same inputs and
 * demands identical results. Each walk snaps two random points to the mesh, finds a polygon path
 * between them and loads it into both corridors. Every step then finds corners, shortens the path
 * by visibility and moves the position, with the target shifted now and then. State is compared
 * after each change, so a failure points at the operation that caused the difference.
 */
#include "engine/nav/NavCorridor.h"

#include "NavTestScenes.h"
#include "engine/nav/NavVector.h"

#include <DetourPathCorridor.h>
#include <cstring>
#include <random>

namespace engine {
namespace {

using namespace navtest;

constexpr int MAX_PATH = 64;
constexpr int MAX_CORNERS = 4;

// Bit for bit: the crowd's steering must not drift from what Detour's own corridor would do.
void ExpectSame(const dtPathCorridor& detour, const NavCorridor& ours) {
    // memcmp compares the float bits, so even a rounding difference or a zero of the other sign
    // fails. An ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(std::memcmp(detour.getPos(), ours.Pos(), sizeof(float) * 3), 0);
    ASSERT_EQ(std::memcmp(detour.getTarget(), ours.Target(), sizeof(float) * 3), 0);
    ASSERT_EQ(detour.getPathCount(), ours.PathCount());
    // The length comes from our path count, which the assertion before has shown to equal
    // Detour's.
    ASSERT_EQ(std::memcmp(detour.getPath(), ours.Path(), sizeof(dtPolyRef) * ours.PathCount()), 0);
}

// Output buffers for one corner search, with three floats per corner in verts. Each implementation
// fills its own copy.
struct Corners {
    float verts[MAX_CORNERS * 3] = {};
    unsigned char flags[MAX_CORNERS] = {};
    dtPolyRef polys[MAX_CORNERS] = {};
    int count = 0;
};

// Walkers wander between random points over a ground floor with walls, a ramp and an upper floor (sloped
// polygons beside level ones), their corridors moved, cut short and retargeted by both implementations.
TEST(NavCorridorTest, WalksAsDetoursOwnCorridorDoes) {
    NavGeometry geometry = TwoFloors();
    geometry.obstacles.push_back(Wall());
    for (const NavBox& box : Ring()) {
        geometry.obstacles.push_back(box);
    }
    const auto mesh = BuildMesh(geometry);
    const dtNavMesh& detourMesh = *mesh->Detour();
    const NavPolygonHeights heights(detourMesh);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    ASSERT_TRUE(dtStatusSucceed(query->init(&detourMesh, 2048)));
    const dtQueryFilter filter;

    // The fixed seed repeats the same walks from run to run, so a failing walk number can be found
    // again.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-9.5f, 9.5f);
    std::uniform_real_distribution<float> jitter(-0.06f, 0.06f);
    const auto somewhere = [&](glm::vec3& point) {
        for (;;) {
            // About one guess in three is at the height of the upper floor. Braced initialisation
            // evaluates from left to right, which keeps the order of the random draws fixed.
            const glm::vec3 guess{coordinate(random), random() % 3 == 0 ? 2.0f : 0.0f, coordinate(random)};
            // Snap gives a zero reference when no polygon is close enough, and the loop then tries
            // another point.
            if (const dtPolyRef ref = NavMesh::Snap(*query, guess, false, point)) {
                return ref;
            }
        }
    };
    int climbs = 0;
    for (int walk = 0; walk < 40; ++walk) {
        SCOPED_TRACE(walk);
        glm::vec3 start{0.0f};
        glm::vec3 goal{0.0f};
        const dtPolyRef startRef = somewhere(start);
        const dtPolyRef goalRef = somewhere(goal);
        dtPolyRef polys[MAX_PATH];
        int count = 0;
        query->findPath(startRef, goalRef, &start.x, &goal.x, &filter, polys, &count, MAX_PATH - 1);
        ASSERT_GT(count, 0);
        dtPathCorridor detour;
        ASSERT_TRUE(detour.init(MAX_PATH));
        NavCorridor ours;
        ours.Init(MAX_PATH);
        // Reset places the corridor at the start with a single polygon; SetCorridor then supplies
        // the target and the full path.
        detour.reset(startRef, &start.x);
        ours.Reset(startRef, &start.x);
        detour.setCorridor(&goal.x, polys, count);
        ours.SetCorridor(&goal.x, polys, count);
        ExpectSame(detour, ours);
        for (int step = 0; step < 400; ++step) {
            Corners a;
            Corners b;
            a.count = detour.findCorners(a.verts, a.flags, a.polys, MAX_CORNERS, query, &filter);
            b.count = ours.FindCorners(b.verts, b.flags, b.polys, MAX_CORNERS, *query);
            ASSERT_EQ(a.count, b.count);
            // Only the first count entries are compared, and the counts were asserted equal
            // beforehand.
            ASSERT_EQ(std::memcmp(a.verts, b.verts, sizeof(float) * 3 * a.count), 0);
            ASSERT_EQ(std::memcmp(a.flags, b.flags, a.count), 0);
            ASSERT_EQ(std::memcmp(a.polys, b.polys, sizeof(dtPolyRef) * a.count), 0);
            if (a.count == 0) {
                break;
            }
            // Aims at the second corner when there is one, otherwise at the only corner: a count
            // of 1 gives index 0.
            const float* next = &a.verts[std::min(1, a.count - 1) * 3];
            detour.optimizePathVisibility(next, 12.0f, query, &filter);
            ours.OptimizePathVisibility(next, 12.0f, *query, filter);
            ExpectSame(detour, ours);

            // A step towards the first corner, pushed a little aside as avoidance and collisions do.
            glm::vec3 to = ToVec(a.verts) - ToVec(detour.getPos());
            const float length = glm::length(glm::vec2(to.x, to.z));
            // A step is at most 0.05 long on the ground: at a distance of 2 the offset is scaled
            // by 0.025. Closer than 0.05, the step goes right to the corner and avoids dividing by
            // a tiny length.
            to = ToVec(detour.getPos()) + (length > 0.05f ? to * (0.05f / length) : to);
            to.x += jitter(random);
            to.z += jitter(random);
            const float before = detour.getPos()[1];
            ASSERT_EQ(detour.movePosition(&to.x, query, &filter),
                      ours.MovePosition(&to.x, *query, filter, heights));
            ExpectSame(detour, ours);
            // Adds one for each step that changed the height, which feeds the check after the
            // walks.
            climbs += detour.getPos()[1] != before;
            // Shifts the target by up to 0.06 * 8 = 0.48 on each axis, first at step 0 and then
            // every 25 steps.
            if (step % 25 == 0) {
                glm::vec3 moved =
                    ToVec(detour.getTarget()) + glm::vec3{jitter(random) * 8, 0.0f, jitter(random) * 8};
                ASSERT_EQ(detour.moveTargetPosition(&moved.x, query, &filter),
                          ours.MoveTargetPosition(&moved.x, *query, filter));
                ExpectSame(detour, ours);
            }
        }
    }
    // The walks went up and down the ramp, not only over level ground.
    EXPECT_GT(climbs, 100);
    dtFreeNavMeshQuery(query);
}

} // namespace
} // namespace engine
