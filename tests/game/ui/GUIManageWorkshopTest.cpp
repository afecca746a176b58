/*
 * Follows the player's own bike through the workshop and onto the list of used vehicles. The
 * services write to the record on the ride's CarModel, and putting the bike up for sale moves that
 * record into the registry's used list and adds an entry on the screen. An entry carries the index
 * of its record as its id, so the tests compare the ids with the registry after each addition or
 * removal. The order matters there: a record is added before its entry, and an entry is removed
 * before its record.
 */
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"
#include "tests/game/ui/InterfaceTestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The player's own bike parked at the registry's spot, a workshop bay, and the walking player standing at the
// bike's exit point.
class GUIManageWorkshopTest : public InterfaceTestWorld {
protected:
    void SetUp() override {
        InterfaceTestWorld::SetUp();
        Build(R"({"name": "Workshop", "position": [-8, 0, 3], "rotation": [0, 90, 0]})");
        // The half turn gives the exit a rotation that differs from the player's starting one, so
        // copying it can be checked.
        Build(R"({"name": "ExitSpot", "position": [6, 0, 4], "rotation": [0, 180, 0]})");
        Build(R"({"name": "Player", "tag": "Player"})");
        registry->workshopPosition = &Find("Workshop");
        registry->currentPlayer = &Find("Player");
        registry->SetCarExitPosition(&Find("ExitSpot"));

        ride = Templates().Instantiate("RideBike");
        // The model and the player's list receive equal but separate records. The workshop works
        // on the model's one, which is what Record() reads.
        ride->GetComponent<CarModel>()->SetCarReference(Bike("Sedan", SEDAN_PRICE));
        registry->AddPlayerCarToList(Bike("Sedan", SEDAN_PRICE));
        registry->SetPlayerCar(ride);
        Find("UI/playerControls").SetActive(true);
    }

    Car& Record() { return ride->GetComponent<CarModel>()->carReference; }
    engine::GameObject& UsedList() { return Find("UI/usedCarsParent"); }
    // The ids come in the order of the entries on the screen, so a comparison checks both
    // numbering and order.
    std::vector<int32_t> EntryIds() {
        std::vector<int32_t> ids;
        for (engine::Transform* child : UsedList().GetTransform().Children()) {
            ids.push_back(child->GetGameObject().GetComponent<ShowInUI>()->ID());
        }
        return ids;
    }
    // Lists records as the registry holds them, with one entry each, as start-up does.
    void ListUsed(const std::vector<Car>& records) {
        // The records go in first, because AddUsedCarInScreen() takes an index into this list.
        registry->PlayerUsedCars() = records;
        for (size_t i = 0; i < records.size(); ++i) {
            ui->AddUsedCarInScreen(static_cast<int>(i));
        }
    }

    engine::GameObject* ride = nullptr;
};

TEST_F(GUIManageWorkshopTest, ServicesAddUpOnTheRecordAndTakeNoCash) {
    SetCash(5000);
    ui->GoToGarage();
    EXPECT_EQ(Label("UI/maintainaceCost"), "0");
    EXPECT_EQ(ride->GetTransform().Position(), Find("Workshop").GetTransform().Position());
    EXPECT_FALSE(Shown("UI/playerControls"));
    EXPECT_TRUE(Shown("UI/garageControls"));

    // The label shows the running sum: 100, then 100 + 250 = 350, then 350 + 50 = 400. The cash
    // stays at 5000 throughout.
    for (const auto& [cost, shown] : {std::pair{100, "100"}, std::pair{250, "350"}, std::pair{50, "400"}}) {
        ui->AddMaintainaceCost(cost);
        EXPECT_EQ(Label("UI/maintainaceCost"), shown);
    }
    ui->PlayerCarMaintained();
    EXPECT_EQ(Record().carMaintainaceCost, 400);
    EXPECT_TRUE(Record().isMaintained);
    EXPECT_EQ(Cash(), "5000");

    ui->DoneMaintainace();
    ui->GoToGarage();
    EXPECT_EQ(Label("UI/maintainaceCost"), "400") << "the next visit starts from the record";
}

TEST_F(GUIManageWorkshopTest, TheUsedPriceRisesOnceThoughTheNoticeShowsEveryTime) {
    ui->IncreaseUsedPriceByMaintainace();
    EXPECT_TRUE(Shown("UI/priceIncreased"));
    // Hidden by hand so that the second call has to show it again. The increase stays at 700 and
    // does not grow to 1400.
    Find("UI/priceIncreased").SetActive(false);
    ui->IncreaseUsedPriceByMaintainace();
    EXPECT_TRUE(Shown("UI/priceIncreased"));
    EXPECT_EQ(Record().increasedWithMaintainace, 700);
}

TEST_F(GUIManageWorkshopTest, TyreSetsAreFittedAndAnUnknownSetIsRefused) {
    ui->ChangeTyre(1);
    EXPECT_EQ(Record().tyreNumber, 1);
    ui->ChangeTyre(3);
    EXPECT_EQ(Record().tyreNumber, 3);
    engine::LogCapture log;
    // One index above the last accepted set and one below zero. Both must leave the fitted set 3
    // on the record.
    for (const int index : {4, -1}) {
        ui->ChangeTyre(index);
        EXPECT_EQ(Record().tyreNumber, 3) << index;
    }
    EXPECT_TRUE(log.Contains("tyre set"));
}

TEST_F(GUIManageWorkshopTest, LeavingTheWorkshopParksTheBikeAndPutsThePlayerAtTheExit) {
    // Takes the bike to the workshop first, so that ending at the parking spot is a real move.
    ui->GoToGarage();
    ui->DoneMaintainace();
    EXPECT_EQ(ride->GetTransform().Position(), Find("Parking").GetTransform().Position());
    EXPECT_TRUE(Shown("UI/playerControls"));
    EXPECT_FALSE(Shown("UI/garageControls"));
    const engine::Transform& player = Find("Player").GetTransform();
    const engine::Transform& exit = Find("ExitSpot").GetTransform();
    EXPECT_EQ(player.Position(), exit.Position());
    // Rotations are compared by the angle between them, which tolerates rounding.
    EXPECT_LT(engine::AngleBetween(player.Rotation(), exit.Rotation()), 0.01f);
}

TEST_F(GUIManageWorkshopTest, AServicedBikePutUpForSaleBecomesOneUsedEntryAndFreesTheRide) {
    Find("UI/carEnterBtn").SetActive(true);
    // PlayerCarMaintained() is not called here, and the 300 still has to reach the used record.
    ui->AddMaintainaceCost(300);
    ui->IncreaseUsedPriceByMaintainace();
    ui->ChangeTyre(1);
    ui->AddPlayerCarForSale();

    EXPECT_TRUE(registry->PlayerCars().empty()) << "a new ride can be bought at once";
    // The next line reads element 0, so an empty list has to end the test here.
    ASSERT_EQ(registry->PlayerUsedCars().size(), 1u);
    const Car& used = registry->PlayerUsedCars()[0];
    EXPECT_TRUE(used.isUsedCar);
    EXPECT_EQ(used.carMaintainaceCost, 300) << "the workshop's fields travel with the record";
    EXPECT_EQ(used.increasedWithMaintainace, 700);
    EXPECT_EQ(used.tyreNumber, 1);
    EXPECT_EQ(EntryIds(), std::vector<int32_t>{0});
    EXPECT_FALSE(Shown("UI/notAnyCar"));
    EXPECT_FALSE(Shown("UI/carEnterBtn"));
    EXPECT_TRUE(Shown("UI/addedforSale"));
    EXPECT_FALSE(ride->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(registry->GetPlayerCar(), nullptr);

    // The first press cleared the registry's ride, so there is nothing left to list.
    ui->AddPlayerCarForSale();
    EXPECT_EQ(registry->PlayerUsedCars().size(), 1u) << "a second press lists nothing twice";
    EXPECT_EQ(EntryIds().size(), 1u);
}

TEST_F(GUIManageWorkshopTest, RemovingAnEntryRenumbersTheRestAgainstTheRecordsThatStay) {
    ListUsed({Bike("A", 1000), Bike("B", 2000), Bike("C", 3000)});
    EXPECT_EQ(EntryIds(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FALSE(Shown("UI/notAnyCar"));

    // The shop removes the entry first and the record after.
    ui->RemoveUsedCarFromScreen(1);
    // While the entry is removed, the registry still holds A, B and C. C's entry already gets id 1
    // although its record is at index 2, and the two agree once B's record is gone.
    registry->RemovePlayerUsedCarToList(Bike("B", 2000));
    EXPECT_EQ(EntryIds(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(registry->PlayerUsedCars()[1].carName, "C") << "entry 1 now shows the former record 2";
    EXPECT_FALSE(Shown("UI/notAnyCar"));

    ui->RemoveUsedCarFromScreen(0);
    registry->RemovePlayerUsedCarToList(Bike("A", 1000));
    // C's record is still in the registry at this point, so the notice has to follow from the
    // entries that are left, not from the records.
    ui->RemoveUsedCarFromScreen(0);
    EXPECT_TRUE(EntryIds().empty());
    EXPECT_TRUE(Shown("UI/notAnyCar"));
    StepFrames(1);
    EXPECT_EQ(UsedList().GetTransform().ChildCount(), 0);
}

TEST_F(GUIManageWorkshopTest, EqualRecordsShareAnIdAndAMissingEntryIsRefused) {
    ListUsed({Bike("Twin", 1000), Bike("Twin", 1000)});
    // The entries were added with indexes 0 and 1. The reset looks up the first equal record for
    // each, which is index 0 both times.
    ui->ResetUsedCarInScreen();
    EXPECT_EQ(EntryIds(), (std::vector<int32_t>{0, 0})) << "both show the same vehicle";

    engine::LogCapture log;
    ui->RemoveUsedCarFromScreen(5);
    ui->RemoveUsedCarFromScreen(-1);
    EXPECT_EQ(EntryIds().size(), 2u);
    EXPECT_TRUE(log.Contains("no used-vehicle entry"));
}

TEST_F(GUIManageWorkshopTest, WithoutARideTheWorkshopDoesNothing) {
    // The player's list still holds a record, but without the ride itself the sale must not go
    // through.
    registry->SetPlayerCar(nullptr);
    engine::LogCapture log;
    ui->GoToGarage();
    ui->AddMaintainaceCost(100);
    ui->AddPlayerCarForSale();
    EXPECT_FALSE(Shown("UI/garageControls"));
    EXPECT_TRUE(registry->PlayerUsedCars().empty());
    EXPECT_TRUE(log.Contains("no vehicle"));
}

} // namespace
