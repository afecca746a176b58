/*
 * Builds a small dealership in a test world and undoes its process-wide changes afterwards. The
 * constructor registers the component types, swaps the catalogues in the shared settings for short
 * test lists, installs counting hooks and defines the templates that the catalogues name.
 * BuildScene then creates the objects from JSON and looks up the components that tests use, and
 * Start runs the first frame and puts the player at the stand. TearDown puts the shipped
 * catalogues back and removes the hooks, which hold a pointer to this fixture.
 */
#include "tests/game/ui/InterfaceTestWorld.h"

#include "engine/core/World.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiTypes.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameCoreTypes.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPlacer.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/AdRequests.h"
#include "game/ui/GUIManage.h"
#include "game/ui/GameUiTypes.h"
#include "game/util/GameUtilTypes.h"
#include "tests/game/floor/StandEntry.h"

namespace {

// Each name serves both as a field of GUIManage and as a child of UI with a RichText, so a test
// reads the cash label as "UI/cash". A name added here has to match the field exactly.
const char* const LABELS[] = {"cash",
                              "gold",
                              "showroomPrice",
                              "sideUpgradePrice",
                              "upperUpgradePrice",
                              "updateCarPrice",
                              "carRetailPrice",
                              "carMinRange",
                              "carMaxRange",
                              "priceWarning",
                              "maintainaceCost",
                              "bills",
                              "guardHireText"};
// Panels, buttons and notices without components. They all start inactive, so a test that finds
// one shown knows that the code under test showed it.
const char* const OBJECTS[] = {"basesPanel",     "payBill",           "notEnoghCashPay",
                               "computer",       "placementBtn",      "basesBtn",
                               "carBuyBtn",      "updateCarPriceBtn", "carRotateBtn",
                               "offerAcceptBtn", "addedforSale",      "sleepWarning",
                               "loadingPanel",   "findCash",          "pricingPanel",
                               "baseCarsPanel",  "deliveredCar",      "previousFirst",
                               "notAnyCar",      "notEnoghCash",      "notEnoghGold",
                               "carEnterBtn",    "carExitBtn",        "billsPanel",
                               "priceIncreased", "alreadyBillPaid",   "showroomOpenCloseBtn",
                               "wagesPaid",      "loanApproved",      "loanApprovedPanel",
                               "offerPlaced",    "carSold",           "billsPaid",
                               "carStolen",      "guardHired",        "playerControls",
                               "carControls",    "garageControls"};

// A null component leaves the "components" key out altogether, which gives a bare object; "active"
// is always written.
engine::Json Child(const std::string& name, engine::Json component = nullptr, bool active = true) {
    engine::Json child = engine::Json::object({{"name", name}, {"active", active}});
    if (!component.is_null()) {
        child["components"] = engine::Json::array({std::move(component)});
    }
    return child;
}

engine::Json Component(const std::string& type) {
    return engine::Json::object({{"type", type}});
}

// The interface object with one child per reference, each named like its field.
engine::Json InterfaceEntry() {
    engine::Json fields = Component("GUIManage");
    // These references are written by hand because their values do not follow the pattern of refer
    // below. UsedEntry is no path in the scene but the template that the constructor defines, so
    // the two names must stay equal.
    fields["usedCarsParent"] = "UI/usedCarsParent";
    fields["usedCarUIPrefab"] = "UsedEntry";
    fields["fader"] = "UI/fader";
    fields["fadeIn"] = engine::Json::array({0, 0, 0, 1});
    fields["fadeOut"] = engine::Json::array({0, 0, 0, 0});
    engine::Json children =
        engine::Json::array({Child("usedCarsParent"), Child("fader", Component("Image"), false)});
    // Writes the reference and creates its target in one step, so the two cannot drift apart:
    // "cash" sets the field to "UI/cash" and adds a child named "cash".
    const auto refer = [&](const std::string& field, engine::Json component, bool active = true) {
        fields[field] = "UI/" + field;
        children.push_back(Child(field, std::move(component), active));
    };
    for (const char* label : LABELS) {
        refer(label, Component("RichText"));
    }
    for (const char* object : OBJECTS) {
        refer(object, nullptr, false);
    }
    for (const char* input : {"input_ShowroomName", "input_CarSalePrice"}) {
        refer(input, Component("InputField"));
    }
    for (const char* slider : {"musicSlider", "sfxSlider", "touchSensitivitySlider"}) {
        engine::Json component = Component("Slider");
        component["maxValue"] = 3;
        refer(slider, std::move(component));
    }
    refer("autoSale", Component("Toggle"));
    // fields is moved away here, so every call to refer has to come before this point.
    return engine::Json::object(
        {{"name", "UI"}, {"components", engine::Json::array({std::move(fields)})}, {"children", children}});
}

// The fixed part of the scene. GameManager refers by path to objects that come later in the list.
// Both rigs carry an ObjectPlacer but only Rig is active, and Start checks that the registry
// picked that one. Parking is turned by 30 degrees so that a delivery test can check the rotation
// as well as the place.
constexpr const char* FLOOR = R"([
  {"name": "GameManager", "components": [
    {"type": "ObjectPool"},
    {"type": "GameManager", "baseCarsParent": "BaseCars", "workshopCarsParent": "WorkshopCars",
     "basesParant": "Bases", "guardsParent": "Guards", "parkingPosition": "Parking",
     "ParkingCutscene": "ParkingCutscene", "guards": ["Guards/Bob", "Guards/Max"],
     "FPS_Player": "Rig", "TPS_Player": "RigTPS"}]},
  {"name": "Bases"},
  {"name": "BaseCars"},
  {"name": "WorkshopCars"},
  {"name": "Parking", "position": [5, 0, 5], "rotation": [0, 30, 0]},
  {"name": "ParkingCutscene", "active": false},
  {"name": "Guards", "children": [{"name": "Bob", "active": false}, {"name": "Max", "active": false}]},
  {"name": "Rig", "components": [{"type": "ObjectPlacer"}]},
  {"name": "RigTPS", "active": false, "components": [{"type": "ObjectPlacer"}]}
])";

} // namespace

InterfaceTestWorld::InterfaceTestWorld() {
    engine::RegisterUiTypes();
    RegisterGameCoreTypes();
    RegisterGameUtilTypes();
    RegisterGameFloorTypes();
    RegisterGameUiTypes();

    // The settings object outlives the test, so its lists are moved out and kept for TearDown
    // before the test lists go in.
    shipped_ = Take(settings);
    Catalogues test;
    test.shop = {{"Small pack", 10, 5000}};
    // Ghost and NewStand are names of templates defined at the end of this constructor, as
    // StandBike and RideBike are for the bikes.
    test.carBases = {{"Plinth", {}, "Ghost", "NewStand", STAND_TYPE_PRICE}};
    test.sedanCars = {Bike("Sedan", SEDAN_PRICE)};
    test.luxuarySedanCars = {Bike("Luxuary", 40000)};
    test.superCars = {Bike("Super", 90000)};
    test.usedCars = {Bike("Old", 3000)};
    test.securityGuards = {{"Bob", {}, 300}, {"Max", {}, 450}};
    Put(settings, std::move(test));

    // The hooks capture this fixture, so TearDown has to replace them before it is gone. They only
    // count the request or note its option; no ad is shown.
    AdRequests::Install(
        {[this] { ++interstitials; }, [this](const std::string& option) { rewarded.push_back(option); }, {}});
    cashZeroListener_ = DelegatesManager::onCashZero.Subscribe([this] { ++cashZero; });

    // The offset of 0.5 lifts the bike above its placement point, so a test can tell whether it
    // was applied; RideBike has none.
    Templates().Define(
        "StandBike",
        engine::Json::parse(R"({"components": [{"type": "CarModel", "positionOffset": [0, 0.5, 0]}]})"));
    Templates().Define("RideBike", engine::Json::parse(R"({"components": [{"type": "CarModel"}]})"));
    Templates().Define("Ghost", engine::Json::parse(R"({})"));
    Templates().Define("NewStand", StandEntry("NewStand", "#", {}));
    // Both flags together make an entry of the player's own used bikes; isUsedCar alone would read
    // the used catalogue.
    Templates().Define("UsedEntry", engine::Json::parse(R"({"components": [{"type": "ShowInUI",
                                                          "isUsedCar": true, "isPlayerUsedCar": true}]})"));
}

// One builder takes all entries and Finish runs after the last, because entries name objects that
// are added after them. The lookups follow once the batch has closed. Build errors fail the test
// through EXPECT but do not stop it, so a pointer set here can be null after a failed build.
void InterfaceTestWorld::BuildScene() {
    {
        engine::World::Batch batch(GetWorld());
        engine::ObjectBuilder builder(GetWorld(), "interface-test.json");
        for (const engine::Json& entry : engine::Json::parse(FLOOR)) {
            builder.Add(entry, nullptr);
        }
        builder.Add(StandEntry("Stand", "Stand", {0.0f, 0.0f, 10.0f}), nullptr);
        builder.Add(InterfaceEntry(), nullptr);
        builder.Finish();
        EXPECT_EQ(builder.ErrorCount(), 0);
    }
    registry = Find("GameManager").GetComponent<GameManager>();
    pool = Find("GameManager").GetComponent<ObjectPool>();
    ui = Find("UI").GetComponent<GUIManage>();
    stand = Find("Stand").GetComponent<BaseHandler>();
    placer = Find("Rig").GetComponent<ObjectPlacer>();
}

void InterfaceTestWorld::Start() {
    StepFrames(1);
    EXPECT_EQ(GameManager::objectPlacer.Get(), placer) << "the first-person rig's, as the stored view says";
    // Buying for a stand needs a current one. A test about being away from every stand clears this
    // again.
    ui->currentBase = stand;
}

void InterfaceTestWorld::TearDown() {
    engine::TestWorld::TearDown();
    // The registry's handles must not outlive its World, whoever forgets them.
    if (GameManager::Instance == registry) {
        GameManager::Instance = nullptr;
    }
    DelegatesManager::onCashZero.Unsubscribe(cashZeroListener_);
    AdRequests::Install({});
    // The counterpart of Take in the constructor. Changes a test made to the catalogues go away
    // with the test lists.
    Put(settings, std::move(shipped_));
    settings.isTesting = false;
}

engine::PreferenceStore& InterfaceTestWorld::Store() {
    return GetWorld().System<engine::Preferences>().Store();
}

// A missing path fails the test but still returns an object, a new one named after the path, so
// callers can use the reference without a null check. Inactive objects are found too, which Shown
// relies on for hidden notices.
engine::GameObject& InterfaceTestWorld::Find(const std::string& path) {
    engine::GameObject* object = GetWorld().FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? *object : GetWorld().CreateObject("missing " + path);
}

// Without a RichText the result is a message holding the path, not an empty string, so a test that
// expects an empty label cannot pass by mistake.
std::string InterfaceTestWorld::Label(const std::string& path) {
    const auto* label = Find(path).GetComponent<engine::RichText>();
    return label ? label->text : "<no label at " + path + ">";
}

// Bikes differ only in name and price. All share the StandBike model for stands and the RideBike
// model for riding.
Car InterfaceTestWorld::Bike(const std::string& name, int32_t price) {
    Car car;
    car.carName = name;
    car.carPrefab = "StandBike";
    car.playerCarPrefab = "RideBike";
    car.carPrice = price;
    return car;
}

// The values fill Catalogues in the order its members are declared. Five of the lists hold
// different kinds of bikes, or other types beside them, and the four of type Car would compile in
// any order, so a change there must be made here too. The settings are left with moved-from lists
// until Put fills them.
InterfaceTestWorld::Catalogues InterfaceTestWorld::Take(GameSettingsData& settings) {
    return {std::move(settings.Shop),          std::move(settings.carBases),
            std::move(settings.SedanCars),     std::move(settings.LuxuarySedanCars),
            std::move(settings.SuperCars),     std::move(settings.UsedCars),
            std::move(settings.securityGuards)};
}

void InterfaceTestWorld::Put(GameSettingsData& settings, Catalogues catalogues) {
    settings.Shop = std::move(catalogues.shop);
    settings.carBases = std::move(catalogues.carBases);
    settings.SedanCars = std::move(catalogues.sedanCars);
    settings.LuxuarySedanCars = std::move(catalogues.luxuarySedanCars);
    settings.SuperCars = std::move(catalogues.superCars);
    settings.UsedCars = std::move(catalogues.usedCars);
    settings.securityGuards = std::move(catalogues.securityGuards);
}
