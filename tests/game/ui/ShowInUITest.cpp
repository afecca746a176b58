/*
 * Tests the shop entries: what each one displays, and what buying or hiring through it does to the
 * rest of the game. An entry is built from JSON with an Id and flags that pick the list it reads.
 * The tests then call BuyFromBase, BuyFromComputer or BuyGuard directly and check the cash, the
 * registry's lists, the stand, the interface and the placed models. Refused purchases get as much
 * attention as successful ones, since they must leave cash and lists as they were.
 */
#include "game/ui/ShowInUI.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/game/ui/InterfaceTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

class ShowInUITest : public InterfaceTestWorld {
protected:
    // An entry with its icon, name and price widgets; flags is a JSON fragment such as "isSedanCar": true.
    ShowInUI& Entry(const std::string& name, int id, const std::string& flags) {
        // The name becomes part of the widget paths, such as "Sedan/icon", so entries in one test
        // need different names. The flags follow a comma and must not be empty, or the JSON would
        // not parse.
        Build(R"({"name": ")" + name + R"(", "components": [{"type": "ShowInUI", "Id": )" +
              std::to_string(id) + R"(, "iconImage": ")" + name + R"(/icon", "nameText": ")" + name +
              R"(/name", "priceText": ")" + name + R"(/price", )" + flags + R"(}], "children": [
                  {"name": "icon", "components": [{"type": "Image"}]},
                  {"name": "name", "components": [{"type": "RichText"}]},
                  {"name": "price", "components": [{"type": "RichText"}]}]})");
        return *Find(name).GetComponent<ShowInUI>();
    }
    // A used bike worth 9200: 10000 less 15 percent is 8500, plus 700 for maintenance. The tests
    // below expect that figure as its price.
    static Car Used(const std::string& name) {
        Car car = Bike(name, 10000);
        car.isUsedCar = true;
        car.usedDepreciation = 15;
        car.increasedWithMaintainace = 700;
        return car;
    }
};

TEST_F(ShowInUITest, EntriesShowTheItemTheirFirstFlagNames) {
    settings.SedanCars[0].carIcon = engine::Picture{"sedan.png"};
    // Set directly, so no entry appears in the interface's own list. With one bike in it, Id 0
    // finds Mine and Id 1 is past the end.
    registry->playerUsedCars = {Used("Mine")};
    struct Case {
        const char* entry;
        int id;
        const char* flags;
        const char* name;
        const char* price;
    };
    // StandType sets two flags, and the stand wins over the sedan. Used bikes come from the
    // player's list when isPlayerUsedCar is set and from the catalogue otherwise. An Id past the
    // end, or no flag set, leaves the texts empty; Nothing passes a false flag because the JSON
    // needs one.
    const Case cases[] = {
        {"StandType", 0, R"("isCarBase": true, "isSedanCar": true)", "Plinth", "5000"},
        {"Sedan", 0, R"("isSedanCar": true)", "Sedan", "10000"},
        {"Luxuary", 0, R"("isLuxuarySedanCar": true)", "Luxuary", "40000"},
        {"Super", 0, R"("isSuperCar": true)", "Super", "90000"},
        {"MyUsed", 0, R"("isUsedCar": true, "isPlayerUsedCar": true)", "Mine", "9200"},
        {"MyUsedGone", 1, R"("isUsedCar": true, "isPlayerUsedCar": true)", "", ""},
        {"CatalogueUsed", 0, R"("isUsedCar": true)", "Old", "3000"},
        {"Guard", 1, R"("isSecurityGuard": true)", "Max", "450/night"},
        {"Nothing", 0, R"("isCarBase": false)", "", ""},
    };
    // All entries are built first, so the single frame below fills every one of them.
    for (const Case& c : cases) {
        Entry(c.entry, c.id, c.flags);
    }
    StepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(Label(std::string(c.entry) + "/name"), c.name);
        EXPECT_EQ(Label(std::string(c.entry) + "/price"), c.price);
    }
    EXPECT_EQ(Find("Sedan/icon").GetComponent<engine::Image>()->GetPicture().name, "sedan.png");
}

TEST_F(ShowInUITest, AStandBikeBoughtWithExactlyItsPriceLeavesNoCash) {
    SetCash(SEDAN_PRICE);
    Entry("Sedan", 0, R"("isSedanCar": true)").BuyFromBase();

    EXPECT_EQ(Cash(), "0");
    EXPECT_EQ(cashZero, 1);
    EXPECT_EQ(Label("UI/cash"), "0");
    const Car sedan = settings.SedanCars[0];
    EXPECT_EQ(registry->purchasedCars, std::vector<Car>{sedan});
    EXPECT_EQ(ui->currentCar, sedan);
    engine::GameObject* model = stand->placedCar.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(model->GetTransform().Parent(), &Find("BaseCars").GetTransform());
    // The bike's own offset is 0.5, so the placement point of the stand at z 10 lies at height
    // 0.25.
    EXPECT_EQ(model->GetTransform().Position(), engine::Vec3(0.0f, 0.75f, 10.0f))
        << "placement point plus offset";
    EXPECT_EQ(model->GetComponent<CarModel>()->carReference, sedan);
    EXPECT_EQ(stand->carReference, sedan);
    EXPECT_TRUE(Shown("UI/pricingPanel"));
    EXPECT_EQ(Label("UI/carRetailPrice"), "10000");
}

TEST_F(ShowInUITest, ARefusedPurchaseOnlyRemembersTheChoice) {
    // One short of the price. The refusal leaves cash, list and stand alone, but currentCar is set
    // all the same.
    SetCash(SEDAN_PRICE - 1);
    Entry("Sedan", 0, R"("isSedanCar": true)").BuyFromBase();
    EXPECT_TRUE(Shown("UI/notEnoghCash"));
    EXPECT_EQ(Cash(), std::to_string(SEDAN_PRICE - 1));
    EXPECT_TRUE(registry->purchasedCars.empty());
    EXPECT_EQ(stand->placedCar.Get(), nullptr);
    EXPECT_EQ(ui->currentCar, settings.SedanCars[0]);
}

TEST_F(ShowInUITest, AUsedBikeGoesOntoAStandForNothing) {
    const Car mine = Used("Mine");
    // Unlike a direct assignment to the list, this call also adds an entry under usedCarsParent,
    // and that entry is the one bought from below.
    registry->AddPlayerUsedCarToList(mine);
    StepFrames(1);
    engine::Transform& list = Find("UI/usedCarsParent").GetTransform();
    ASSERT_EQ(list.ChildCount(), 1);
    ShowInUI* entry = list.GetChild(0)->GetGameObject().GetComponent<ShowInUI>();

    entry->BuyFromBase();
    // Still the starting cash: the bike is already the player's, so it only moves from the used
    // list to the stand, and its entry disappears at once.
    EXPECT_EQ(Cash(), "60000");
    EXPECT_TRUE(registry->playerUsedCars.empty());
    EXPECT_EQ(registry->purchasedCars, std::vector<Car>{mine});
    EXPECT_EQ(list.ChildCount(), 0);
    EXPECT_EQ(stand->carReference, mine);
    EXPECT_EQ(Label("UI/carRetailPrice"), "9200");
    // The range runs from 90 to 120 percent of the 9200 price: 8280 to 11040.
    EXPECT_EQ(Label("UI/carMinRange"), "8280");
    EXPECT_EQ(Label("UI/carMaxRange"), "11040");
}

TEST_F(ShowInUITest, ARideIsDeliveredToTheParkingAndASecondOneWaitsForTheFirstToBeSold) {
    ShowInUI& computer = Entry("Computer", 0, R"("isSedanCar": true)");
    computer.BuyFromComputer();
    EXPECT_EQ(Cash(), "50000");
    EXPECT_EQ(registry->playerCars, std::vector<Car>{settings.SedanCars[0]});
    engine::GameObject* ride = registry->currentPlayerCar.Get();
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(ride->Name(), "RideBike");
    EXPECT_EQ(ride->GetTransform().Parent(), &Find("WorkshopCars").GetTransform());
    EXPECT_LT(glm::distance(ride->GetTransform().Position(), engine::Vec3(5.0f, 0.0f, 5.0f)), 1e-5f);
    // Parking is turned by 30 degrees. The remainder brings angles that differ by whole turns to
    // the same value before they are compared.
    EXPECT_NEAR(std::remainder(ride->GetTransform().EulerAngles().y, 360.0f), 30.0f, 0.01f);
    EXPECT_TRUE(Shown("UI/deliveredCar"));
    EXPECT_TRUE(Shown("ParkingCutscene"));

    // The first ride is still unsold, so this call must neither charge the price nor add a second
    // bike.
    computer.BuyFromComputer();
    EXPECT_TRUE(Shown("UI/previousFirst"));
    EXPECT_EQ(Cash(), "50000");
    EXPECT_EQ(registry->playerCars.size(), 1u);
}

TEST_F(ShowInUITest, TheBikeTurnsAgainstItsPlacementPoint) {
    struct Case {
        float placementYaw;
        float bikeYaw;
    };
    // q_y 0.7071 for a quarter turn gives (0, -0.7071, 0, 1) normalized: about -70.5 degrees.
    const Case cases[] = {{0.0f, 0.0f}, {90.0f, -70.53f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placementYaw);
        Find("Stand/carPlacement").GetTransform().SetEulerAngles({0.0f, c.placementYaw, 0.0f});
        // A stand that holds a bike refuses another, so the reference is cleared to let the second
        // case buy. The cash covers both purchases.
        stand->placedCar = nullptr;
        Entry("Sedan" + std::to_string(static_cast<int>(c.placementYaw)), 0, R"("isSedanCar": true)")
            .BuyFromBase();
        ASSERT_NE(stand->placedCar.Get(), nullptr);
        const engine::Vec3 angles = stand->placedCar->GetTransform().EulerAngles();
        // Euler angles read back in 0..360.
        EXPECT_NEAR(std::remainder(angles.y, 360.0f), c.bikeYaw, 0.05f);
        EXPECT_NEAR(std::remainder(angles.x, 360.0f), 0.0f, 0.01f);
        EXPECT_NEAR(std::remainder(angles.z, 360.0f), 0.0f, 0.01f);
    }
}

TEST_F(ShowInUITest, StockingAStandThatHoldsABikeIsRefused) {
    Entry("Sedan", 0, R"("isSedanCar": true)").BuyFromBase();
    engine::GameObject* first = stand->placedCar.Get();
    engine::LogCapture log;
    Entry("Again", 0, R"("isSedanCar": true)").BuyFromBase();
    EXPECT_TRUE(log.Contains("already holds a bike"));
    // The same object as before, and the cash below shows that only the first purchase was
    // charged.
    EXPECT_EQ(stand->placedCar.Get(), first);
    EXPECT_EQ(Cash(), "50000");
    EXPECT_EQ(registry->purchasedCars.size(), 1u);
}

TEST_F(ShowInUITest, ABikeWithoutAModelIsNotCharged) {
    // Changes the test catalogue, which TearDown replaces. The missing template has to be noticed
    // before any cash is taken.
    settings.SedanCars[0].carPrefab = "NoSuchModel";
    engine::LogCapture log;
    Entry("Sedan", 0, R"("isSedanCar": true)").BuyFromBase();
    EXPECT_TRUE(log.Contains("no model template 'NoSuchModel'"));
    EXPECT_EQ(Cash(), "60000");
    EXPECT_TRUE(registry->purchasedCars.empty());
}

TEST_F(ShowInUITest, AwayFromEveryStandTheStandListBuysNothing) {
    ui->currentBase = nullptr;
    engine::LogCapture log;
    Entry("Sedan", 0, R"("isSedanCar": true)").BuyFromBase();
    EXPECT_TRUE(log.Contains("BuyFromBase with no current stand does nothing"));
    EXPECT_EQ(Cash(), "60000");
    // Unlike a purchase refused for lack of cash, this one stops before the choice is remembered.
    EXPECT_EQ(ui->currentCar, Car{});
}

TEST_F(ShowInUITest, HiringTellsWhatHappenedAndOnlyAnotherGuardChangesTheContract) {
    ShowInUI& bob = Entry("Bob", 0, R"("isSecurityGuard": true)");
    ShowInUI& max = Entry("Max", 1, R"("isSecurityGuard": true)");

    bob.BuyGuard();
    EXPECT_EQ(Label("UI/guardHireText"), "Guard Hired");
    EXPECT_TRUE(Shown("UI/guardHired"));
    EXPECT_TRUE(settings.IsGuardHired());
    EXPECT_EQ(settings.SecurityGuardNumber(), 0);
    EXPECT_EQ(settings.GuardHirePrice(), 300);
    EXPECT_TRUE(Shown("Guards/Bob"));
    EXPECT_EQ(Cash(), "60000") << "the salary is charged at sleep";

    // Hidden by hand, so that finding it shown again proves the second call opened it.
    Find("UI/guardHired").SetActive(false);
    // A copy of the whole store: hiring the same guard again must not write anything, not even the
    // same values.
    const auto stored = Store().Entries();
    bob.BuyGuard();
    EXPECT_EQ(Label("UI/guardHireText"), "Guard Already Hired");
    EXPECT_TRUE(Shown("UI/guardHired"));
    EXPECT_EQ(Store().Entries(), stored);

    // A different guard replaces the first, so number and salary change together and only the new
    // guard is left active.
    max.BuyGuard();
    EXPECT_EQ(Label("UI/guardHireText"), "Previous Guard Fired and New Guard Hired");
    EXPECT_EQ(settings.SecurityGuardNumber(), 1);
    EXPECT_EQ(settings.GuardHirePrice(), 450);
    EXPECT_TRUE(Shown("Guards/Max"));
    EXPECT_FALSE(Shown("Guards/Bob"));
}

TEST_F(ShowInUITest, OnlyGuardEntriesHire) {
    Entry("Sedan", 0, R"("isSedanCar": true)").BuyGuard();
    EXPECT_FALSE(Shown("UI/guardHired"));
    EXPECT_FALSE(settings.IsGuardHired());
}

} // namespace
