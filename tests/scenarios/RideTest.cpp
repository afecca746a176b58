/*
 * Follows the player's own bike from purchase to resale in the full gameplay scene, driving it
 * with scripted Play steps and reading the outcome from the interface, the registry and the scene
 * objects. Each test begins by buying the first commuter entry at the office computer, which
 * leaves 57000 in cash. Getting on needs the bike's Entry volume to be entered before the enter
 * button is pressed, and the workshop and the sale are reached from the walking player's controls.
 * Later steps build on the state left by earlier ones, so their order matters.
 */
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/RichText.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "services/bike/BikeController.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* RIDE = "Lot/PlayerBikes/BikeRide_Sedan1";

class RideTest : public GameplaySceneWorld {
protected:
    // At the office computer, buys the cheapest commuter bike (3000) to ride.
    bool BuyRide() {
        // The wait of 3.5 seconds outlasts the delivery shot, during which the player's inputs are
        // disabled. Without it the next steps of a test would run into the shot.
        return Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                     "press UI/Computer/Pages/Sedan/Entry0", "wait 3.5"});
    }
    float DistanceBetween(const std::string& a, const std::string& b) {
        // Height is left out because the first-person rig's origin sits above its feet. In three
        // dimensions a rig standing exactly on the exit point would still miss the 0.01 limit.
        const Vec3 d = Find(a).GetTransform().Position() - Find(b).GetTransform().Position();
        return glm::length(Vec3(d.x, 0.0f, d.z));
    }
};

TEST_F(RideTest, ABikeBoughtAtTheComputerIsDeliveredToTheParkingSpot) {
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea"}));
    EXPECT_TRUE(Shown("UI/Actions/ComputerBtn"));
    ASSERT_TRUE(Play({"press UI/Actions/ComputerBtn"}));
    EXPECT_TRUE(Shown(ui->computer));
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Sedan/Entry0"}));
    // The opening 60000 less the price of 3000.
    EXPECT_EQ(Cash(), "57000");
    ASSERT_EQ(registry->playerCars.size(), 1u);
    // Comparing addresses proves that the registry's current ride is the very object in the scene,
    // not just one of the same kind.
    EXPECT_EQ(registry->currentPlayerCar.Get(), &Find(RIDE));
    EXPECT_LT(DistanceBetween(RIDE, "Lot/Parking/Spot"), 0.01f);
    EXPECT_TRUE(Shown(ui->deliveredCar));
    EXPECT_TRUE(Shown(registry->ParkingCutscene));
    EXPECT_FALSE(Shown(ui->computer)) << "the delivery shot is not played behind the computer";
    EXPECT_FALSE(registry->PlayerInputs->Enabled()) << "nobody walks off during the shot";
    // The delivery shot ends by itself, and gives the player back their feet.
    StepSeconds(3.5);
    EXPECT_FALSE(Shown(registry->ParkingCutscene));
    EXPECT_TRUE(registry->PlayerInputs->Enabled());
    // A second ride is refused while the first one is owned.
    ASSERT_TRUE(Play({"press UI/Actions/ComputerBtn", "press UI/Computer/Pages/Sedan/Entry1"}));
    EXPECT_TRUE(Shown(ui->previousFirst));
    // The refusal has to come before any payment, so the balance is the same as after the first
    // purchase.
    EXPECT_EQ(Cash(), "57000");
}

// The rider is the player while riding: the walking figure is hidden, a change of view waits for getting off,
// and getting off brings the chosen rig back at the exit.
TEST_F(RideTest, WhileRidingTheWalkingFigureIsHiddenAndComesBackInTheChosenView) {
    ASSERT_TRUE(BuyRide());
    // The third-person view is chosen before getting on, so the first-person rig seen after
    // getting off can only come from the switch made during the ride.
    ASSERT_TRUE(
        Play({"press UI/HUD/TopBar/ViewThird", "frames 2", "enter Lot/PlayerBikes/BikeRide_Sedan1/Entry",
              "press GUIManage.carEnterBtn", "frames 2"}));
    const std::string rider = std::string(RIDE) + "/Model/Rider";
    EXPECT_TRUE(Shown(rider));
    EXPECT_FALSE(Shown("TPS_Player"));
    EXPECT_FALSE(Shown("FPS_Player"));
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/ViewFirst", "frames 2"}));
    EXPECT_FALSE(Shown("FPS_Player")) << "still riding";
    ASSERT_TRUE(Play({"press GUIManage.carExitBtn", "frames 2"}));
    EXPECT_FALSE(Shown(rider));
    EXPECT_TRUE(Shown("FPS_Player"));
    EXPECT_FALSE(Shown("TPS_Player"));
    EXPECT_LT(DistanceBetween("FPS_Player", std::string(RIDE) + "/Entry/ExitPoint"), 0.01f);
}

TEST_F(RideTest, TheRideIsRiddenServicedSoldAsUsedAndPutOnAStandForNothing) {
    ASSERT_TRUE(BuyRide());
    ASSERT_TRUE(Play({"enter Lot/PlayerBikes/BikeRide_Sedan1/Entry"}));
    EXPECT_TRUE(Shown(ui->carEnterBtn));
    EXPECT_TRUE(Shown("UI/PlayerControls/WorkshopBtn"));

    // Kept as a pointer because the object is checked once more after the sale, when it has been
    // switched off.
    GameObject* ride = &Find(RIDE);
    auto* bike = ride->GetComponent<BikeController>();
    ASSERT_NE(bike, nullptr);
    EXPECT_FALSE(Shown(bike->rider)) << "nobody sits on a parked bike";
    ASSERT_TRUE(Play({"press GUIManage.carEnterBtn"}));
    EXPECT_TRUE(Shown(bike->rider)) << "the player is seen on the bike they ride";
    EXPECT_TRUE(bike->canControl);
    EXPECT_TRUE(Shown(ui->carControls));
    EXPECT_FALSE(Shown(ui->playerControls));
    // Copied by value before the throttle is pressed, as the start of the distance measured below.
    const Vec3 parked = Find(RIDE).GetTransform().Position();
    auto& input = GetWorld().System<engine::Input>();
    input.InjectKeyDown(engine::KeyCode::Up);
    StepSeconds(1.0);
    input.InjectKeyUp(engine::KeyCode::Up);
    // One second of throttle must carry the bike more than one unit, which rules out mere settling
    // on its wheels.
    EXPECT_GT(glm::length(Find(RIDE).GetTransform().Position() - parked), 1.0f);
    ASSERT_TRUE(Play({"press GUIManage.carExitBtn", "frames 2"}));
    EXPECT_FALSE(bike->canControl);
    EXPECT_FALSE(Shown(bike->rider));
    EXPECT_TRUE(Shown(ui->playerControls));
    EXPECT_LT(DistanceBetween("FPS_Player", std::string(RIDE) + "/Entry/ExitPoint"), 0.01f);

    // Servicing costs nothing now; the cost and the better price travel with the bike.
    ASSERT_TRUE(Play({"press UI/PlayerControls/WorkshopBtn"}));
    EXPECT_TRUE(Shown(ui->garageControls));
    EXPECT_LT(DistanceBetween(RIDE, "Lot/Workshop/Bay"), 0.01f);
    ASSERT_TRUE(Play({"press UI/GarageControls/Service", "press UI/GarageControls/TyresB"}));
    // The total for the service and the B tyres together. The same 400 is later found in the sold
    // bike's carMaintainaceCost.
    EXPECT_EQ(ui->maintainaceCost->text, "400");
    EXPECT_TRUE(Shown(std::string(RIDE) + "/Model/RearWheel/Tyre2"));
    EXPECT_FALSE(Shown(std::string(RIDE) + "/Model/RearWheel/Tyre1"));
    ASSERT_TRUE(Play({"press UI/GarageControls/Done", "frames 2"}));
    EXPECT_FALSE(Shown(ui->garageControls));
    EXPECT_LT(DistanceBetween(RIDE, "Lot/Parking/Spot"), 0.01f);
    // The 400 is only recorded on the bike, so the cash is still what the purchase left.
    EXPECT_EQ(Cash(), "57000");

    ASSERT_TRUE(Play({"press UI/PlayerControls/SellBikeBtn"}));
    EXPECT_TRUE(registry->playerCars.empty());
    ASSERT_EQ(registry->playerUsedCars.size(), 1u);
    // A copy, not a reference: putting the bike on a stand empties playerUsedCars, and a reference
    // into it would dangle by the time it is compared with purchasedCars.
    const Car used = registry->playerUsedCars[0];
    EXPECT_TRUE(used.isUsedCar);
    EXPECT_EQ(used.carMaintainaceCost, 400);
    EXPECT_EQ(used.increasedWithMaintainace, 700);
    EXPECT_TRUE(Shown(ui->addedforSale));
    // The notice for an empty list follows playerUsedCars: off while one bike is in it, on again
    // once that bike has gone to the stand.
    EXPECT_FALSE(ui->notAnyCar->ActiveSelf());
    EXPECT_FALSE(ride->ActiveSelf());

    ASSERT_TRUE(
        Play({"enter Showroom/Stands/Stand2", "press GUIManage.carBuyBtn", "press UI/BaseCarsPanel/Tabs/Used",
              "press UI/BaseCarsPanel/Pages/Used/List/UsedCarEntry"}));
    // The player already owns the used bike, so choosing it for the stand takes no money, unlike a
    // new bike from the catalogue pages.
    EXPECT_EQ(Cash(), "57000");
    EXPECT_TRUE(registry->playerUsedCars.empty());
    ASSERT_EQ(registry->purchasedCars.size(), 1u);
    EXPECT_EQ(registry->purchasedCars[0], used);
    EXPECT_TRUE(Shown(ui->pricingPanel));
    // The expected text is worked out from the copy, so it also shows that the price survived the
    // move from one list to the other.
    EXPECT_EQ(ui->carRetailPrice->text, std::to_string(used.UsedCarPrice()));
    EXPECT_TRUE(ui->notAnyCar->ActiveSelf());
}

} // namespace
