/*
 * Instantiates the templates named by the game settings and the interface, and checks that each
 * one carries the components and references the game relies on. The lists come from
 * GameSettingsData, so a new bike or stand type is tested as soon as it is added there. Make does
 * the instantiating for all the tests, and each test then looks into the object it returns. The
 * bike and stand tests also require that the scene has logged no complaints by the end.
 */
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/WorldLabel.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/EnterVehicle.h"
#include "game/floor/GhostBase.h"
#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"
#include "services/bike/BikeController.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::GameObject;

// Every template the settings asset and the interface name, made as the game makes them, in the shipped
// dealership.
class ShippedTemplatesTest : public GameplaySceneWorld {
protected:
    // A missing template is reported here by name but does not stop the test, so null can be
    // returned and callers must check the result before using it.
    GameObject* Make(const std::string& name) {
        GameObject* made = GetWorld().System<engine::TemplateLibrary>().Instantiate(name);
        EXPECT_NE(made, nullptr) << name;
        return made;
    }
    // The result points into the settings' own lists, so it holds only as long as those lists are
    // not changed.
    static std::vector<const Car*> EveryBike() {
        const GameSettingsData& settings = GameSettingsData::Instance();
        std::vector<const Car*> bikes;
        // Looping over pointers to the lists avoids copying them. The addresses collected below
        // would dangle if they were taken from copies.
        for (const auto* catalogue :
             {&settings.SedanCars, &settings.LuxuarySedanCars, &settings.SuperCars, &settings.UsedCars}) {
            for (const Car& car : *catalogue) {
                bikes.push_back(&car);
            }
        }
        return bikes;
    }
    // An empty list passes, which is why the callers check the number of tyres as well.
    static bool AllSet(const std::vector<engine::Ref<GameObject>>& objects) {
        for (const auto& object : objects) {
            if (!object) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ShippedTemplatesTest, EveryBikeHasADisplayModelWithTwoTyreSetsAndARideThatCanBeGotOn) {
    const auto bikes = EveryBike();
    // Without this check an empty catalogue would let the loop run zero times and the test pass.
    ASSERT_FALSE(bikes.empty());
    for (const Car* bike : bikes) {
        SCOPED_TRACE(bike->carName);
        GameObject* display = Make(bike->carPrefab);
        GameObject* ride = Make(bike->playerCarPrefab);
        ASSERT_TRUE(display && ride);
        // The stand's display bike and the ride are separate templates, yet both need a CarModel
        // with two tyres in each set, one per wheel.
        for (GameObject* model : {display, ride}) {
            auto* placed = model->GetComponent<CarModel>();
            ASSERT_NE(placed, nullptr) << model->Name();
            EXPECT_EQ(placed->tyres1.size(), 2u);
            EXPECT_EQ(placed->tyres2.size(), 2u);
            EXPECT_TRUE(AllSet(placed->tyres1) && AllSet(placed->tyres2));
        }
        // A bike on a stand is only for show, so it must not bring a controller along; the ride
        // must have one on its root object.
        EXPECT_EQ(display->GetComponentInChildren<BikeController>(true), nullptr);
        auto* controller = ride->GetComponent<BikeController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->rider && controller->model && controller->steering &&
                    controller->chaseCamera);
        auto* entry = ride->GetComponentInChildren<EnterVehicle>(true);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->exitPosition);
    }
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(ShippedTemplatesTest, EveryStandTypeHasAWorkingStandAndAGhostThatIgnoresTheFloor) {
    // Taken from the ground object in the scene, so the check follows the floor if it is moved to
    // another layer.
    const int floorLayer = Find("Lot/Ground").Layer();
    const auto& types = GameSettingsData::Instance().carBases;
    ASSERT_FALSE(types.empty());
    for (const CarBase& type : types) {
        SCOPED_TRACE(type.baseName);
        GameObject* stand = Make(type.baseOrignalPrefab);
        GameObject* ghost = Make(type.baseGhostPrefab);
        ASSERT_TRUE(stand && ghost);
        auto* handler = stand->GetComponent<BaseHandler>();
        ASSERT_NE(handler, nullptr);
        // One expectation covers all the references, so a failure says that some reference is
        // unset but not which one.
        EXPECT_TRUE(handler->carPlacement && handler->stoppingPosition && handler->offeredSign &&
                    handler->money && handler->priceTitle && handler->sellPrice && handler->offeredTitle &&
                    handler->offerPrice);
        auto* volume = stand->GetComponent<engine::SphereCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        auto* judge = ghost->GetComponentInChildren<GhostBase>(true);
        ASSERT_NE(judge, nullptr);
        // The mask is shifted so that the floor's bit comes last. For layer 3 a mask of 8 gives 8
        // >> 3 = 1 and passes, while a mask of 4 gives 0.
        EXPECT_EQ((judge->layer >> floorLayer) & 1u, 1u);
    }
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(ShippedTemplatesTest, TheUsedBikeEntryShowsOneOfThePlayersOwnBikes) {
    // The name is read from the interface's own reference, so the test makes the same entry that
    // the used bikes page refers to.
    GameObject* entry = Make(ui->usedCarUIPrefab.name);
    ASSERT_NE(entry, nullptr);
    auto* item = entry->GetComponent<ShowInUI>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isUsedCar);
    EXPECT_TRUE(item->isPlayerUsedCar);
}

} // namespace
