/*
 * Checks what a finished NavMesh answers and how it survives a trip to disk. The first tests ask
 * for paths and samples on small scenes, covering complete, partial and invalid results. The file
 * tests save a mesh and load it back, then feed the loader altered bytes and expect a refusal with
 * a matching log message. Those tests share a fixture that gives each one its own temporary
 * directory.
 */
#include "engine/nav/NavMesh.h"

#include "NavTestScenes.h"
#include "engine/core/Log.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace navtest;

// Tests 101 evenly spaced points, so a 10 m segment is checked every 0.1 m and a shorter clip of a
// corner could slip through. The comparisons are strict: a path that only touches a face does not
// count as crossing.
bool CrossesWall(const glm::vec3& a, const glm::vec3& b) {
    // Samples the segment against the wall's footprint (|x| < 0.5, |z| < 4).
    for (int i = 0; i <= 100; ++i) {
        const glm::vec3 p = glm::mix(a, b, i / 100.0f);
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 4.0f) {
            return true;
        }
    }
    return false;
}

TEST(NavMeshTest, PathGoesAroundTheObstacle) {
    auto mesh = FloorWithWall();
    const auto path = mesh->CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The corners include both start and end, so going round the wall needs at least one more
    // between them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(Flat(path.corners.front(), {-5.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    EXPECT_NEAR(Flat(path.corners.back(), {5.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i])) << "segment " << i;
    }
}

TEST(NavMeshTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    NavGeometry geometry{{Floor()}, Ring()};
    auto mesh = BuildMesh(geometry);
    // The ring's inside is walkable, just not from outside.
    ASSERT_TRUE(mesh->SamplePosition({6.0f, 0.0f, 6.0f}, 0.1f));

    const auto path = mesh->CalculatePath({-5.0f, 0.0f, -5.0f}, {6.0f, 0.0f, 6.0f});
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    const glm::vec3 end = path.corners.back();
    // Outside the ring (outer half size 1.2) by the agent radius, on the side facing the start.
    EXPECT_GT(std::max(std::abs(end.x - 6.0f), std::abs(end.z - 6.0f)), 1.2f + 0.3f);
    // The ring's own corner is 1.2 * sqrt(2), about 1.7 m, from its centre. The limit of 2.6
    // leaves about 0.9 m for the agent radius and still rejects an end that stopped far short of
    // the ring.
    EXPECT_LT(Flat(end, {6.0f, 0.0f, 6.0f}), 2.6f);
}

TEST(NavMeshTest, DestinationInsideAnObstacleResolvesToItsEdge) {
    auto mesh = FloorWithWall();
    // Nearer the wall's left face than its right one.
    const auto path = mesh->CalculatePath({-5.0f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f});
    ASSERT_NE(path.status, NavPathStatus::Invalid);
    // The left face is at x = -0.5, only 0.3 m from the requested point against 0.7 m for the
    // right one. The walkable edge is expected a further 0.4 m out, at -0.9.
    EXPECT_NEAR(path.corners.back().x, -0.9f, 0.15f);
}

TEST(NavMeshTest, OffMeshPointsGiveNoPathAndNoSample) {
    auto mesh = FloorWithWall();
    EXPECT_EQ(mesh->CalculatePath({100.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 5.0f}).status, NavPathStatus::Invalid);
    EXPECT_FALSE(mesh->SamplePosition({0.0f, 5.0f, 5.0f}, 1.0f));
    // This point is on the floor, so only the negative range can make the sample fail.
    EXPECT_FALSE(mesh->SamplePosition({0.0f, 0.0f, 5.0f}, -1.0f));
    const auto below = mesh->SamplePosition({0.0f, -0.5f, 5.0f}, 1.0f);
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->y, 0.0f, 0.1f);
}

// Gives each test a directory named after the process and the test, so parallel runs do not
// collide. SetUp only clears the path and does not create it; a test that writes files directly
// must create the directory first.
class NavMeshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("nav_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(NavMeshFileTest, SavedMeshLoadsBackIdenticalAndAnswersTheSame) {
    auto built = FloorWithWall();
    // Neither the test directory nor "cache" exists yet, so saving has to create both.
    const fs::path file = dir_ / "cache" / "nav.bin";
    ASSERT_TRUE(built->SaveToFile(file));
    EXPECT_FALSE(fs::exists(fs::path(file).concat(".tmp")));

    auto loaded = NavMesh::LoadFromFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->TileData(), built->TileData());
    EXPECT_EQ(loaded->Serialize(), built->Serialize());
    const auto a = built->CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    const auto b = loaded->CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(a.status, b.status);
    // The corners are compared exactly, without a tolerance, because identical tile bytes should
    // give identical paths.
    EXPECT_EQ(a.corners, b.corners);
    EXPECT_FLOAT_EQ(loaded->AgentRadius(), NavBuildSettings{}.agentRadius);
}

TEST_F(NavMeshFileTest, DamagedOrMissingCacheIsRefusedWithAReason) {
    const auto good = FloorWithWall()->Serialize();
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    auto unknown = good;
    // Changing the first byte must be reported as an unknown format and not as damage, so this
    // case also pins down which check speaks first.
    unknown[0] = 'X';
    const std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<unsigned char> tiny(good.begin(), good.begin() + 5);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"flipped bit", flipped, "damaged"},
        {"cut short", cut, "damaged"},
        {"unknown format", unknown, "unknown format"},
        {"shorter than a header", tiny, "too short"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / (std::string(c.name) + ".bin");
        fs::create_directories(dir_);
        // The stream is a temporary, destroyed at the end of the statement. That flushes and
        // closes the file before LoadFromFile opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
        LogCapture log;
        EXPECT_FALSE(NavMesh::LoadFromFile(file)) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_TRUE(fs::exists(file)) << c.name << ": left for the caller to overwrite";
    }
    EXPECT_FALSE(NavMesh::LoadFromFile(dir_ / "missing.bin"));
}

TEST(NavMeshTest, TileWhoseCountsOverrunItsBytesIsRefused) {
    auto tile = FloorWithWall()->TileData();
    dtMeshHeader header;
    // The header sits at the front of the tile bytes. It is copied out and back because a byte
    // buffer is not a dtMeshHeader object to be edited in place.
    std::memcpy(&header, tile.data(), sizeof header);
    header.polyCount += 100000;
    std::memcpy(tile.data(), &header, sizeof header);
    LogCapture log;
    EXPECT_FALSE(NavMesh::FromTileData(tile));
    EXPECT_TRUE(log.Contains("not a valid Detour tile"));
}

TEST_F(NavMeshFileTest, SaveIntoAnUnwritablePlaceFailsWithoutPretending) {
    auto mesh = FloorWithWall();
    fs::create_directories(dir_);
    // A regular file stands where the parent directory should be. Unlike a permission bit, this
    // stops the save even when the tests run as root.
    const fs::path blocker = dir_ / "file";
    std::ofstream(blocker) << "x";
    LogCapture log;
    EXPECT_FALSE(mesh->SaveToFile(blocker / "nav.bin"));
    EXPECT_TRUE(log.Contains("could not write"));
}

} // namespace
} // namespace engine
