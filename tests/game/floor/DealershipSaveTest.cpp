/*
 * Plays trades, restarts the game and checks that stands, offers, rides, used bikes, the pool and
 * cash come back as they were. Some tests check single objects after the restart, while others
 * compare the whole state as text through Ledger(). The last two deal with a store that cannot be
 * written, first during a commit and then because another copy holds it. Objects do not outlive a
 * restart, so they have to be looked up again before they are used.
 */
#include "engine/core/Transform.h"
#include "engine/data/ObjectWriter.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/CarModel.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "game/ui/ShowInUI.h"
#include "game/visitors/AIController.h"
#include "services/bike/BikeController.h"
#include "tests/game/floor/DealershipSaveWorld.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

// Largest difference allowed in each component of a restored position or rotation. Records, prices
// and labels are compared exactly.
constexpr float CLOSE = 1e-4f;

// Adds pricing through the real panel, and a text form of the whole dealership, to the shared save
// world.
class DealershipSaveTest : public DealershipSaveWorld {
protected:
    // Prices the stand through the pricing panel, as the player types it.
    void Price(BaseHandler& stand, int32_t price) {
        // PricingDone takes no arguments: the stand and the price have to be in the panel before
        // it is called.
        Ui().currentBase = &stand;
        Ui().input_CarSalePrice->SetText(std::to_string(price));
        Ui().PricingDone();
        // A failed assertion here leaves just this helper, and the calling test goes on with an
        // unpriced stand.
        ASSERT_TRUE(stand.isHadCarForSale) << price << " was refused";
    }
    static engine::WorldLabel& Label(BaseHandler& stand, const engine::Ref<engine::WorldLabel>& label) {
        EXPECT_TRUE(label) << stand.GetGameObject().Path();
        return *label;
    }
    // What the player owns and what stands where, as comparable text: stored cash, the registry's saved
    // fields, every stand's, the ride's record and the pool (objects named by path).
    std::string Ledger() {
        const engine::WriteContext ctx;
        engine::Json ledger = {
            {"cash", Cash()},
            {"registry", engine::ObjectWriter::Fields(Registry(), ctx, engine::FIELD_SAVED)},
            {"stands", engine::Json::array()}};
        for (const engine::Ref<BaseHandler>& stand : Registry().handlers) {
            // An empty handler is written as null, so the stands after it keep their places and a
            // lost stand shows up as a difference.
            ledger["stands"].push_back(stand ? engine::ObjectWriter::Fields(*stand, ctx, engine::FIELD_SAVED)
                                             : engine::Json());
        }
        if (engine::GameObject* ride = Registry().GetPlayerCar()) {
            // The ride's own model is included because its record could drift from the one in
            // playerCars without the registry's fields showing it.
            ledger["ride"] = engine::ObjectWriter::Fields(*ride->GetComponent<CarModel>(), ctx);
        }
        // The registry looks the ride's controller up again at start.
        ledger["registry"].erase("Bike_Controller");
        ledger["pool"] = engine::ObjectWriter::Fields(*GameManager::objectPool, ctx);
        return ledger.dump(1);
    }
};

TEST_F(DealershipSaveTest, APendingOfferComesBackWithItsSignAndItsRedPrice) {
    BaseHandler* stand = &AuthoredStand();
    BuyBikeFor(*stand);
    Price(*stand, 11000);
    // The offer is under the asking price of 11000 and also under the bike's value, which is what
    // turns its label red.
    stand->SetOfferedPrice(9900);
    // Kept from before the restart, so the asking price is checked against the colour it really
    // had and not a fixed one.
    const engine::Color askingColour = Label(*stand, stand->sellPrice).color;
    LeaveTheGame();

    Restart();
    // The old pointer belongs to the ended run, so the stand is looked up again before anything is
    // read from it.
    stand = &AuthoredStand();
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_TRUE(stand->isPriceOffered);
    EXPECT_EQ(stand->salePrice, 11000);
    EXPECT_EQ(stand->offeredPrice, 9900);
    EXPECT_EQ(stand->carReference, Bike());
    EXPECT_TRUE(Find("Stand/offeredSign").ActiveSelf());
    EXPECT_TRUE(Find("Stand/offeredTitle").ActiveSelf());
    EXPECT_TRUE(Find("Stand/priceTitle").ActiveSelf());
    EXPECT_EQ(Label(*stand, stand->offerPrice).text, "9900");
    EXPECT_EQ(Label(*stand, stand->offerPrice).color, engine::Color::Red()) << "below the bike's value";
    EXPECT_EQ(Label(*stand, stand->sellPrice).text, "11000");
    EXPECT_EQ(Label(*stand, stand->sellPrice).color, askingColour);
    ASSERT_TRUE(stand->placedCar);
    EXPECT_TRUE(stand->placedCar->ActiveInScene());
    // The model on the stand carries its own copy of the record, so it is checked apart from the
    // stand's carReference.
    EXPECT_EQ(stand->placedCar->GetComponent<CarModel>()->carReference, Bike());
    EXPECT_EQ(Registry().purchasedCars, std::vector<Car>{Bike()});

    // The restored offer is a real one: accepting it pays, and the sale itself is saved.
    const Decimal before = settings.Cash();
    stand->AcceptOfferedPrice();
    // The payment is the offer less the maintenance cost, so cash grows by 9900 - BIKE_MAINTENANCE
    // and not by the asking price of 11000.
    EXPECT_EQ(settings.Cash(), before + Decimal(9900 - BIKE_MAINTENANCE));
    // No explicit save comes between the sale and this restart, so the sold state has to come from
    // what accepting the offer saved.
    Restart();
    EXPECT_FALSE(AuthoredStand().isHadCarForSale);
    EXPECT_FALSE(AuthoredStand().placedCar);
    EXPECT_TRUE(Registry().purchasedCars.empty());
    EXPECT_EQ(CountNamed("StandBike"), 1) << "the sold bike waits in the pool, once";
}

TEST_F(DealershipSaveTest, AReservedStandStaysReservedUntilTheShowroomOpens) {
    BuyBikeFor(AuthoredStand());
    Price(AuthoredStand(), 10500);
    Ui().OpenCloseShowroom();
    ASSERT_TRUE(GameManager::IsShowroomOpen);
    // Asking for a buying position is what reserves the stand: the visitor gets a place to go, and
    // isAssigned is set.
    ASSERT_NE(Registry().CarBuyingPosition(&Visitor("Customer")), nullptr);
    ASSERT_TRUE(AuthoredStand().isAssigned);
    LeaveTheGame();

    Restart();
    BaseHandler& stand = AuthoredStand();
    EXPECT_FALSE(GameManager::IsShowroomOpen);
    EXPECT_TRUE(stand.isAssigned);
    EXPECT_FALSE(stand.customer) << "the customer of the last run is gone";
    // The stand is priced and holds a bike, so the reservation is what keeps it from being handed
    // out.
    EXPECT_EQ(Registry().GetCarBase(), nullptr) << "still reserved for that customer";

    // Opening the showroom clears reservations left by visitors who no longer exist. Without that,
    // the restored stand could not be sold from again.
    Ui().OpenCloseShowroom();
    EXPECT_TRUE(GameManager::IsShowroomOpen);
    EXPECT_FALSE(stand.isAssigned);
    EXPECT_EQ(Registry().GetCarBase(), &stand);
    EXPECT_TRUE(Registry().CheckForCarAvailableForSale());
}

TEST_F(DealershipSaveTest, ARideLeftInTheWorkshopComesBackParkedWithItsControllerOffAndItsTyres) {
    BuyRide();
    engine::GameObject* ride = Registry().GetPlayerCar();
    ASSERT_NE(ride, nullptr);
    // The controller is registered before the ride is entered, and the save then has a controller
    // to find again after the restart.
    Registry().SetRCC_Controller(ride->GetComponent<BikeController>());
    Ui().EnterCar();
    Ui().GoToGarage();
    Ui().ChangeTyre(1);
    // Pins the ride to its place in the workshop when the game ends, so the parking check below
    // shows that loading moved it.
    ASSERT_TRUE(glm::all(glm::epsilonEqual(ride->GetTransform().Position(), Vec3(-8, 0, 2), CLOSE)));
    LeaveTheGame();

    Restart();
    ride = Registry().GetPlayerCar();
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(CountNamed("RideBike"), 1) << "made again once";
    const engine::Transform& parking = Find("Parking").GetTransform();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(ride->GetTransform().Position(), parking.Position(), CLOSE)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(ride->GetTransform().Rotation(), parking.Rotation(), CLOSE)));
    auto* bike = ride->GetComponent<BikeController>();
    EXPECT_EQ(Registry().GetCarController(), bike);
    EXPECT_FALSE(bike->canControl) << "the ride waits for the player to get on";
    EXPECT_EQ(Registry().playerCars, std::vector<Car>{Bike()});
    // The tyre choice has to reach both the model's record and the visible parts: number 1 shows
    // TyreB and hides TyreA.
    EXPECT_EQ(ride->GetComponent<CarModel>()->carReference.tyreNumber, 1);
    EXPECT_TRUE(Find("WorkshopCars/RideBike/TyreB").ActiveSelf());
    EXPECT_FALSE(Find("WorkshopCars/RideBike/TyreA").ActiveSelf());
    // Compared exactly, so the body must come back with its own uneven scale and not a default of
    // 1.
    EXPECT_EQ(Find("WorkshopCars/RideBike/Body").GetTransform().LocalScale(), Vec3(1.0f, 1.5f, 2.0f));
}

TEST_F(DealershipSaveTest, PlacedStandsAndUsedBikesComeBackOnceEach) {
    BaseHandler* placed = &PlaceStand();
    const Vec3 placedAt = placed->GetGameObject().GetTransform().Position();
    const engine::Quat placedTurn = placed->GetGameObject().GetTransform().Rotation();
    // Each pass sells the ride it bought, which frees the ride slot for the next one. The first
    // ride gets a maintenance cost of 0 and the second 100.
    for (int ride = 0; ride < 2; ++ride) {
        BuyRide();
        // Serviced differently, so the two used records tell apart.
        Ui().GoToGarage();
        Ui().AddMaintainaceCost(100 * ride);
        Ui().DoneMaintainace();
        PutRideUpForSale();
    }
    ASSERT_EQ(Registry().playerUsedCars.size(), 2u);
    const Car moved = Registry().playerUsedCars[0];
    const Car waiting = Registry().playerUsedCars[1];
    // Index 0 is the first ride's record, the one copied into moved. The second then becomes the
    // whole used list.
    MoveUsedBikeOnto(*placed, 0);
    StepFrames(1);
    const std::string cash = Cash();

    Restart();
    ASSERT_EQ(Registry().handlers.size(), 2u);
    EXPECT_EQ(Registry().handlers[0].Get(), &AuthoredStand());
    placed = Registry().handlers[1].Get();
    ASSERT_NE(placed, nullptr);
    // The path shows that the stand came back under its parent, not merely that an object of that
    // name exists.
    EXPECT_EQ(placed->GetGameObject().Path(), "Bases/NewStand");
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(placed->GetGameObject().GetTransform().Position(), placedAt, CLOSE)));
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(placed->GetGameObject().GetTransform().Rotation(), placedTurn, CLOSE)));
    EXPECT_EQ(CountNamed("NewStand"), 1);
    EXPECT_EQ(placed->carReference, moved);
    EXPECT_TRUE(placed->carReference.isUsedCar);
    ASSERT_TRUE(placed->placedCar);
    EXPECT_EQ(placed->placedCar->GetComponent<CarModel>()->carReference, moved);
    EXPECT_EQ(Registry().purchasedCars, std::vector<Car>{moved});
    EXPECT_EQ(Registry().playerUsedCars, std::vector<Car>{waiting});
    EXPECT_TRUE(Registry().playerCars.empty());
    EXPECT_EQ(Registry().GetPlayerCar(), nullptr);
    EXPECT_EQ(Cash(), cash);

    // The used list is made again from the restored records, one entry for the bike still waiting.
    const engine::Transform& list = Find("UI/UsedCars").GetTransform();
    ASSERT_EQ(list.ChildCount(), 1u);
    // Before the move this bike was record 1. The list is numbered from the records that remain,
    // so its entry is now 0, the index that moving it onto a stand needs.
    EXPECT_EQ(list.GetChild(0)->GetGameObject().GetComponent<ShowInUI>()->Id, 0);
    EXPECT_FALSE(Find("UI/notAnyCar").ActiveSelf());
    // The pool holds the two returned rides' one object and the ghost, each once and asleep.
    const auto& pool = GameManager::objectPool->objectPool;
    // Two rides were bought but one object exists, because the second purchase took back from the
    // pool what the first sale had returned.
    ASSERT_EQ(pool.at("RideBike").size(), 1u);
    ASSERT_EQ(pool.at("Ghost").size(), 1u);
    EXPECT_EQ(CountNamed("RideBike"), 1);
    EXPECT_FALSE(pool.at("RideBike").front()->ActiveSelf());
    EXPECT_EQ(pool.at("RideBike").front()->GetTransform().Parent(), &Find("GameManager").GetTransform());

    // The bike still waiting can go onto the authored stand in this run.
    MoveUsedBikeOnto(AuthoredStand(), 0);
    EXPECT_EQ(AuthoredStand().carReference, waiting);
    EXPECT_TRUE(Registry().playerUsedCars.empty());
}

// Each trade that moves cash or bikes, and each pricing, is on disk when it returns: a run that ends straight
// after it, with no other save, comes back with the same cash, lists, stands (price and auto sale), ride and
// pool.
TEST_F(DealershipSaveTest, EveryTradeAndPricingIsSavedAtOnce) {
    // The stand and the toggle's state are set first, because AutoSaleToggle takes no arguments
    // and works from the panel.
    const auto autoSale = [this](bool on) {
        Ui().currentBase = &AuthoredStand();
        Ui().autoSale->SetIsOn(on);
        Ui().AutoSaleToggle();
    };
    // Looks the stand up at each call, since a restart follows every trade and replaces the
    // object. The placed stand is the last handler.
    const auto placedStand = [this]() -> BaseHandler& { return *Registry().handlers.back(); };
    // The order is part of the test, as each trade starts from what the ones before it left: the
    // used bike that gets moved, for example, is the ride bought in the first step.
    const std::vector<std::pair<std::string, std::function<void()>>> trades{
        {"a ride bought", [&] { BuyRide(); }},
        {"leaving the workshop",
         [&] {
             Ui().GoToGarage();
             Ui().AddMaintainaceCost(250);
             Ui().ChangeTyre(2);
             Ui().DoneMaintainace();
         }},
        {"the ride put up for sale", [&] { PutRideUpForSale(); }},
        {"a stand placed", [&] { PlaceStand(); }},
        {"a used bike moved onto a stand", [&] { MoveUsedBikeOnto(placedStand(), 0); }},
        {"a bike bought for a stand", [&] { BuyBikeFor(AuthoredStand()); }},
        {"the bike priced", [&] { Price(AuthoredStand(), 10800); }},
        {"auto sale switched on", [&] { autoSale(true); }},
        {"auto sale switched off", [&] { autoSale(false); }},
        {"a sale",
         [&] {
             // Prices the stand again, as it stood at 10800, and then sells for an offer of 9500,
             // the amount in the cash sum at the end.
             Price(AuthoredStand(), 10000);
             AuthoredStand().SetOfferedPrice(9500);
             AuthoredStand().AcceptOfferedPrice();
         }},
        {"a theft",
         [&] {
             // The bike is put up for sale at its own used price first, so the theft takes a bike
             // that was on offer.
             Price(placedStand(), placedStand().carReference.UsedCarPrice());
             placedStand().CarTheft();
         }},
    };
    for (const auto& [trade, make] : trades) {
        SCOPED_TRACE(trade);
        const std::string before = Ledger();
        make();
        const std::string after = Ledger();
        // Without this check, a trade that was silently refused would pass, because an unchanged
        // ledger also survives a restart.
        ASSERT_NE(after, before) << "the trade changed nothing";
        Restart();
        // One text comparison covers cash, lists, stands, ride and pool, so a trade that saved
        // just some of them fails here.
        EXPECT_EQ(Ledger(), after);
    }
    // Two bikes were paid for, the first ride and the one on the authored stand. The sale brings
    // in 9500 less maintenance, while the theft, the workshop's 250 and moving the used bike leave
    // cash as it is.
    EXPECT_EQ(Cash(),
              Decimal(START_CASH - 2 * BIKE_PRICE - STAND_TYPE_PRICE + 9500 - BIKE_MAINTENANCE).ToString());
}

// A trade whose commit cannot land (another program holds the store's write lock) is undone whole: the
// store and the dealership go back to the last commit, and the player is told.
TEST_F(DealershipSaveTest, ATradeWhoseCommitFailsIsUndoneWholeAndThePlayerIsTold) {
    // Commits whatever is pending, so the ledger taken next is the state that the undo must return
    // to.
    Store().Flush();
    const std::string before = Ledger();
    {
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &holder), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so
        // no other connection can commit until this one ends its transaction.
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        BuyRide();
        // Forces the commit while the lock is still held. Left until later, it could succeed once
        // the other connection was closed.
        Store().Flush();
        // The lock is released before the frames run, so the dealership can go back to the last
        // commit with the store free again.
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
    StepFrames(2);
    EXPECT_EQ(Ledger(), before) << "neither the bike nor the payment stays";
    EXPECT_EQ(Registry().GetPlayerCar(), nullptr);
    EXPECT_EQ(Cash(), Decimal(START_CASH).ToString());
    EXPECT_TRUE(Find("UI/Notices/StoreNotice").ActiveSelf());
    // The check above covers the dealership in memory; this restart shows that the store holds
    // nothing of the failed trade either.
    Restart();
    EXPECT_EQ(Ledger(), before);
}

// With another copy of the game running, this one refuses every trade at once and says why.
TEST_F(DealershipSaveTest, WhileAnotherCopyOwnsTheStoreNoTradeHappens) {
    Store().Flush();
    const std::string before = Ledger();
    // Moves this game off the file first, so that the other copy can take it over. The file is
    // then opened again below, with the other copy already its owner.
    GetWorld().System<engine::Preferences>().Use(engine::PreferenceStore::InMemory());
    const storefiles::OtherCopy other(StoreFile());
    ASSERT_TRUE(other.Holds());
    GetWorld().System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(StoreFile()));
    // Opening must succeed without the right to write. If it could write, the trades below would
    // go through and the test would show nothing.
    ASSERT_FALSE(Store().CanWrite());
    // Tries one purchase of each kind, since a ride and a bike for a stand fill different places.
    BuyRide();
    BuyBikeFor(AuthoredStand());
    EXPECT_EQ(Registry().GetPlayerCar(), nullptr);
    EXPECT_EQ(AuthoredStand().placedCar.Get(), nullptr);
    // The ledger includes cash, so this also shows that nothing was paid for the refused bikes.
    EXPECT_EQ(Ledger(), before);
    EXPECT_TRUE(Find("UI/Notices/StoreNotice").ActiveSelf());
    EXPECT_EQ(Find("UI/Notices/StoreNotice/Message").GetComponent<engine::RichText>()->text,
              Wallet::STORE_UNAVAILABLE_MESSAGE);
}

} // namespace
