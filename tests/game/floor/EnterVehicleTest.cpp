/*
 * Tests the trigger volume that lets the player get on a ride, by moving bodies into and out of it
 * and stepping the physics. What it did is read in two places: the get-on button in the interface,
 * and the ride and exit held by the registry. The fixture builds both before the ride and looks
 * them up after the first frame.
 */
#include "game/floor/EnterVehicle.h"

#include "engine/core/Transform.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "game/ui/GameUiTypes.h"
#include "services/bike/BikeController.h"
#include "tests/game/util/UtilTestWorld.h"

namespace {

// The volume is centred at z 2 and reaches from z 1 to 3, while the ride's own box ends at z 0.95,
// so INSIDE lies in the volume and clear of the ride.
constexpr engine::Vec3 INSIDE{0, 0.5f, 2};
constexpr engine::Vec3 OUTSIDE{20, 0.5f, 20};

// The ride with its get-on volume as a child, the registry and the interface's get-on button; bodies are
// moved in and out by hand, one physics step per frame.
class EnterVehicleTest : public UtilTestWorld {
protected:
    EnterVehicleTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        SetFrameTime(engine::Time::DEFAULT_FIXED_STEP);
        Build(R"({"name": "Registry", "components": [{"type": "ObjectPool"}, {"type": "GameManager"}]})");
        Build(R"({"name": "UI", "components": [{"type": "GUIManage", "carEnterBtn": "UI/carEnterBtn"}],
                  "children": [{"name": "carEnterBtn", "active": false}]})");
        Build(R"({"name": "Bike", "components": [
            {"type": "BoxCollider", "size": [0.5, 1.0, 1.9], "center": [0, 0.5, 0]},
            {"type": "CharacterMover"}, {"type": "BikeController"}],
          "children": [
            {"name": "GetOn", "position": [0, 0, 2], "components": [
               {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
               {"type": "EnterVehicle", "exitPosition": "Bike/Exit"}]},
            {"name": "Exit", "position": [1.5, 0, 0]}]})");
        StepFrames(1);
        registry = GameManager::Instance;
        entry = GetWorld().FindByPath("Bike/GetOn")->GetComponent<EnterVehicle>();
    }
    // Both statics would otherwise still point at objects of the finished world when the next test
    // starts. They are cleared after the base teardown, so components going down can still reach
    // them.
    void TearDown() override {
        UtilTestWorld::TearDown();
        GameManager::Instance = nullptr;
        GUIManage::Instance = nullptr;
    }

    // This overload hides the base one of the same name, hence the qualified call. Bodies start
    // OUTSIDE, so nothing enters the volume until a test moves it there.
    engine::GameObject& Body(const std::string& name, const std::string& tag,
                             engine::GameObject* parent = nullptr) {
        return UtilTestWorld::Body(name, tag, OUTSIDE, 0.5f, parent);
    }
    bool ButtonShown() { return GetWorld().FindByPath("UI/carEnterBtn")->ActiveSelf(); }

    GameManager* registry = nullptr;
    EnterVehicle* entry = nullptr;
};

TEST_F(EnterVehicleTest, ThePlayerWalkingInNamesTheRideAndItsExitAndWalkingOutHidesTheButton) {
    // The scene entry sets no rccv3, so the component has to find the controller among its
    // parents.
    ASSERT_TRUE(entry->rccv3) << "found on the ride above the volume";
    EXPECT_EQ(entry->rccv3.Get(), GetWorld().FindByPath("Bike")->GetComponent<BikeController>());

    engine::GameObject& player = Body("Player", "Player");
    player.GetTransform().SetPosition(INSIDE);
    StepFrames(1);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(registry->GetCarController(), entry->rccv3.Get());
    EXPECT_EQ(registry->GetCarExitPosition(), GetWorld().FindByPath("Bike/Exit"));

    player.GetTransform().SetPosition(OUTSIDE);
    StepFrames(1);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(registry->GetCarController(), entry->rccv3.Get())
        << "the registry keeps the ride last approached";
}

// The visitor has the wrong tag; the rider has the right one but hangs under the ride itself. Both
// are inside together, so a single hidden button and an empty registry cover the two cases.
TEST_F(EnterVehicleTest, VisitorsAndTheRidesOwnPartsAreIgnored) {
    engine::GameObject& visitor = Body("Visitor", "AI");
    visitor.GetTransform().SetPosition(INSIDE);
    engine::GameObject& rider = Body("Rider", "Player", GetWorld().FindByPath("Bike"));
    rider.GetTransform().SetPosition(INSIDE);
    StepFrames(3);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(registry->GetCarController(), nullptr);
}

} // namespace
