/*
 * Checks that changing tyres in the workshop alters how both wheels look, and that the choice
 * survives leaving and reloading the game. A wheel's look is gathered by walking down its objects
 * and noting the material and size of each visible mesh. Looks hold plain values and no references
 * to the scene, so one taken before the reload can be compared with one taken after it.
 */
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

namespace {

constexpr const char* RIDE = "Lot/PlayerBikes/BikeRide_Sedan1";

// What a wheel looks like: the colours, gloss and sizes of the meshes drawn under it.
using Look = std::set<std::tuple<float, float, float, float, float>>;

// Hidden branches are skipped, so the tyre set that is not fitted adds nothing. Results gather in
// the caller's set throughout the recursion.
void Collect(engine::GameObject& object, Look& look) {
    if (!object.ActiveInScene()) {
        return;
    }
    if (const auto* mesh = object.GetComponent<engine::MeshRenderer>()) {
        const engine::Color& c = mesh->material.color;
        // Equal entries merge in the set: ten spokes of the same colour, gloss and x size count
        // once. Only x is noted of the size.
        look.insert({c.r, c.g, c.b, mesh->material.gloss, mesh->size.x});
    }
    for (engine::Transform* child : object.GetTransform().Children()) {
        Collect(child->GetGameObject(), look);
    }
}

class TyreSetTest : public GameplaySceneWorld {
protected:
    Look WheelLook(const std::string& wheel) {
        Look look;
        Collect(Find(std::string(RIDE) + "/Model/" + wheel), look);
        return look;
    }
};

TEST_F(TyreSetTest, TheSetFittedInTheWorkshopChangesBothWheelsAtOnceAndIsStillOnAfterTheGameIsLeft) {
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Pages/Sedan/Entry0", "wait 3.5",
                      "enter Lot/PlayerBikes/BikeRide_Sedan1/Entry", "press UI/PlayerControls/WorkshopBtn"}));
    const Look road = WheelLook("RearWheel");
    // Both looks are taken before the change, since the two wheels may differ from each other and
    // each is compared with itself.
    const Look roadFront = WheelLook("Steering/FrontWheel");
    // A wheel, not a disc: tread, sidewall, rim and spokes at least.
    EXPECT_GE(road.size(), 4u);

    ASSERT_TRUE(Play({"press UI/GarageControls/TyresB"}));
    const Look gumWall = WheelLook("RearWheel");
    EXPECT_NE(gumWall, road) << "the gum-wall set looks like the road set";
    EXPECT_NE(WheelLook("Steering/FrontWheel"), roadFront) << "the front wheel kept its old tyres";
    ASSERT_TRUE(Play({"press UI/GarageControls/Done", "frames 2"}));

    GetWorld().NotifyQuit();
    ASSERT_TRUE(Reload());
    ASSERT_EQ(registry->currentPlayerCar.Get(), &Find(RIDE));
    // The B set is stored as number 1. This checks the saved value, and the next line checks that
    // it was also applied to the meshes.
    EXPECT_EQ(Find(RIDE).GetComponent<CarModel>()->carReference.tyreNumber, 1);
    EXPECT_EQ(WheelLook("RearWheel"), gumWall) << "the bike came back on other tyres";

    // And back to the road set.
    ASSERT_TRUE(Play({"enter Lot/PlayerBikes/BikeRide_Sedan1/Entry", "press UI/PlayerControls/WorkshopBtn",
                      "press UI/GarageControls/TyresA"}));
    // Equality with the very first look shows that nothing of the gum-wall set stays behind.
    EXPECT_EQ(WheelLook("RearWheel"), road);
}

} // namespace
