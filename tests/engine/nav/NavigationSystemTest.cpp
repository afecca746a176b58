/*
 * Walks agents over a mesh made from box surfaces and checks where their objects end up, then
 * checks when a built mesh is stored on disk and read back. A test lays out surfaces, gives an
 * agent a destination and steps the world, reading the result from the object's transform. The
 * cache tests reuse the same scene helpers but go through Reload, which points the navigation
 * system at a folder of their own and builds the scene anew.
 */
#include "engine/nav/NavigationSystem.h"

#include "NavTestScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using navtest::Flat;

class NavigationSystemTest : public TestWorld {
protected:
    // The position is the centre of the box and the size its full extents. A surface that isn't
    // walkable takes its footprint out of the mesh.
    NavMeshSurface& AddSurface(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                               bool walkable = true) {
        GameObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto* surface = object.AddComponent<NavMeshSurface>();
        surface->size = size;
        surface->walkable = walkable;
        return *surface;
    }
    // A centre at -0.1 and a height of 0.2 put the top at y = 0; the floor reaches from -10 to 10
    // in x and z.
    void AddFloor() { AddSurface("Floor", {0.0f, -0.1f, 0.0f}, {20.0f, 0.2f, 20.0f}); }
    // Covers x from -0.5 to 0.5 and z from -4 to 4, so it blocks the straight line from x = -5 to
    // the goal but leaves a way round both ends. The object is returned so that a test can switch
    // it off.
    GameObject& AddWall() {
        return AddSurface("Wall", {0.0f, 1.25f, 0.0f}, {1.0f, 2.5f, 8.0f}, false).GetGameObject();
    }
    NavMeshAgent& AddAgent(const glm::vec3& position, const std::string& name = "Walker") {
        GameObject& object = CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto* agent = object.AddComponent<NavMeshAgent>();
        // At 2 units a second the 10 units from x = -5 to the goal take about 5 seconds, which the
        // step counts in the tests must leave room for.
        agent->speed = 2.0f;
        return *agent;
    }
    NavigationSystem& Navigation() { return GetWorld().System<NavigationSystem>(); }

    const glm::vec3 goal{5.0f, 0.0f, 0.0f};
};

TEST_F(NavigationSystemTest, AgentWalksItsObjectAroundTheWallAndFacesWhereItWalks) {
    AddFloor();
    AddWall();
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    agent.stoppingDistance = 0.25f;
    ASSERT_TRUE(agent.SetDestination(goal));
    float widest = 0.0f;
    glm::vec3 heading{0.0f};
    for (int frame = 0; frame < 1000; ++frame) {
        StepFrames(1);
        widest = std::max(widest, std::abs(agent.GetTransform().Position().z));
        // The heading is kept only while the agent really moves: near the end the velocity may
        // drop to zero, which can't be normalized, and the last good heading is the one to compare
        // with.
        if (glm::length(agent.Velocity()) > 0.5f) {
            heading = glm::normalize(agent.Velocity());
        }
    }
    const glm::vec3 at = agent.GetTransform().Position();
    // The wall ends at z = 4, so the agent has to swing wider than that to get past.
    EXPECT_GT(widest, 4.0f);
    EXPECT_LE(Flat(at, goal), 0.25f + 0.05f);
    EXPECT_NEAR(at.y, 0.0f, 0.1f);
    // Arriving within the stopping distance doesn't drop the path, so the remaining distance still
    // reads as the gap left to the goal.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), Flat(at, goal), 0.05f);
    // Facing the way it walked its last stretch.
    EXPECT_LT(glm::distance(agent.GetTransform().Rotation() * glm::vec3{0.0f, 0.0f, 1.0f}, heading), 0.05f);
}

TEST_F(NavigationSystemTest, WithoutRotationUpdatesTheObjectKeepsItsOwnFacing) {
    AddFloor();
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    agent.updateRotation = false;
    // Turning +Z by -90 degrees about Y gives -X, the opposite of the walk towards +X, so any
    // turning by the agent would show.
    const glm::quat facing = glm::angleAxis(glm::radians(-90.0f), glm::vec3{0.0f, 1.0f, 0.0f});
    agent.GetTransform().SetRotation(facing);
    agent.SetDestination(goal);
    StepSeconds(3.0);
    EXPECT_GT(agent.GetTransform().Position().x, -3.0f);
    EXPECT_LT(
        glm::distance(agent.GetTransform().Rotation() * glm::vec3{0, 0, 1}, facing * glm::vec3{0, 0, 1}),
        1e-4f);
}

TEST_F(NavigationSystemTest, FieldsTakeEffectAtTheNextStep) {
    AddFloor();
    NavMeshAgent& agent = AddAgent({-8.0f, 0.0f, 0.0f});
    // The way is 16 units and at most 5 are walked in the first three seconds, so the speed checks
    // are taken well before arrival.
    agent.SetDestination({8.0f, 0.0f, 0.0f});
    StepSeconds(2.0);
    EXPECT_NEAR(glm::length(agent.Velocity()), 2.0f, 0.05f);
    agent.speed = 1.0f;
    StepSeconds(1.0);
    EXPECT_NEAR(glm::length(agent.Velocity()), 1.0f, 0.05f);
    agent.isStopped = true;
    // This second lets the agent come to rest before its position is noted; the next one shows
    // that it holds still, with the path kept.
    StepSeconds(1.0);
    const glm::vec3 held = agent.GetTransform().Position();
    StepSeconds(1.0);
    EXPECT_LT(Flat(agent.GetTransform().Position(), held), 0.001f);
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavigationSystemTest, MovingTheObjectByHandWarpsTheAgentWhichCarriesOn) {
    AddFloor();
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    agent.stoppingDistance = 0.25f;
    agent.SetDestination(goal);
    StepSeconds(1.0);
    agent.GetTransform().SetPosition({2.0f, 0.0f, 6.0f});
    StepFrames(1);
    // The tolerance leaves room for the little the agent walks on in that same frame.
    EXPECT_LT(Flat(agent.GetTransform().Position(), {2.0f, 0.0f, 6.0f}), 0.1f);
    // From (2, 6) to (5, 0) is about 6.7 units, some 3.4 seconds of walking, and no new
    // destination is given.
    StepSeconds(8.0);
    EXPECT_LE(Flat(agent.GetTransform().Position(), goal), 0.3f);
}

TEST_F(NavigationSystemTest, WarpPlacesObjectAndAgentAndClearsThePath) {
    AddFloor();
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    agent.SetDestination(goal);
    StepSeconds(0.5);
    ASSERT_TRUE(agent.Warp({3.0f, 0.0f, -3.0f}));
    EXPECT_LT(Flat(agent.GetTransform().Position(), {3.0f, 0.0f, -3.0f}), 0.001f);
    EXPECT_FALSE(agent.HasPath());
    // With the path cleared there is nothing left to follow, so a further second must not move the
    // object.
    StepSeconds(1.0);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {3.0f, 0.0f, -3.0f}), 0.001f);
}

TEST_F(NavigationSystemTest, SwitchingASurfaceRebuildsTheMesh) {
    AddFloor();
    GameObject& wall = AddWall();
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    // Asking for the mesh here makes sure one with the wall in it exists before the wall goes;
    // otherwise the walk below wouldn't prove a rebuild. The sample radius of 0.3 stays inside the
    // wall's half width of 0.5, so nothing walkable is found.
    ASSERT_TRUE(Navigation().Mesh());
    EXPECT_FALSE(Navigation().Mesh()->SamplePosition({0.0f, 0.0f, 0.0f}, 0.3f));

    wall.SetActive(false);
    agent.SetDestination(goal);
    float widest = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        StepFrames(1);
        widest = std::max(widest, std::abs(agent.GetTransform().Position().z));
    }
    EXPECT_LT(widest, 0.1f) << "straight through where the wall stood";
    EXPECT_LT(Flat(agent.GetTransform().Position(), goal), 0.05f);
}

TEST_F(NavigationSystemTest, DestinationSetBeforeThereIsAMeshIsKeptUntilThereIsOne) {
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination(goal));
    EXPECT_FALSE(agent.SetDestination(goal));
    // While the request waits for a mesh the destination reads as infinity, although the goal
    // itself is remembered.
    EXPECT_EQ(agent.Destination(), glm::vec3(std::numeric_limits<float>::infinity()));
    const auto lines = log.Lines();
    const auto mentions = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("NavMeshAgent on Walker") != std::string::npos;
    });
    EXPECT_EQ(mentions, 1) << "logged once, not on every call";
    StepSeconds(1.0);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {-5.0f, 0.0f, 0.0f}), 0.001f);

    AddFloor();
    // SetDestination isn't called again: the goal kept from before is taken up once the floor
    // gives a mesh.
    StepSeconds(8.0);
    EXPECT_LT(Flat(agent.GetTransform().Position(), goal), 0.05f);
}

TEST_F(NavigationSystemTest, DisabledAgentStaysAndComesBackWhereItsObjectStands) {
    AddFloor();
    NavMeshAgent& agent = AddAgent({-5.0f, 0.0f, 0.0f});
    agent.SetDestination(goal);
    StepSeconds(1.0);
    agent.SetEnabled(false);
    // Disabling clears the velocity at once, without waiting for a step.
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    agent.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    StepSeconds(1.0);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {0.0f, 0.0f, 5.0f}), 0.001f);

    agent.SetEnabled(true);
    // Checked before any step: enabling alone has dropped the old path and set the destination to
    // where the object stands now.
    EXPECT_FALSE(agent.HasPath());
    EXPECT_LT(Flat(agent.Destination(), {0.0f, 0.0f, 5.0f}), 0.001f);
    StepSeconds(1.0);
    EXPECT_LT(Flat(agent.GetTransform().Position(), {0.0f, 0.0f, 5.0f}), 0.001f);
}

// Gives each test an empty cache folder and a way to build the same scene repeatedly, so that a
// second build can be told from a load.
class NavigationCacheTest : public NavigationSystemTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run side by side out of each other's
        // folder; clearing it first removes leftovers of an earlier run.
        dataFolder =
            fs::temp_directory_path() / ("navcache_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dataFolder);
    }
    void TearDown() override {
        // The base goes first, so the folder still exists while it tears down.
        NavigationSystemTest::TearDown();
        fs::remove_all(dataFolder);
    }
    std::vector<fs::path> CachedFiles() const {
        std::vector<fs::path> files;
        // The folder may not exist before the first mesh is stored, and iterating a missing one
        // would throw. The order of the entries is unspecified, so tests use the count or a single
        // file.
        if (fs::exists(dataFolder / "navmesh")) {
            for (const auto& entry : fs::directory_iterator(dataFolder / "navmesh")) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
    // A fresh build of the same scene, as after a restart.
    void Reload(double threshold, std::string_view sceneText) {
        // Folder, scene text and threshold are set before the scene is filled, so they apply to
        // the mesh that the call at the end asks for.
        Navigation().SetCache(dataFolder, sceneText);
        Navigation().SetCacheThreshold(threshold);
        Navigation().SetBuildSettings(NavBuildSettings{});
        GetWorld().ClearScene();
        AddFloor();
        AddWall();
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(Navigation().Mesh());
    }

    fs::path dataFolder;
};

TEST_F(NavigationCacheTest, SlowBuildIsCachedAndLoadedNextTime) {
    // A threshold of 0 milliseconds makes any build count as slow enough to store.
    Reload(0.0, "scene A");
    EXPECT_FALSE(Navigation().LastMeshFromCache());
    ASSERT_EQ(CachedFiles().size(), 1u);
    const auto built = Navigation().Mesh()->TileData();

    Reload(0.0, "scene A");
    EXPECT_TRUE(Navigation().LastMeshFromCache());
    EXPECT_EQ(Navigation().Mesh()->TileData(), built);
}

TEST_F(NavigationCacheTest, QuickBuildIsNotCached) {
    // No build comes near a billion milliseconds, so nothing is written, yet the build time is
    // still measured.
    Reload(1e9, "scene A");
    EXPECT_TRUE(CachedFiles().empty());
    EXPECT_GT(Navigation().LastBuildMilliseconds(), 0.0);
}

TEST_F(NavigationCacheTest, AnotherSceneTextOrOtherGeometryMissesTheCache) {
    Reload(0.0, "scene A");
    Reload(0.0, "scene B");
    EXPECT_FALSE(Navigation().LastMeshFromCache());
    EXPECT_EQ(CachedFiles().size(), 2u);

    // Scene A again, but with one more obstacle than when it was cached: rebuilt, and the stale file
    // replaced.
    Navigation().SetCache(dataFolder, "scene A");
    // The pillar covers 4.5 to 5.5 in x and z, so the sample at its centre with radius 0.3 fails
    // only if the new mesh knows about it.
    AddSurface("Pillar", {5.0f, 1.0f, 5.0f}, {1.0f, 2.0f, 1.0f}, false);
    ASSERT_TRUE(Navigation().Mesh());
    EXPECT_FALSE(Navigation().Mesh()->SamplePosition({5.0f, 0.0f, 5.0f}, 0.3f));
    EXPECT_FALSE(Navigation().LastMeshFromCache());
    // Still two files, one for each scene text: changed geometry doesn't add a third.
    EXPECT_EQ(CachedFiles().size(), 2u);
}

TEST_F(NavigationCacheTest, DamagedCacheIsRebuiltAndOverwritten) {
    Reload(0.0, "scene A");
    const fs::path file = CachedFiles().at(0);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh";
    LogCapture log;
    Reload(0.0, "scene A");
    EXPECT_FALSE(Navigation().LastMeshFromCache());
    EXPECT_TRUE(log.Contains("ignoring the cached mesh"));
    // The third load comes from the cache, which shows that the rebuild put a usable file in place
    // of the damaged one.
    Reload(0.0, "scene A");
    EXPECT_TRUE(Navigation().LastMeshFromCache());
}

} // namespace
} // namespace engine
