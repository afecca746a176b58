/*
 * Sets up a small dealership in a temporary folder and drives it through the interface's own
 * calls, so that tests can trade, save and load again. The constructor swaps the catalogues of the
 * shared settings object, writes the scene to disk and defines the templates that scene and
 * catalogue refer to by name. Start, which SetUp runs, then loads the scene, so all of that has to
 * be ready first. Trades that involve a stand pass it through the interface's currentBase, and
 * TearDown gives the settings their catalogues back.
 */
#include "tests/game/floor/DealershipSaveWorld.h"

#include "engine/ui/UiTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPlacer.h"
#include "game/ui/GUIManage.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/ShowInUI.h"
#include "game/util/GameUtilTypes.h"
#include "game/visitors/AIController.h"
#include "game/visitors/GameVisitorTypes.h"
#include "services/rigs/RigTypes.h"
#include "tests/game/floor/StandEntry.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// A bike model with a body (the child that carSize scales) and two tyre sets; a ride also has its controller,
// authored switched on so that only the registry's parking turns it off.
engine::Json BikeModel(bool isRide) {
    // Paths that begin with #/ point at the model's own children. TyreA starts on and TyreB off,
    // so a restored bike showing its second set differs from a fresh one, and the three unequal
    // carSize numbers would expose mixed-up axes.
    engine::Json model = engine::Json::parse(R"({
        "components": [{"type": "CarModel", "positionOffset": [0, 0.5, 0], "carSize": [1, 1.5, 2],
                        "tyres1": ["#/TyreA"], "tyres2": ["#/TyreB"]}],
        "children": [{"name": "Body"}, {"name": "TyreA"}, {"name": "TyreB", "active": false}]})");
    if (isRide) {
        model["components"].push_back({{"type", "BikeController"}, {"canControl", true}});
    }
    return model;
}

// The fields hold paths and the children are built to match them, so a renamed child needs its
// path changed too. StoreNotice sits one level deeper, under Notices, and is therefore written out
// by hand.
engine::Json InterfaceEntry() {
    engine::Json fields = {{"type", "GUIManage"},
                           {"usedCarsParent", "UI/UsedCars"},
                           {"usedCarUIPrefab", "UsedEntry"},
                           {"input_CarSalePrice", "UI/input_CarSalePrice"},
                           {"autoSale", "UI/autoSale"},
                           {"storeNotice", "UI/Notices/StoreNotice"},
                           {"storeNoticeText", "UI/Notices/StoreNotice/Message"}};
    engine::Json children = engine::Json::array(
        {{{"name", "UsedCars"}},
         {{"name", "input_CarSalePrice"}, {"components", engine::Json::array({{{"type", "InputField"}}})}},
         {{"name", "autoSale"}, {"components", engine::Json::array({{{"type", "Toggle"}}})}},
         engine::Json::parse(R"({"name": "Notices", "children": [{"name": "StoreNotice", "active": false,
             "children": [{"name": "Message", "components": [{"type": "RichText"}]}]}]})")});
    // One name serves as field, path and child: carSold sets the field carSold to UI/carSold and
    // adds a hidden child carSold.
    for (const char* notice : {"notAnyCar", "notEnoghCash", "previousFirst", "deliveredCar", "offerPlaced",
                               "carSold", "carStolen", "addedforSale", "pricingPanel", "placementBtn",
                               "basesPanel", "playerControls", "garageControls", "carEnterBtn"}) {
        fields[notice] = std::string("UI/") + notice;
        children.push_back({{"name", notice}, {"active", false}});
    }
    return {{"name", "UI"}, {"components", engine::Json::array({fields})}, {"children", children}};
}

// The GameManager entry refers to other objects by name. Its handlers list names Stand, which is
// pushed after the parsed block, and the buying helpers look up Computer/Sedan, so a rename has to
// be made in both places.
engine::Json SceneFile() {
    engine::Json objects = engine::Json::parse(R"([
      {"name": "GameManager", "components": [
        {"type": "ObjectPool"},
        {"type": "GameManager", "basesParant": "Bases", "baseCarsParent": "BaseCars",
         "workshopCarsParent": "WorkshopCars", "parkingPosition": "Parking", "workshopPosition": "Workshop",
         "carExitPosition": "Exit", "FPS_Player": "Rig", "TPS_Player": "RigTPS", "guards": ["Guards/Bob"],
         "handlers": ["Stand"]}]},
      {"name": "Events", "components": [{"type": "DelegatesEventHandler", "isShowroomOpen": true}]},
      {"name": "Bases"},
      {"name": "BaseCars"},
      {"name": "WorkshopCars"},
      {"name": "Parking", "position": [5, 0, 5], "rotation": [0, 30, 0]},
      {"name": "Workshop", "position": [-8, 0, 2], "rotation": [0, -90, 0]},
      {"name": "Exit", "position": [4, 0, 3]},
      {"name": "Guards", "children": [{"name": "Bob", "active": false}]},
      {"name": "Rig", "rotation": [0, 90, 0], "components": [{"type": "ObjectPlacer", "rayDistance": 3}]},
      {"name": "RigTPS", "active": false, "components": [{"type": "ObjectPlacer"}]},
      {"name": "Computer", "children": [{"name": "Sedan", "components": [{"type": "ShowInUI",
                                                                          "isSedanCar": true}]}]}])");
    objects.push_back(StandEntry("Stand", "Stand", {0.0f, 0.0f, 10.0f}));
    objects.push_back(InterfaceEntry());
    return {{"objects", objects}};
}

} // namespace

// dataFolder_ is derived from assets_, which the class declares before it. Members initialise in
// declaration order, so swapping the two would read a root that is not there yet.
DealershipSaveWorld::DealershipSaveWorld() : dataFolder_(assets_.Root() / "data") {
    engine::RegisterUiTypes();
    RegisterRigTypes();
    RegisterGameCoreTypes();
    RegisterGameUtilTypes();
    RegisterGameFloorTypes();
    RegisterGameUiTypes();
    RegisterGameVisitorTypes();
    GameManager::IsShowroomOpen = false;

    // The settings object outlives the test, so its lists are moved aside for TearDown to put
    // back. A moved-from vector has unspecified contents, hence the whole-list assignments that
    // follow.
    shipped_ = {std::move(settings.carBases), std::move(settings.SedanCars)};
    settings.carBases = {{"Plinth", {}, "Ghost", "NewStand", STAND_TYPE_PRICE}};
    settings.SedanCars = {Bike()};
    // The private store goes in before the cash is set, so anything stored from here on lands in
    // the test's own file.
    GetWorld().System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(StoreFile()));
    settings.SetCash(Decimal(START_CASH));

    assets_.Write("scenes/build.json", R"({"scenes": ["Gameplay"]})");
    assets_.Write("scenes/Gameplay.json", SceneFile().dump(2));
    // The scene's stand passes its own name as the second argument. A template passes # instead,
    // because the object made from it is not tied to a fixed path.
    Templates().Define("NewStand", StandEntry("NewStand", "#", {}));
    Templates().Define("Ghost",
                       engine::Json::parse(R"({"components": [{"type": "GhostBase", "m_Radius": 1}]})"));
    Templates().Define("StandBike", BikeModel(false));
    Templates().Define("RideBike", BikeModel(true));
    Templates().Define("UsedEntry", engine::Json::parse(R"({"components": [{"type": "ShowInUI",
                                                          "isUsedCar": true, "isPlayerUsedCar": true}]})"));
    Saves().SetFolder(dataFolder_);
    Saves().AddSavedScene(SCENE);
}

// The world is torn down while the test catalogue is still in place; the values that outlive it
// are reset afterwards, so the next test does not inherit them.
void DealershipSaveWorld::TearDown() {
    engine::TestWorld::TearDown();
    GameManager::IsShowroomOpen = false;
    settings.carBases = std::move(shipped_.carBases);
    settings.SedanCars = std::move(shipped_.sedanCars);
    settings.isTesting = false;
}

// ASSERT_TRUE leaves only this function when the load fails. Called from SetUp, that also keeps
// the test body from running; called through Restart, the test carries on with the failure
// recorded.
void DealershipSaveWorld::Start() {
    ASSERT_TRUE(Scenes().LoadNow(SCENE));
    StepFrames(1);
}

// A static flag survives a scene load, so it is cleared by hand. The settings, cash included, are
// left as they are.
void DealershipSaveWorld::Restart() {
    GameManager::IsShowroomOpen = false;
    Start();
}

void DealershipSaveWorld::LeaveTheGame() {
    GetWorld().SetFocus(false);
    GetWorld().SetFocus(true);
}

GameManager& DealershipSaveWorld::Registry() {
    EXPECT_NE(GameManager::Instance, nullptr);
    return *GameManager::Instance;
}

GUIManage& DealershipSaveWorld::Ui() {
    EXPECT_NE(GUIManage::Instance, nullptr);
    return *GUIManage::Instance;
}

BaseHandler& DealershipSaveWorld::AuthoredStand() {
    return *Find("Stand").GetComponent<BaseHandler>();
}

// A failed lookup is recorded and answered with a newly created object, so the caller still gets a
// valid reference and the test can go on to report more.
engine::GameObject& DealershipSaveWorld::Find(const std::string& path) {
    engine::GameObject* object = GetWorld().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? *object : GetWorld().CreateObject("missing " + path);
}

// Compares bare names, not paths, so equally named objects under different parents are counted
// together.
int DealershipSaveWorld::CountNamed(const std::string& name) {
    int count = 0;
    GetWorld().ForEachObject([&](engine::GameObject& o) { count += o.Name() == name ? 1 : 0; });
    return count;
}

std::string DealershipSaveWorld::Cash() const {
    return settings.Cash().ToString();
}

void DealershipSaveWorld::BuyRide() {
    Find("Computer/Sedan").GetComponent<ShowInUI>()->BuyFromComputer();
}

// BuyFromBase takes no argument; the stand has to be in currentBase before the call.
void DealershipSaveWorld::BuyBikeFor(BaseHandler& stand) {
    Ui().currentBase = &stand;
    Find("Computer/Sedan").GetComponent<ShowInUI>()->BuyFromBase();
}

void DealershipSaveWorld::PutRideUpForSale() {
    Ui().AddPlayerCarForSale();
}

// The entry is a zero-based child index in the used-bike list. A null child ends the call before
// currentBase is changed.
void DealershipSaveWorld::MoveUsedBikeOnto(BaseHandler& stand, int entry) {
    engine::Transform* item = Find("UI/UsedCars").GetTransform().GetChild(entry);
    ASSERT_NE(item, nullptr) << "no used-bike entry " << entry;
    Ui().currentBase = &stand;
    item->GetGameObject().GetComponent<ShowInUI>()->BuyFromBase();
}

// Index 0 is the one stand type in the test catalogue. The new stand is taken from the end of the
// registry's list; had the placement failed, the last entry would be an older stand, which is why
// placingObject is checked first.
BaseHandler& DealershipSaveWorld::PlaceStand() {
    Ui().StartPlacing(0);
    // The ghost judges its spot in one physics step and the placer takes the verdict in the next.
    StepFrames(2);
    Ui().PlaceBase();
    EXPECT_FALSE(GameManager::objectPlacer->placingObject) << "the stand did not go down";
    return *Registry().handlers.back();
}

AIController& DealershipSaveWorld::Visitor(const std::string& name) {
    // The name is spliced into the JSON unescaped, so it must not contain quotes or backslashes.
    return *Build(R"({"name": ")" + name + R"(", "tag": "AI", "components": [
        {"type": "SphereCollider", "radius": 0.3}, {"type": "AIController", "enabled": false}]})")
                .GetComponent<AIController>();
}

// Both prefab names must match templates defined in the constructor, where this same record
// becomes the whole sedan catalogue.
Car DealershipSaveWorld::Bike() {
    Car car;
    car.carName = "Sedan";
    car.carIcon = engine::Picture{"sedan_icon"};
    car.carPrefab = "StandBike";
    car.playerCarPrefab = "RideBike";
    car.carPrice = BIKE_PRICE;
    car.carRating = 3;
    car.carMaintainaceCost = BIKE_MAINTENANCE;
    return car;
}
