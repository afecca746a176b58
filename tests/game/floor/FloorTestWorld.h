#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/ui/UiTypes.h"
#include "game/core/Car.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "game/ui/GameUiTypes.h"
#include "game/visitors/AIController.h"
#include "game/visitors/GameVisitorTypes.h"
#include "services/rigs/RigTypes.h"
#include "tests/game/floor/StandEntry.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

// A showroom floor as a scene gives it: the registry with its pool, stands with their trigger, labels and
// signs, the interface's stand buttons and notices (all hidden at first), and visitors that stay put. Build
// only creates; nothing has had its first frame until the test steps, so fields set in between read as
// restored by a save.
class FloorTestWorld : public engine::TestWorld {
public:
    FloorTestWorld() {
        engine::RegisterUiTypes();
        RegisterRigTypes();
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        RegisterGameVisitorTypes();
        GameManager::IsShowroomOpen = false;
        Templates().Define("StandBike", engine::Json::parse(R"({"name": "StandBike"})"));
        Templates().Define("UsedEntry", engine::Json::parse(R"({"components": [{"type": "ShowInUI",
                                                   "isUsedCar": true, "isPlayerUsedCar": true}]})"));
    }
    void TearDown() override {
        engine::TestWorld::TearDown();
        GameManager::IsShowroomOpen = false;
        GameManager::ComputerNumber = 0;
    }

    engine::TemplateLibrary& Templates() { return GetWorld().System<engine::TemplateLibrary>(); }
    GameSettingsData& Settings() { return GameSettingsData::Instance(); }

    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* object = GetWorld().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : GetWorld().CreateObject("missing " + path);
    }
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }

    // The registry and its pool; `fields` adds to the registry's fields.
    GameManager& Registry(const std::string& fields = "") {
        registry = Build(R"({"name": "GameManager", "components": [
            {"type": "ObjectPool"}, {"type": "GameManager")" +
                         fields + "}]}")
                       .GetComponent<GameManager>();
        return *registry;
    }

    // The interface with the stand's buttons and notices, each a hidden child named like its field.
    GUIManage& Interface() {
        std::string fields = R"("usedCarsParent": "UI/UsedCars", "usedCarUIPrefab": "UsedEntry",
                                "updateCarPrice": "UI/updateCarPrice", "cash": "UI/cash")";
        std::string children = R"({"name": "UsedCars"},
            {"name": "updateCarPrice", "components": [{"type": "RichText"}]},
            {"name": "cash", "components": [{"type": "RichText"}]})";
        for (const char* name : {"carBuyBtn", "basesBtn", "updateCarPriceBtn", "carRotateBtn",
                                 "offerAcceptBtn", "offerPlaced", "carSold", "carStolen"}) {
            fields += std::string(R"(, ")") + name + R"(": "UI/)" + name + R"(")";
            children += std::string(R"(, {"name": ")") + name + R"(", "active": false})";
        }
        ui = Build(R"({"name": "UI", "components": [{"type": "GUIManage", )" + fields + R"(}],
                       "children": [)" +
                   children + "]}")
                 .GetComponent<GUIManage>();
        return *ui;
    }

    // The tests' stand, empty and registered with the registry.
    BaseHandler& Stand(const std::string& name, const engine::Vec3& position) {
        engine::GameObject& object = Build(StandEntry(name, name, position).dump());
        BaseHandler& stand = *object.GetComponent<BaseHandler>();
        if (registry) {
            registry->AddBaseToList(&stand);
        }
        return stand;
    }

    // As the computer shop stocks a stand: the record bought, a model from the pool on the placement point.
    engine::GameObject& Stock(BaseHandler& stand, const Car& car) {
        engine::GameObject* model = registry->objectPool->GetObject(engine::TemplateRef{"StandBike"});
        model->GetTransform().SetParent(&stand.carPlacement->GetTransform(), false);
        model->SetActive(true);
        stand.placedCar = model;
        stand.carReference = car;
        registry->AddPurchasedCarToList(car);
        return *model;
    }
    // Stocked and priced: for sale.
    engine::GameObject& ForSale(BaseHandler& stand, const Car& car, int32_t price) {
        engine::GameObject& model = Stock(stand, car);
        stand.SetCarPlaced(price);
        return model;
    }

    static Car Bike(const std::string& name, int32_t price, int32_t maintenance = 0) {
        Car car;
        car.carName = name;
        car.carPrefab = "StandBike";
        car.carPrice = price;
        car.carMaintainaceCost = maintenance;
        return car;
    }

    // A visitor of the given kind heading for `target`; its own moments are off, so it only answers calls.
    AIController& Visitor(const std::string& name, AIType type, engine::GameObject* target) {
        engine::GameObject& object = Build(R"({"name": ")" + name + R"(", "tag": "AI", "components": [
            {"type": "SphereCollider", "radius": 0.3}, {"type": "AIController", "enabled": false}]})");
        AIController& visitor = *object.GetComponent<AIController>();
        visitor.type = type;
        visitor.buyingPosition = target;
        return visitor;
    }

    GameManager* registry = nullptr;
    GUIManage* ui = nullptr;
};
