/*
 * Checks the component on a bike's model: which tyre set is visible, how large the body is, and
 * the record of the bike it carries. The record drives the look, so the tests change it through
 * the model's methods or directly and then read the objects, with a stepped frame where the first
 * frame does the work. The second fixture adds a registry, because moving a ride between the
 * player's lists takes the record from the model and the lists from the registry.
 */
#include "game/floor/CarModel.h"

#include "engine/core/Log.h"
#include "engine/data/ObjectWriter.h"
#include "game/floor/GameFloorTypes.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// Returns a fresh but equal record on each call, so a test can list one copy and give the model
// another; the lists find their entry by comparing the fields.
Car Bought() {
    Car car;
    car.carName = "Roadster";
    car.carIcon = engine::Picture{"roadster"};
    car.carPrefab = "Roadster";
    car.playerCarPrefab = "RoadsterRide";
    car.carPrice = 12000;
    car.carRating = 4;
    return car;
}

class CarModelTest : public engine::TestWorld {
protected:
    CarModelTest() {
        RegisterGameFloorTypes();
        GameObject& bike = CreateObject("Bike");
        // The body is the bike's first child, the one carSize scales, and the tyres hang below it.
        body = &CreateObject("Body", &bike);
        for (GameObject** tyre : {&front1, &rear1, &front2, &rear2}) {
            *tyre = &CreateObject("Tyre", body);
        }
        model = bike.AddComponent<CarModel>();
        // The component exists before its tyre lists are filled, but no frame has run yet, so the
        // first frame finds them complete.
        model->tyres1 = {front1, rear1};
        model->tyres2 = {front2, rear2};
    }

    // What SetTyres shows: is each set fully visible?
    std::pair<bool, bool> Shown() const {
        // Both tyres of a set have to agree; after that the front one can speak for the set.
        EXPECT_EQ(front1->ActiveSelf(), rear1->ActiveSelf());
        EXPECT_EQ(front2->ActiveSelf(), rear2->ActiveSelf());
        return {front1->ActiveSelf(), front2->ActiveSelf()};
    }

    CarModel* model = nullptr;
    GameObject* body = nullptr;
    GameObject* front1 = nullptr;
    GameObject* rear1 = nullptr;
    GameObject* front2 = nullptr;
    GameObject* rear2 = nullptr;
};

TEST_F(CarModelTest, SetTyresShowsOneSetOrNone) {
    struct Case {
        int index;
        bool first;
        bool second;
    };
    // 0 shows the first set, 1 the second, 2 and 3 none. Any other index, negative or too large,
    // falls back to the first set, so a bad number does not leave the bike without tyres.
    const Case cases[] = {{0, true, false},  {1, false, true}, {2, false, false}, {3, false, false},
                          {-1, true, false}, {4, true, false}, {-7, true, false}, {1000, true, false}};
    for (const Case& c : cases) {
        // Start from the opposite of the expectation so every object has to change.
        CarModel::TyresActive(model->tyres1, !c.first);
        CarModel::TyresActive(model->tyres2, !c.second);
        model->SetTyres(c.index);
        EXPECT_EQ(Shown(), std::make_pair(c.first, c.second)) << "index " << c.index;
    }
}

TEST_F(CarModelTest, ZeroAfterOneShowsTheFirstSetAgain) {
    model->SetTyres(1);
    model->SetTyres(0);
    EXPECT_EQ(Shown(), std::make_pair(true, false));
}

TEST_F(CarModelTest, TyresActiveOnAnEmptyOrBrokenArrayDoesNothing) {
    CarModel::TyresActive({}, false);
    // The list keeps its entry for the destroyed tyre, so TyresActive meets one that no longer
    // exists.
    GetWorld().Destroy(*rear1);
    StepFrames(1);
    CarModel::TyresActive(model->tyres1, false);
    EXPECT_FALSE(front1->ActiveSelf()) << "a destroyed tyre is skipped, the rest still change";
}

TEST_F(CarModelTest, SetTyreNumberWritesTheRecordAndShowsTheSet) {
    model->SetTyreNumber(1);
    EXPECT_EQ(model->carReference.tyreNumber, 1);
    EXPECT_EQ(Shown(), std::make_pair(false, true));
}

TEST_F(CarModelTest, TheRecordsTyresAreShownBeforeTheFirstFrameAndWhenAReusedModelGetsANewRecord) {
    // Written to the record directly, without SetTyres: the first frame has to apply it.
    model->carReference.tyreNumber = 2;
    StepFrames(1);
    EXPECT_EQ(Shown(), std::make_pair(false, false));

    // Pooled and bought again: the first frame is long past.
    model->SetCarReference(Bought());
    EXPECT_EQ(Shown(), std::make_pair(true, false));
}

TEST_F(CarModelTest, CarSizeScalesTheFirstChildAtCreationAndAfterARestore) {
    GameObject& bike = CreateObject("Inactive");
    // Switched off first, so that carSize is already set when the component wakes up with its
    // object.
    bike.SetActive(false);
    GameObject& child = CreateObject("Body", &bike);
    auto* sized = bike.AddComponent<CarModel>();
    sized->carSize = engine::Vec3(2.0f);
    bike.SetActive(true);
    EXPECT_EQ(child.GetTransform().LocalScale(), engine::Vec3(2.0f));

    // The save sets its fields after creation, before the first frame.
    sized->carSize = engine::Vec3(0.5f, 1.0f, 0.5f);
    StepFrames(1);
    EXPECT_EQ(child.GetTransform().LocalScale(), engine::Vec3(0.5f, 1.0f, 0.5f));
}

TEST_F(CarModelTest, OnlyTheRecordAndTheSizeAreSavedInThatOrder) {
    const engine::Json saved =
        engine::ObjectWriter::Fields(*model, engine::WriteContext{}, engine::FIELD_SAVED);
    std::vector<std::string> names;
    for (const auto& [name, value] : saved.items()) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"carReference", "carSize"}));
    // Counts the fields saved for one record; adding or removing one changes the saved form and
    // has to be matched here.
    EXPECT_EQ(saved["carReference"].size(), 12u);
}

TEST_F(CarModelTest, AboutAThirdOfUsedVehiclesDepreciateByFifteen) {
    constexpr int TRIALS = 4000;
    int fifteen = 0;
    for (int i = 0; i < TRIALS; ++i) {
        // A new record for each draw, so no result builds on the one before.
        model->carReference = Bought();
        model->SetCarAsUsedCar();
        ASSERT_TRUE(model->carReference.isUsedCar);
        const int32_t depreciation = model->carReference.usedDepreciation;
        ASSERT_TRUE(depreciation == 10 || depreciation == 15) << depreciation;
        fifteen += depreciation == 15;
    }
    // 35 % expected; the standard error over 4000 draws is 0.75 %, so this is four of them either way.
    EXPECT_NEAR(static_cast<double>(fifteen) / TRIALS, 0.35, 0.03);
}

TEST_F(CarModelTest, WithoutARegistryTheRideIsNotPutUpForSale) {
    model->carReference = Bought();
    engine::LogCapture log;
    model->RemoveFromPlayerCarsNAddInPlayerUsedCars();
    EXPECT_TRUE(log.Contains("no registry"));
    // The record is left exactly as bought, not even marked as used, since there is no list to
    // move it to.
    EXPECT_EQ(model->carReference, Bought());
}

// Adds the registry with its pool and runs a frame, so that the model can reach it.
class CarModelRegistryTest : public CarModelTest {
protected:
    CarModelRegistryTest() {
        GameObject& object = CreateObject("GameManager");
        object.AddComponent<ObjectPool>();
        registry = object.AddComponent<GameManager>();
        StepFrames(1);
    }
    void TearDown() override {
        CarModelTest::TearDown();
        // These statics point into the world that was just torn down; left set, they would make a
        // later test without a registry believe it has one.
        GameManager::Instance = nullptr;
        GameManager::objectPool = nullptr;
        GameManager::objectPlacer = nullptr;
    }

    GameManager* registry = nullptr;
};

TEST_F(CarModelRegistryTest, AServicedRideLeavesPlayerCarsAndTakesItsWorkshopStateToTheUsedList) {
    registry->AddPlayerCarToList(Bought());
    model->SetCarReference(Bought());
    // From here the model's record differs from the listed one, which is still as bought. The
    // removal has to find the listed entry all the same, and the changes have to go along to the
    // used list.
    model->AddMaintainaceCost(350);
    model->SetMaintained();
    model->IncreasedUsedPrice(700);
    model->SetTyreNumber(3);

    model->RemoveFromPlayerCarsNAddInPlayerUsedCars();

    EXPECT_TRUE(registry->playerCars.empty()) << "a new ride can be bought";
    ASSERT_EQ(registry->playerUsedCars.size(), 1u);
    const Car& used = registry->playerUsedCars.front();
    EXPECT_EQ(used, model->carReference);
    EXPECT_TRUE(used.isUsedCar);
    EXPECT_TRUE(used.isMaintained);
    EXPECT_EQ(used.carMaintainaceCost, 350);
    EXPECT_EQ(used.increasedWithMaintainace, 700);
    EXPECT_EQ(used.tyreNumber, 3);
    EXPECT_TRUE(used.usedDepreciation == 10 || used.usedDepreciation == 15);
}

TEST_F(CarModelRegistryTest, OnlyTheRideAsBoughtIsRemoved) {
    Car other = Bought();
    other.carName = "Tourer";
    registry->AddPlayerCarToList(other);
    registry->AddPlayerCarToList(Bought());
    model->SetCarReference(Bought());
    // Makes the model's record differ from both entries, so the match has to go by the ride as it
    // was bought and leave the Tourer alone.
    model->AddMaintainaceCost(100);

    model->RemoveFromPlayerCarsNAddInPlayerUsedCars();

    ASSERT_EQ(registry->playerCars.size(), 1u);
    EXPECT_EQ(registry->playerCars.front(), other);
}

TEST_F(CarModelRegistryTest, ARideMissingFromPlayerCarsIsLoggedAndStillListedAsUsed) {
    model->SetCarReference(Bought());
    engine::LogCapture log;
    model->RemoveFromPlayerCarsNAddInPlayerUsedCars();
    EXPECT_TRUE(log.Contains("not among the player's rides"));
    // Nothing is there to remove, but the ride still has to reach the used list or it would be
    // lost.
    EXPECT_EQ(registry->playerUsedCars.size(), 1u);
}

TEST_F(CarModelRegistryTest, RemoveFromPurchasedCarsTakesTheEqualRecordOnly) {
    Car other = Bought();
    // Same name and a different price: matching by name alone would take the wrong bike, as this
    // one comes first in the list.
    other.carPrice = 9000;
    registry->AddPurchasedCarToList(other);
    registry->AddPurchasedCarToList(Bought());
    model->SetCarReference(Bought());
    model->RemoveFromPurchasedCars();
    ASSERT_EQ(registry->purchasedCars.size(), 1u);
    EXPECT_EQ(registry->purchasedCars.front(), other);
}

} // namespace
