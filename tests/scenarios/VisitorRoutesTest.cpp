#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/visitors/AIController.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// A few minutes of the dealership's day.
constexpr double WATCH_SECONDS = 180.0;
// Farther than this from the walkable mesh, a walker has left the ground people may walk on.
constexpr float OFF_THE_WALKABLE_AREA = 0.6f;

// What one visitor did while it was watched.
struct Walk {
    AIController* visitor = nullptr;
    // The waypoints headed for, one entry each time the visitor reached one and turned to another.
    std::vector<int32_t> headedFor;
    float farthestOffTheMesh = 0.0f;
    float lowest = 0.0f;
    float highest = 0.0f;
};

// The dealership's visitors as the scene places them, watched walking their routes.
class VisitorRoutesTest : public GameplaySceneWorld {
protected:
    std::vector<AIController*> Visitors() {
        std::vector<AIController*> visitors;
        for (const engine::Transform* child : Find("Visitors").GetTransform().Children()) {
            if (auto* visitor = child->GetGameObject().GetComponent<AIController>()) {
                visitors.push_back(visitor);
            }
        }
        return visitors;
    }

    template <class Which> std::vector<Walk> Walkers(Which which) {
        std::vector<Walk> walks;
        for (AIController* visitor : Visitors()) {
            if (which(*visitor)) {
                walks.push_back(
                    {visitor, {visitor->currentWaypointIndex}, 0.0f, Height(*visitor), Height(*visitor)});
            }
        }
        return walks;
    }

    static float Height(const AIController& visitor) {
        return visitor.GetGameObject().GetTransform().Position().y;
    }

    // Steps the world, noting each walker's waypoints and how far it strays from the walkable mesh.
    void Watch(std::vector<Walk>& walks, double seconds) {
        auto& navigation = GetWorld().System<engine::NavigationSystem>();
        navigation.EnsureBuilt();
        engine::NavMesh* mesh = navigation.Mesh();
        ASSERT_NE(mesh, nullptr);
        for (double waited = 0.0; waited < seconds; waited += FrameTime()) {
            StepFrames(1);
            for (Walk& walk : walks) {
                if (walk.visitor->currentWaypointIndex != walk.headedFor.back()) {
                    walk.headedFor.push_back(walk.visitor->currentWaypointIndex);
                }
                const engine::Vec3 at = walk.visitor->GetGameObject().GetTransform().Position();
                const auto onMesh = mesh->SamplePosition(at, 2.0f);
                const float off = onMesh ? glm::distance(engine::Vec3(at.x, 0.0f, at.z),
                                                         engine::Vec3(onMesh->x, 0.0f, onMesh->z))
                                         : 2.0f;
                walk.farthestOffTheMesh = std::max(walk.farthestOffTheMesh, off);
                walk.lowest = std::min(walk.lowest, at.y);
                walk.highest = std::max(walk.highest, at.y);
            }
        }
    }

    // On the showroom's sales floor, or its side hall once built.
    bool Inside(const AIController& visitor) {
        const engine::Vec3 at = visitor.GetGameObject().GetTransform().Position();
        for (const char* path : {"Showroom/Floor", "Showroom/Extensions/SideHall/Floor"}) {
            const engine::GameObject& floor = Find(path);
            const auto* mesh = floor.GetComponent<engine::MeshRenderer>();
            if (!floor.ActiveInScene() || !mesh) {
                continue;
            }
            const engine::Vec3 centre = floor.GetTransform().Position();
            if (std::abs(at.x - centre.x) < mesh->size.x / 2 &&
                std::abs(at.z - centre.z) < mesh->size.z / 2) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> Inside() {
        std::vector<std::string> inside;
        for (AIController* visitor : Visitors()) {
            if (Inside(*visitor)) {
                inside.push_back(visitor->GetGameObject().Name());
            }
        }
        return inside;
    }
    // The visitors inside, watched over a stretch: all who were inside at any moment.
    std::set<std::string> InsideWhile(double seconds) {
        std::set<std::string> seen;
        for (double waited = 0.0; waited < seconds; waited += FrameTime()) {
            StepFrames(1);
            for (const std::string& name : Inside()) {
                seen.insert(name);
            }
        }
        return seen;
    }

    static bool WalksWithoutAgent(const AIController& visitor) { return !visitor.isUsingNavMesh; }
    static bool WalksAtRandom(const AIController& visitor) {
        return visitor.isRandomWaypointOnReachingCurrentWaypoint;
    }
};

TEST_F(VisitorRoutesTest, SomeVisitorsLoopSomeTurnBackSomeWanderAndSomeWalkWithoutAnAgent) {
    int looping = 0, turningBack = 0, random = 0, direct = 0;
    for (const AIController* visitor : Visitors()) {
        random += WalksAtRandom(*visitor);
        direct += WalksWithoutAgent(*visitor);
        if (!WalksAtRandom(*visitor)) {
            (visitor->isLoop ? looping : turningBack) += 1;
        }
    }
    EXPECT_GE(Visitors().size(), 16u);
    EXPECT_GE(looping, 2);
    EXPECT_GE(turningBack, 2);
    EXPECT_GE(random, 2);
    EXPECT_GE(direct, 2);
}

TEST_F(VisitorRoutesTest, RandomWalkersVisitSeveralWaypointsOutOfOrder) {
    std::vector<Walk> walks = Walkers(WalksAtRandom);
    ASSERT_GE(walks.size(), 2u);
    Watch(walks, WATCH_SECONDS);
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.visitor->GetGameObject().Path() + " walked to " +
                     ::testing::PrintToString(walk.headedFor));
        EXPECT_TRUE(walk.visitor->isUsingNavMesh);
        // Every waypoint but the last one headed for was reached.
        const std::set<int32_t> reached(walk.headedFor.begin(), walk.headedFor.end() - 1);
        EXPECT_GE(reached.size(), 4u);
        const auto n = static_cast<int32_t>(walk.visitor->Route().size());
        int outOfOrder = 0;
        for (size_t i = 1; i < walk.headedFor.size(); ++i) {
            const int32_t step = (walk.headedFor[i] - walk.headedFor[i - 1] + n) % n;
            outOfOrder += step != 1 && step != n - 1;
        }
        EXPECT_GE(outOfOrder, 2) << "a route walked in order, not at random";
    }
}

TEST_F(VisitorRoutesTest, WalkersWithoutAnAgentGoRoundTheirRoutesOnTheWalkableGround) {
    std::vector<Walk> walks = Walkers(WalksWithoutAgent);
    ASSERT_GE(walks.size(), 2u);
    for (const Walk& walk : walks) {
        engine::GameObject& object = walk.visitor->GetGameObject();
        EXPECT_EQ(object.GetComponent<engine::NavMeshAgent>(), nullptr) << object.Path();
        ASSERT_NE(object.GetComponent<engine::Rigidbody>(), nullptr) << object.Path();
        // A kinematic body is not moved by its velocity.
        EXPECT_FALSE(object.GetComponent<engine::Rigidbody>()->isKinematic) << object.Path();
    }
    Watch(walks, WATCH_SECONDS);
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.visitor->GetGameObject().Path() + " walked to " +
                     ::testing::PrintToString(walk.headedFor));
        // Stuck on a wall or on another walker, it would stop turning to new waypoints.
        EXPECT_GE(walk.headedFor.size(), 6u);
        EXPECT_LT(walk.farthestOffTheMesh, OFF_THE_WALKABLE_AREA);
        EXPECT_GT(walk.lowest, -0.1f);
        EXPECT_LT(walk.highest, 0.3f);
        EXPECT_EQ(walk.visitor->state, AIStates::Patrol);
    }
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(VisitorRoutesTest, WithTheShowroomOpenWalkersWithoutAnAgentAreCustomersWhoKeepToTheirRoutes) {
    // A priced bike on Stand1, so customers with an agent have somewhere to go.
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                      "type 3000", "press UI/PricingPanel/Confirm", "leave Showroom/Stands/Stand1"}));
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_TRUE(GameManager::IsShowroomOpen);
    std::vector<Walk> walks = Walkers(WalksWithoutAgent);
    ASSERT_GE(walks.size(), 2u);
    int customers = 0;
    for (const Walk& walk : walks) {
        EXPECT_NE(walk.visitor->type, AIType::Normal) << walk.visitor->GetGameObject().Path();
        customers += walk.visitor->type == AIType::Customer;
    }
    EXPECT_GE(customers, 1);

    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    bool choseAStand = false;
    const auto offered = [&] {
        for (const Walk& walk : walks) {
            choseAStand = choseAStand || walk.visitor->buyingPosition || walk.visitor->baseHandler;
        }
        return stand->isPriceOffered;
    };
    ASSERT_TRUE(StepUntil(offered, 300.0)) << "no customer made an offer";
    // Only walkers with an agent find their way to a stand.
    EXPECT_FALSE(choseAStand);
    ASSERT_NE(stand->customerObj.Get(), nullptr);
    EXPECT_TRUE(stand->customerObj->GetComponent<AIController>()->isUsingNavMesh);
    Watch(walks, 30.0);
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.visitor->GetGameObject().Path());
        EXPECT_EQ(walk.visitor->state, AIStates::Patrol);
        EXPECT_GE(walk.headedFor.size(), 2u) << "it stopped walking its route";
        EXPECT_LT(walk.farthestOffTheMesh, OFF_THE_WALKABLE_AREA);
    }
}

// The showroom's hours: closed, passers-by walk outside it; opened, those whose routes run through it walk
// in; closed again, everyone inside walks out and stays out.
TEST_F(VisitorRoutesTest, PassersByKeepOutOfAClosedShowroomWalkInWhenItOpensAndOutWhenItCloses) {
    ASSERT_FALSE(GameManager::IsShowroomOpen);
    EXPECT_EQ(InsideWhile(120.0), std::set<std::string>{}) << "walked in while it was closed";

    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_TRUE(GameManager::IsShowroomOpen);
    // With no bike for sale nobody is a buyer: who comes in, comes in by its route.
    EXPECT_GE(InsideWhile(60.0).size(), 4u);

    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_FALSE(GameManager::IsShowroomOpen);
    ASSERT_TRUE(StepUntil([&] { return Inside().empty(); }, 40.0))
        << ::testing::PrintToString(Inside()) << " still inside";
    EXPECT_EQ(InsideWhile(60.0), std::set<std::string>{}) << "came back in while it was closed";
    for (AIController* visitor : Visitors()) {
        EXPECT_EQ(visitor->type, AIType::Normal) << visitor->GetGameObject().Path();
    }
}

// A customer thinking over a bike when the showroom closes does not stay to make an offer.
TEST_F(VisitorRoutesTest, ClosingSendsAThinkingCustomerOutWithoutAnOffer) {
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press UI/PricingPanel/Confirm",
                      "leave Showroom/Stands/Stand1", "press GUIManage.showroomOpenCloseBtn"}));
    AIController* thinker = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (AIController* visitor : Visitors()) {
                if (visitor->state == AIStates::MakeDecision) {
                    thinker = visitor;
                }
            }
            return thinker != nullptr;
        },
        120.0));
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_EQ(thinker->state, AIStates::Patrol);
    StepSeconds(10.0);
    EXPECT_FALSE(Stand("Stand1")->isPriceOffered) << "an offer made at a closed showroom";
    EXPECT_FALSE(thinker->isOfferPlaced);
    ASSERT_TRUE(StepUntil([&] { return !Inside(*thinker); }, 40.0)) << "it stayed inside";
}

} // namespace
