/*
 * Places stands with the ghost that hangs in front of the walking player, and checks the cases
 * where placing succeeds, is refused, is cancelled or is cut short by a change of view. Each test
 * puts the rig somewhere, chooses the plain stand, and lets a few frames pass so that the ghost
 * can judge its spot before Place is pressed. The outcome is read from the cash, from the
 * registry's list of stands, which starts at four, and from the active ObjectPlacer.
 */
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPlacer.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vec3;

class StandPlacementTest : public GameplaySceneWorld {
protected:
    // Puts the walking rig somewhere, facing along the given turn about the vertical.
    void StandAt(const Vec3& position, float yaw) {
        engine::Transform& rig = Find("FPS_Player").GetTransform();
        rig.SetPosition(position);
        rig.SetRotation(engine::FromEuler({0.0f, yaw, 0.0f}));
        // The rig was moved through its transform, so the physics has to be told before the next
        // query, or it would still work with the old position.
        GetWorld().System<engine::PhysicsSystem>().SyncTransforms();
    }
    // Chooses the plain stand in the stands panel and lets the ghost judge its spot.
    bool ChoosePlainStand() {
        // The frames at the end are needed: wasValidPosition is read or Place pressed right after
        // this, and the ghost must have been tested at its new spot by then.
        return Play({"frames 2", "press GUIManage.basesBtn", "press UI/BasesPanel/List/Entry0", "frames 3"});
    }
    ObjectPlacer* Placer() { return GameManager::objectPlacer.Get(); }
};

TEST_F(StandPlacementTest, AStandPlacedInTheAisleStandsUprightFacingThePlayerAndTakesABike) {
    StandAt({0.0f, 0.5f, 2.0f}, 0.0f);
    ASSERT_TRUE(ChoosePlainStand());
    ASSERT_NE(Placer(), nullptr);
    EXPECT_TRUE(Shown(ui->placementBtn));
    EXPECT_FALSE(Shown(ui->basesPanel));
    GameObject* ghost = Placer()->ghostInstance.Get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->Name(), "StandGhost_Basic");
    EXPECT_TRUE(Placer()->wasValidPosition);

    ASSERT_TRUE(Play({"press UI/Actions/PlacementBtn/Place"}));
    // The plain stand costs 2000, taken from the opening 60000.
    EXPECT_EQ(Cash(), "58000");
    EXPECT_FALSE(Shown(ui->placementBtn));
    // Placing only switches the ghost off, so the pointer taken before can still be read here.
    EXPECT_FALSE(ghost->ActiveSelf());
    ASSERT_EQ(registry->handlers.size(), 5u);
    // A new stand is added at the end of the list, after the four that the scene starts with.
    BaseHandler* placed = registry->handlers.back().Get();
    ASSERT_NE(placed, nullptr);
    // The parent matters for the steps below, which find the new stand under Showroom/Stands by
    // its path.
    EXPECT_EQ(placed->GetGameObject().GetTransform().Parent(), &Find("Showroom/Stands").GetTransform());
    // The bike spot is on top of the plinth and the visitors' spot on the floor, on the player's side.
    const Vec3 top = placed->carPlacement->GetTransform().Position();
    const Vec3 stop = placed->stoppingPosition->GetTransform().Position();
    EXPECT_NEAR(top.y, 0.2f, 0.02f);
    EXPECT_NEAR(stop.y, 0.0f, 0.02f);
    EXPECT_NEAR(top.x, 0.0f, 0.02f);
    // The player looks along +z, so the side facing them has the smaller z. With the rig at z 2
    // and the stand near z 5, visitors stop near z 3.1.
    EXPECT_NEAR(stop.z, top.z - 1.9f, 0.02f);

    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand_Basic", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0"}));
    ASSERT_NE(placed->placedCar.Get(), nullptr);
    EXPECT_NEAR(placed->placedCar->GetTransform().Position().y, 0.2f, 0.02f);
    EXPECT_TRUE(Shown(ui->pricingPanel));
}

TEST_F(StandPlacementTest, AGhostOverAStandOrThroughAWallPlacesNothing) {
    // With the ghost some 3 m ahead, yaw 0 takes it from z 1.5 to about 4.5 and from 18 to about
    // 21, while yaw 180 takes it from 2.5 to about -0.5.
    struct Spot {
        const char* what;
        Vec3 rig;
        float yaw;
    };
    // The ghost hangs a little over 3 m in front of the rig; the rig stands clear of every stand's volume.
    for (const Spot& spot : {Spot{"over a stand", {-7.0f, 0.5f, 1.5f}, 0.0f},
                             Spot{"through the back wall", {0.0f, 0.5f, 18.0f}, 0.0f},
                             Spot{"in the glass front", {-4.0f, 0.5f, 2.5f}, 180.0f}}) {
        SCOPED_TRACE(spot.what);
        StandAt(spot.rig, spot.yaw);
        ASSERT_TRUE(ChoosePlainStand());
        EXPECT_FALSE(Placer()->wasValidPosition);
        ASSERT_TRUE(Play({"press UI/Actions/PlacementBtn/Place"}));
        EXPECT_EQ(Cash(), "60000");
        EXPECT_EQ(registry->handlers.size(), 4u);
        // A refused placement stays open so that the player can try another spot. It must be
        // cancelled before the next round chooses a stand again.
        EXPECT_TRUE(Shown(ui->placementBtn));
        ASSERT_TRUE(Play({"press UI/Actions/PlacementBtn/Cancel"}));
        EXPECT_FALSE(Shown(ui->placementBtn));
    }
}

TEST_F(StandPlacementTest, OnceBuiltTheUpperFloorTakesStandsLikeTheGroundFloor) {
    ui->AddCash(150000);
    // The purchase only becomes pending here and goes through with ConfirmPending, so the cash has
    // to be there beforehand.
    ui->BuyShowroomUpperFloorUpgrade();
    ui->ConfirmPending();
    // On the upper floor's slab, the ghost well clear of its walls.
    StandAt({-4.0f, 5.2f, 8.0f}, 0.0f);
    ASSERT_TRUE(ChoosePlainStand());
    ASSERT_NE(Placer(), nullptr);
    EXPECT_TRUE(Placer()->wasValidPosition);
    ASSERT_TRUE(Play({"press UI/Actions/PlacementBtn/Place"}));
    ASSERT_EQ(registry->handlers.size(), 5u);
    BaseHandler* placed = registry->handlers.back().Get();
    ASSERT_NE(placed, nullptr);
    // The floor lies at 4.7, which is the rig's 5.2 less the 0.5 between its origin and its feet.
    // A stand dropped to the ground floor would be near 0.
    EXPECT_NEAR(placed->GetGameObject().GetTransform().Position().y, 4.7f, 0.02f);
    EXPECT_NEAR(placed->stoppingPosition->GetTransform().Position().y, 4.7f, 0.02f);
}

TEST_F(StandPlacementTest, ASwitchOfViewEndsThePlacementAndNoGhostHangsOnEitherRig) {
    StandAt({0.0f, 0.5f, 2.0f}, 0.0f);
    ASSERT_TRUE(ChoosePlainStand());
    // Kept because the checks after the switch are about the first-person rig's placer, whichever
    // placer GameManager then points to.
    ObjectPlacer* walking = Placer();
    ASSERT_NE(walking, nullptr);
    GameObject* ghost = walking->ghostInstance.Get();
    ASSERT_NE(ghost, nullptr);

    ASSERT_TRUE(Play({"press UI/HUD/TopBar/ViewThird", "frames 2"}));
    EXPECT_FALSE(walking->placingObject);
    // Checked through the whole scene and not by the ghost's own flag. The second check, after the
    // return to first person, catches a ghost that was hidden only because its rig was.
    EXPECT_FALSE(ghost->ActiveInScene());
    EXPECT_FALSE(Shown(ui->placementBtn)) << "no Place or Cancel for a placement that is over";
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/ViewFirst", "frames 2"}));
    EXPECT_FALSE(walking->placingObject);
    EXPECT_FALSE(ghost->ActiveInScene()) << "nothing hangs in front of the player on coming back";

    // A cancel ends it on both rigs too.
    ASSERT_TRUE(ChoosePlainStand());
    ASSERT_TRUE(Play({"press UI/Actions/PlacementBtn/Cancel"}));
    // Both placers are fetched from their rigs, since Placer() gives just one of them and a ghost
    // left on the other would go unnoticed.
    for (const char* rig : {"FPS_Player", "TPS_Player"}) {
        SCOPED_TRACE(rig);
        const ObjectPlacer* placer = Find(rig).GetComponentInChildren<ObjectPlacer>(true);
        ASSERT_NE(placer, nullptr);
        EXPECT_FALSE(placer->placingObject);
        EXPECT_EQ(placer->ghostInstance.Get(), nullptr);
    }
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

} // namespace
