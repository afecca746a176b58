/*
 * Runs whole agents through NavCrowd on small test meshes and checks where they end up, how they
 * avoid each other and how commands are refused. A test builds a mesh, adds agents, sets
 * destinations and lets Simulate advance the crowd, sometimes sampling state through a callback.
 * SetDestination only files a request; the path appears during later updates, so path queries
 * differ before and after them. Agents are addressed by handles that stop working once the agent
 * is removed. Positions are compared with small tolerances, mostly through Flat.
 */
#include "engine/nav/NavCrowd.h"

#include "NavTestScenes.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

using namespace navtest;

// Parameters shared by the tests. In avoidance the lower priority number wins: 20 holds its line
// against 50, and equal numbers both give way.
NavAgentParams Walker(float stoppingDistance = 0.0f, int priority = 50) {
    NavAgentParams p;
    p.speed = 2.0f;
    p.stoppingDistance = stoppingDistance;
    p.avoidancePriority = priority;
    return p;
}

TEST(NavCrowdTest, AgentWalksAroundTheObstacleAndStopsWithinItsStoppingDistance) {
    const glm::vec3 goal{5.0f, 0.0f, 0.0f};
    for (float stoppingDistance : {0.0f, 0.25f, 1.0f}) {
        // A fresh crowd for each stopping distance, so no position or path carries over.
        NavCrowd crowd(FloorWithWall());
        const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker(stoppingDistance));
        ASSERT_TRUE(crowd.SetDestination(id, goal));
        // No update has run yet, so the request must still be waiting.
        EXPECT_TRUE(crowd.PathPending(id));
        bool enteredWall = false;
        float widest = 0.0f;
        Simulate(crowd, 20.0f, [&] {
            const glm::vec3 p = crowd.Position(id);
            // Looks for the agent's centre inside the wall's footprint, 0.5 to either side in x
            // and 4 in z. It is sampled during the walk, since the final position would not show a
            // shortcut through the wall.
            enteredWall |= std::abs(p.x) < 0.5f && std::abs(p.z) < 4.0f;
            widest = std::max(widest, std::abs(p.z));
        });
        const float left = Flat(crowd.Position(id), goal);
        EXPECT_FALSE(enteredWall) << stoppingDistance;
        EXPECT_GT(widest, 4.0f) << stoppingDistance << ": went round the end of the wall";
        EXPECT_LE(left, stoppingDistance + 0.05f) << stoppingDistance;
        // Together with the upper bound this gives a band: a stopping distance of 1.0 accepts 0.8
        // to 1.05, and 0.25 accepts 0.2 to 0.3. For 0 the lower bound is trivially met.
        EXPECT_GE(left, stoppingDistance * 0.8f) << stoppingDistance << ": stops where the distance begins";
        EXPECT_LT(glm::length(crowd.Velocity(id)), 0.01f) << stoppingDistance;
        // Arriving does not drop the path; the agent still has one while it stands at its goal.
        EXPECT_TRUE(crowd.HasPath(id));
        EXPECT_FALSE(crowd.PathPending(id));
        EXPECT_EQ(crowd.PathStatus(id), NavPathStatus::Complete);
        EXPECT_NEAR(crowd.RemainingDistance(id), left, 0.05f);
        EXPECT_LT(Flat(crowd.Destination(id), goal), 0.01f);
    }
}

// Extremes gathered over a whole crossing. The nearest approach starts huge so that the first
// sample replaces it.
struct Encounter {
    float stillMoved = 0.0f;   // how far the standing agent was pushed
    float closest = 1e9f;      // nearest approach of the two centres
    float walkerSwerve = 0.0f; // the walker's widest sideways departure from its line
    float walkerLeft = 0.0f;   // distance to its goal at the end
};

// A walker crosses a floor straight through the spot where another agent stands still.
Encounter Cross(int walkerPriority, int standingPriority) {
    NavCrowd crowd(BuildMesh({{Floor()}, {}}));
    const glm::vec3 spot{0.0f, 0.0f, 0.0f};
    const glm::vec3 goal{4.0f, 0.0f, 0.05f};
    const auto still = crowd.AddAgent(spot, Walker(0.0f, standingPriority));
    const auto walker = crowd.AddAgent({-4.0f, 0.0f, 0.05f}, Walker(0.25f, walkerPriority));
    // EXPECT is needed here, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(crowd.SetDestination(walker, goal));
    Encounter e;
    Simulate(crowd, 12.0f, [&] {
        e.stillMoved = std::max(e.stillMoved, Flat(crowd.Position(still), spot));
        e.closest = std::min(e.closest, Flat(crowd.Position(still), crowd.Position(walker)));
        // The walker's line runs at z = 0.05, slightly beside the standing agent's centre, so its
        // swerve is measured from there.
        e.walkerSwerve = std::max(e.walkerSwerve, std::abs(crowd.Position(walker).z - 0.05f));
    });
    e.walkerLeft = Flat(crowd.Position(walker), goal);
    return e;
}

TEST(NavCrowdTest, WalkerOfHigherNumberSteersAroundAStandingAgentOfLowerNumber) {
    const Encounter e = Cross(50, 20);
    EXPECT_LT(e.stillMoved, 0.001f) << "the agent of number 20 is never pushed";
    // Two radii of 0.4 make 0.8, less a tolerance of 0.05.
    EXPECT_GT(e.closest, 0.8f - 0.05f) << "the two radii never overlap beyond a sliver";
    EXPECT_GT(e.walkerSwerve, 0.4f);
    EXPECT_LE(e.walkerLeft, 0.25f + 0.05f);
}

TEST(NavCrowdTest, WalkerOfLowerNumberNeverYieldsToAHigherNumber) {
    // The same crossing with the numbers swapped: now the standing agent has to move although it
    // has no destination.
    const Encounter e = Cross(20, 50);
    EXPECT_LT(e.walkerSwerve, 0.05f) << "the walker keeps its line";
    EXPECT_GT(e.stillMoved, 0.3f) << "the agent of number 50 is pushed aside";
    EXPECT_LE(e.walkerLeft, 0.25f + 0.05f);
}

TEST(NavCrowdTest, OverlappingAgentsPartByNumber) {
    struct Case {
        int first;
        int second;
        bool firstMoves;
        bool secondMoves;
    };
    // The agents start 0.3 apart but need 0.8, so about 0.5 of overlap must go in a single update.
    // Unequal numbers put that on the higher one alone, while equal numbers share it, so both pass
    // the 0.1 threshold.
    for (const Case c : {Case{20, 50, false, true}, Case{50, 20, true, false}, Case{50, 50, true, true}}) {
        NavCrowd crowd(BuildMesh({{Floor()}, {}}));
        const glm::vec3 a{0.0f, 0.0f, 0.0f};
        const glm::vec3 b{0.3f, 0.0f, 0.0f};
        const auto first = crowd.AddAgent(a, Walker(0.0f, c.first));
        const auto second = crowd.AddAgent(b, Walker(0.0f, c.second));
        crowd.Update(0.02f);
        const std::string label = std::to_string(c.first) + " with " + std::to_string(c.second);
        EXPECT_EQ(Flat(crowd.Position(first), a) > 0.1f, c.firstMoves) << label;
        EXPECT_EQ(Flat(crowd.Position(second), b) > 0.1f, c.secondMoves) << label;
        EXPECT_GT(Flat(crowd.Position(first), crowd.Position(second)), 0.8f - 0.05f)
            << label << ": parted in one step";
    }
}

TEST(NavCrowdTest, HeadOnInANarrowPassageTheLowerNumberGoesThrough) {
    // A passage 1.4 m wide: two agents of radius 0.4 cannot pass each other in it.
    const NavGeometry passage{
        {Floor()}, {{{0.0f, 1.25f, -0.8f}, {6.0f, 1.25f, 0.1f}}, {{0.0f, 1.25f, 0.8f}, {6.0f, 1.25f, 0.1f}}}};
    NavCrowd crowd(BuildMesh(passage));
    const glm::vec3 east{4.0f, 0.0f, 0.0f};
    const auto strong = crowd.AddAgent({-4.0f, 0.0f, 0.0f}, Walker(0.25f, 20));
    const auto weak = crowd.AddAgent(east, Walker(0.25f, 50));
    // Each agent heads for the other's starting point, so they must meet inside the passage.
    ASSERT_TRUE(crowd.SetDestination(strong, east));
    ASSERT_TRUE(crowd.SetDestination(weak, {-4.0f, 0.0f, 0.0f}));
    Simulate(crowd, 12.0f);
    EXPECT_LE(Flat(crowd.Position(strong), east), 0.25f + 0.05f);
    // The weaker agent started at x = 4 and wanted to go west, so ending beyond 4 means that it
    // was driven backwards.
    EXPECT_GT(crowd.Position(weak).x, 4.0f) << "pushed back out of the passage's far end";
}

TEST(NavCrowdTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    NavCrowd crowd(BuildMesh({{Floor()}, Ring()}));
    const auto id = crowd.AddAgent({-5.0f, 0.0f, -5.0f}, Walker());
    const glm::vec3 inside{6.0f, 0.0f, 6.0f};
    // An unreachable goal is still accepted; that it cannot be reached shows only later, as a
    // Partial status.
    ASSERT_TRUE(crowd.SetDestination(id, inside));
    Simulate(crowd, 15.0f);
    EXPECT_EQ(crowd.PathStatus(id), NavPathStatus::Partial);
    const glm::vec3 end = crowd.Destination(id);
    // The expected end comes from the mesh's own path query with the same start and goal, so crowd
    // and mesh must agree on the nearest reachable point.
    const auto expected = crowd.Mesh().CalculatePath({-5.0f, 0.0f, -5.0f}, inside).corners.back();
    EXPECT_LT(Flat(end, expected), 0.05f);
    EXPECT_LT(Flat(crowd.Position(id), end), 0.05f);
    EXPECT_LT(glm::length(crowd.Velocity(id)), 0.01f);
}

TEST(NavCrowdTest, WarpMovesAtOnceAndClearsThePath) {
    NavCrowd crowd(FloorWithWall());
    const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker());
    crowd.SetDestination(id, {5.0f, 0.0f, 0.0f});
    Simulate(crowd, 1.0f);
    // The agent must be moving first, or the zero velocity after the warp would prove nothing.
    ASSERT_GT(glm::length(crowd.Velocity(id)), 0.5f);

    // The point lies 0.2 above the floor, and the warp settles it on the mesh.
    ASSERT_TRUE(crowd.Warp(id, {3.0f, 0.2f, 3.0f}));
    EXPECT_LT(Flat(crowd.Position(id), {3.0f, 0.0f, 3.0f}), 0.001f);
    EXPECT_NEAR(crowd.Position(id).y, 0.0f, 0.1f);
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0.0f));
    EXPECT_FALSE(crowd.HasPath(id));
    // Simulating further shows that the old destination is really gone and does not pull the agent
    // away.
    Simulate(crowd, 1.0f);
    EXPECT_LT(Flat(crowd.Position(id), {3.0f, 0.0f, 3.0f}), 0.001f);

    LogCapture log;
    EXPECT_FALSE(crowd.Warp(id, {60.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(log.Contains("cannot warp"));
    // A refused warp leaves the agent where the earlier one put it.
    EXPECT_LT(Flat(crowd.Position(id), {3.0f, 0.0f, 3.0f}), 0.001f);
}

TEST(NavCrowdTest, StoppedAgentHaltsKeepingItsPathAndResumes) {
    NavCrowd crowd(FloorWithWall());
    const glm::vec3 goal{5.0f, 0.0f, 0.0f};
    const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker());
    crowd.SetDestination(id, goal);
    Simulate(crowd, 1.0f);
    crowd.SetStopped(id, true);
    EXPECT_TRUE(crowd.IsStopped(id));
    // Gives the agent a second to come to rest before its position is taken as the reference.
    Simulate(crowd, 1.0f);
    const glm::vec3 held = crowd.Position(id);
    Simulate(crowd, 2.0f);
    EXPECT_LT(Flat(crowd.Position(id), held), 0.001f);
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0.0f));
    EXPECT_TRUE(crowd.HasPath(id));

    crowd.SetStopped(id, false);
    // No new destination is set: the path kept during the stop must be enough to finish the walk.
    Simulate(crowd, 20.0f);
    EXPECT_LT(Flat(crowd.Position(id), goal), 0.05f);
}

TEST(NavCrowdTest, ResetPathStopsTheAgentAndDestinationReadsItsPosition) {
    NavCrowd crowd(FloorWithWall());
    const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker());
    crowd.SetDestination(id, {5.0f, 0.0f, 0.0f});
    Simulate(crowd, 1.0f);
    crowd.ResetPath(id);
    EXPECT_FALSE(crowd.HasPath(id));
    // Without a path or a pending request, the destination reads as the agent's own position and
    // the remaining distance as 0, not infinity.
    EXPECT_EQ(crowd.Destination(id), crowd.Position(id));
    EXPECT_EQ(crowd.RemainingDistance(id), 0.0f);
    // The agent was walking when its path was reset, so it gets time to slow down before the
    // reference is taken.
    Simulate(crowd, 2.0f);
    const glm::vec3 held = crowd.Position(id);
    Simulate(crowd, 1.0f);
    EXPECT_LT(Flat(crowd.Position(id), held), 0.001f);
}

TEST(NavCrowdTest, PathCutShortBySearchLimitsIsExtendedOnlyWithAutoRepath) {
    // A corridor of four polygons cannot hold the way round the wall.
    NavCrowdSettings tight;
    tight.maxPathPolygons = 4;
    const glm::vec3 goal{5.0f, 0.0f, 0.0f};
    for (bool autoRepath : {true, false}) {
        NavCrowd crowd(FloorWithWall(), tight);
        NavAgentParams p = Walker();
        p.autoRepath = autoRepath;
        const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, p);
        crowd.SetDestination(id, goal);
        Simulate(crowd, 25.0f);
        if (autoRepath) {
            EXPECT_LT(Flat(crowd.Position(id), goal), 0.05f);
        } else {
            // Without repathing, the agent stops where its shortened path ends, well short of the
            // goal, and stays there at rest.
            EXPECT_GT(Flat(crowd.Position(id), goal), 1.0f);
            EXPECT_LT(glm::length(crowd.Velocity(id)), 0.01f);
        }
    }
}

TEST(NavCrowdTest, SearchBudgetSpreadsPathsOverUpdates) {
    NavCrowdSettings slow;
    // One search iteration per update is too few to find the way round the wall, so the path is
    // still pending after the first update.
    slow.pathIterationsPerUpdate = 1;
    NavCrowd crowd(FloorWithWall(), slow);
    const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker());
    crowd.SetDestination(id, {5.0f, 0.0f, 0.0f});
    crowd.Update(0.02f);
    EXPECT_TRUE(crowd.PathPending(id));
    EXPECT_FALSE(crowd.HasPath(id));
    // Infinity while pending keeps a test such as "remaining distance within stopping distance"
    // from reading as arrived before a path exists.
    EXPECT_EQ(crowd.RemainingDistance(id), std::numeric_limits<float>::infinity());
    // The requested point is already reported, although no path leads there yet.
    EXPECT_LT(Flat(crowd.Destination(id), {5.0f, 0.0f, 0.0f}), 0.01f);
    Simulate(crowd, 20.0f);
    EXPECT_FALSE(crowd.PathPending(id));
    EXPECT_LT(Flat(crowd.Position(id), {5.0f, 0.0f, 0.0f}), 0.05f);
}

TEST(NavCrowdTest, MovingDestinationIsFollowed) {
    NavCrowd crowd(BuildMesh({{Floor()}, {}}));
    const auto id = crowd.AddAgent({-6.0f, 0.0f, 0.0f}, Walker(1.0f));
    glm::vec3 target{0.0f, 0.0f, -4.0f};
    Simulate(crowd, 8.0f, [&] {
        target.z = std::min(target.z + 0.01f, 4.0f);
        // The destination is set again at every callback, so a new request must not stop the agent
        // or keep it waiting for a path. An ASSERT in the lambda leaves only that call.
        ASSERT_TRUE(crowd.SetDestination(id, target));
    });
    EXPECT_LE(Flat(crowd.Position(id), target), 1.05f);
}

TEST(NavCrowdTest, TurnsToFaceItsWalkOnlyWithRotationUpdates) {
    for (bool updateRotation : {true, false}) {
        NavCrowd crowd(BuildMesh({{Floor()}, {}}));
        NavAgentParams p = Walker();
        p.updateRotation = updateRotation;
        const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, p);
        crowd.SetDestination(id, {5.0f, 0.0f, 0.0f});
        Simulate(crowd, 2.0f);
        // Local +z is the agent's forward direction. It walks along +x, so with rotation updates
        // it must have turned there, and without them it still faces +z.
        const glm::vec3 facing = crowd.Rotation(id) * glm::vec3{0.0f, 0.0f, 1.0f};
        const glm::vec3 expected = updateRotation ? glm::vec3{1.0f, 0.0f, 0.0f} : glm::vec3{0.0f, 0.0f, 1.0f};
        EXPECT_LT(glm::distance(facing, expected), 0.01f) << updateRotation;
    }
}

TEST(NavCrowdTest, CommandsOnDisabledOffMeshOrRemovedAgentsAreRefusedAndLoggedOnce) {
    NavCrowd crowd(FloorWithWall());
    const auto disabled = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker());
    crowd.SetEnabled(disabled, false);
    LogCapture log;
    const auto offMesh = crowd.AddAgent({50.0f, 0.0f, 50.0f}, Walker());
    EXPECT_TRUE(log.Contains("not near the walkable mesh"));
    // An agent added too far from the mesh still gets a handle, but is not on the mesh, and its
    // destination reads as infinity in every component.
    EXPECT_FALSE(crowd.IsOnNavMesh(offMesh));
    EXPECT_EQ(crowd.Destination(offMesh), glm::vec3(std::numeric_limits<float>::infinity()));

    log.Clear();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(crowd.SetDestination(disabled, {5.0f, 0.0f, 0.0f}));
        EXPECT_FALSE(crowd.SetDestination(offMesh, {5.0f, 0.0f, 0.0f}));
    }
    // Ten refused calls, five for each agent, leave two lines.
    EXPECT_EQ(log.Lines().size(), 2u) << "one line per agent, not one per call";

    Simulate(crowd, 1.0f);
    EXPECT_LT(Flat(crowd.Position(disabled), {-5.0f, 0.0f, 0.0f}), 0.001f);

    crowd.RemoveAgent(disabled);
    EXPECT_FALSE(crowd.Contains(disabled));
    const auto reused = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker());
    // The new agent takes over the freed slot, so the index alone cannot tell the two handles
    // apart. The stale handle must still be refused, or its commands would steer the new agent.
    EXPECT_EQ(reused.index, disabled.index);
    EXPECT_FALSE(NavAgentId{}.IsValid()) << "a default handle names no agent";
    log.Clear();
    EXPECT_FALSE(crowd.SetDestination(disabled, {5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(log.Contains("no longer exists"));
    EXPECT_TRUE(crowd.SetDestination(reused, {5.0f, 0.0f, 0.0f}));
    // The off-mesh agent counts along with the one in the reused slot.
    EXPECT_EQ(crowd.AgentCount(), 2u);
}

TEST(NavCrowdTest, BadParametersAreRefusedAndTheOldOnesKept) {
    NavCrowd crowd(FloorWithWall());
    const auto id = crowd.AddAgent({-5.0f, 0.0f, 0.0f}, Walker());
    NavAgentParams bad = Walker();
    bad.radius = -1.0f;
    LogCapture log;
    for (int step = 0; step < 3; ++step) {
        crowd.SetParams(id, bad);
    }
    EXPECT_EQ(log.Lines().size(), 1u) << "logged once, not on every repeat";
    EXPECT_TRUE(log.Contains("ignoring agent parameters"));
    // The refusal applies to the set as a whole: parameters that were valid in it do not replace
    // the old ones either.
    EXPECT_EQ(crowd.Params(id), Walker());
}

} // namespace
} // namespace engine
