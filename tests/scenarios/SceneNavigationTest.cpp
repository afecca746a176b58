/*
 * Checks on the navigation mesh that visitors can walk from the street to the places the game
 * sends them, and that the upper floor becomes reachable only after it is bought. Targets are read
 * from the live scene and the registry, so a newly added stand, guard or waypoint is covered
 * without a change here. The mesh must be built with EnsureBuilt before a path is asked for.
 */
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vec3;

// In front of the lot, where visitors come from.
constexpr Vec3 STREET{0.0f, 0.0f, -16.5f};

// The spots a visitor is sent to, walked to from the street in front of the lot.
class SceneNavigationTest : public GameplaySceneWorld {
protected:
    // Each position is paired with a readable name, which the test uses as its trace so that a
    // failure tells which spot cannot be reached.
    std::vector<std::pair<std::string, Vec3>> Destinations() {
        std::vector<std::pair<std::string, Vec3>> spots;
        for (const auto& stand : registry->handlers) {
            spots.emplace_back(stand->GetGameObject().Path() + " stopping position",
                               stand->stoppingPosition->GetTransform().Position());
        }
        spots.emplace_back("peeking spot", registry->thiefPosition->GetTransform().Position());
        for (const auto& guard : registry->guards) {
            spots.emplace_back(guard->Path() + " post", guard->GetTransform().Position());
        }
        // Two levels deep: the children of Routes are the routes, and their children are the
        // waypoints.
        for (const engine::Transform* route : Find("Visitors/Routes").GetTransform().Children()) {
            for (const engine::Transform* waypoint : route->Children()) {
                spots.emplace_back(waypoint->GetGameObject().Path(), waypoint->Position());
            }
        }
        return spots;
    }
};

TEST_F(SceneNavigationTest, EveryStandRouteGuardPostAndThePeekingSpotCanBeWalkedTo) {
    auto& navigation = GetWorld().System<engine::NavigationSystem>();
    navigation.EnsureBuilt();
    engine::NavMesh* mesh = navigation.Mesh();
    ASSERT_NE(mesh, nullptr);
    // Reaching a spot on a mesh eroded by this radius keeps the visitor that far from every obstacle.
    EXPECT_GE(mesh->AgentRadius(), 0.4f);
    const auto spots = Destinations();
    // The 1 stands for the peeking spot. With four stands and two guards, for example, seven spots
    // exist without any waypoint, so at least eight are required.
    ASSERT_GT(spots.size(), registry->handlers.size() + registry->guards.size() + 1) << "no route waypoints";
    for (const auto& [what, spot] : spots) {
        SCOPED_TRACE(what);
        const engine::NavPath path = mesh->CalculatePath(STREET, spot);
        EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
        ASSERT_FALSE(path.corners.empty());
        // Compared on the ground plane only, so a small difference in height between the mesh and
        // the marker does not count.
        EXPECT_LT(glm::distance(Vec3(path.corners.back().x, 0.0f, path.corners.back().z),
                                Vec3(spot.x, 0.0f, spot.z)),
                  0.1f);
    }
}

TEST_F(SceneNavigationTest, OnceBuiltTheUpperFloorIsWalkedToUpTheRamp) {
    auto& navigation = GetWorld().System<engine::NavigationSystem>();
    const Vec3 upstairs{-4.0f, 4.7f, 10.0f};
    // EnsureBuilt runs and the mesh is fetched anew on each call, so the walk after the purchase
    // does not use a mesh pointer from before it.
    const auto walk = [&] {
        navigation.EnsureBuilt();
        return navigation.Mesh()->CalculatePath(STREET, upstairs);
    };
    // Height counts here, unlike above: a path ending on the ground floor right below the target
    // is 4.7 away and does not pass.
    const auto endsUpstairs = [&](const engine::NavPath& path) {
        return !path.corners.empty() && glm::distance(Vec3(path.corners.back()), upstairs) < 0.1f;
    };
    EXPECT_FALSE(endsUpstairs(walk()));

    ui->AddCash(150000);
    ui->BuyShowroomUpperFloorUpgrade();
    ui->ConfirmPending();
    ASSERT_TRUE(Shown("Showroom/Extensions/UpperFloor"));
    const engine::NavPath after = walk();
    EXPECT_EQ(after.status, engine::NavPathStatus::Complete);
    EXPECT_TRUE(endsUpstairs(after));
}

} // namespace
