/*
 * Checks how GUIManage passes on the player's dealings with a sales stand: answering an offer,
 * placing a new stand and turning the bike on show. OfferWaiting() puts the stand straight into
 * the state a customer would leave it in, and the tests then press the interface's buttons and
 * read the stand, the placer, the cash and the settings. Two stored counters, one for accepted
 * offers and one for presses of the place button, ask for an interstitial at the third count and
 * go back to 0.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPlacer.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "tests/game/ui/InterfaceTestWorld.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class GUIManageStandTest : public InterfaceTestWorld {
protected:
    // A bike for sale on the stand with a customer's offer waiting.
    void OfferWaiting(int32_t offer) {
        // The bike has to be known in three places: as a model from the pool, as a record in the
        // registry's purchased list and as the stand's own reference. The offer is written into
        // the fields instead of going through SetOfferedPrice(), so no automatic sale can answer
        // it first.
        const Car bike = Bike("Sedan", SEDAN_PRICE);
        engine::GameObject* model = pool->GetObject(engine::TemplateRef{bike.carPrefab});
        model->SetActive(true);
        registry->AddPurchasedCarToList(bike);
        stand->placedCar = model;
        stand->carReference = bike;
        stand->SetCarPlaced(SEDAN_PRICE);
        stand->isPriceOffered = true;
        stand->offeredPrice = offer;
    }
    // Matches the exact name, so a ghost left over from an earlier placement would raise the count
    // to 2.
    int CountObjectsNamed(const std::string& name) {
        int count = 0;
        GetWorld().ForEachObject([&](engine::GameObject& o) { count += o.Name() == name ? 1 : 0; });
        return count;
    }
};

TEST_F(GUIManageStandTest, EveryThirdAcceptedOfferAsksForAnInterstitialAcrossARestart) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "interface-cadence" / "prefs.sqlite";
    // A file left by an interrupted run would bring its stored count along and shift the third
    // sale.
    std::filesystem::remove_all(file.parent_path());
    auto& preferences = GetWorld().System<engine::Preferences>();
    preferences.Use(engine::PreferenceStore::OpenFile(file));

    // A sale empties the stand, so the offer is set up anew on each pass. The stored count goes 1,
    // 2 and no interstitial is due yet.
    for (int sale = 1; sale <= 2; ++sale) {
        OfferWaiting(9500);
        ui->AcceptOfferedPrice();
        EXPECT_FALSE(stand->isPriceOffered);
        EXPECT_EQ(settings.CarSaleAdsIndex(), sale);
    }
    EXPECT_EQ(interstitials, 0);

    // A restart: the run's commits have landed before the next run opens the file.
    preferences.Use(engine::PreferenceStore::InMemory());
    preferences.Use(engine::PreferenceStore::OpenFile(file));
    EXPECT_EQ(settings.CarSaleAdsIndex(), 2) << "the count survives the restart";
    // The third sale finds a stored 2, asks for the interstitial and sets the count back to 0.
    OfferWaiting(9500);
    ui->AcceptOfferedPrice();
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(settings.CarSaleAdsIndex(), 0);
    // The store is swapped first, so that the preferences no longer use the file when its folder
    // is removed.
    preferences.Use(engine::PreferenceStore::InMemory());
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(GUIManageStandTest, RejectionsAndAutomaticSalesAreNotCounted) {
    OfferWaiting(6000);
    ui->RejectOfferedPrice();
    EXPECT_FALSE(stand->isPriceOffered);
    EXPECT_EQ(settings.CarSaleAdsIndex(), 0);

    // With the count at 2, one more counted sale would ask for an interstitial and reset it. The
    // rejected bike is still on the stand, so the automatic sale has something to sell, and the
    // count staying at 2 shows that this path bypasses it.
    settings.SetCarSaleAdsIndex(2);
    stand->canAutoSale = true;
    stand->SetOfferedPrice(9500);
    EXPECT_FALSE(stand->isHadCarForSale) << "the stand sold at once";
    EXPECT_EQ(settings.CarSaleAdsIndex(), 2);
    EXPECT_EQ(interstitials, 0);
}

// Answering an offer holds the player still while the stand deals, then gives the walking back: without it
// the player would stand frozen at the stand.
TEST_F(GUIManageStandTest, ThePlayerWalksAgainAfterAcceptingOrRejectingAnOffer) {
    engine::GameObject& rig = CreateObject("RigInputs");
    auto* inputs = rig.AddComponent<engine::Image>();
    registry->PlayerInputs = inputs;
    // Member pointers let both answers run through the same steps. The offer is renewed inside the
    // loop because accepting the first one sells the bike.
    const struct {
        const char* answer;
        void (GUIManage::*press)();
    } answers[] = {{"accept", &GUIManage::AcceptOfferedPrice}, {"reject", &GUIManage::RejectOfferedPrice}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        OfferWaiting(9500);
        (ui->*a.press)();
        EXPECT_FALSE(stand->isPriceOffered) << "the answer was taken";
        EXPECT_TRUE(inputs->Enabled());
    }
}

TEST_F(GUIManageStandTest, AcceptingWithNoOfferWaitingChangesNothing) {
    OfferWaiting(9500);
    // The bike and the price of 9500 stay in place, so the missing flag alone has to stop both
    // answers.
    stand->isPriceOffered = false;
    const std::string cash = Cash();
    engine::LogCapture log;
    ui->AcceptOfferedPrice();
    ui->RejectOfferedPrice();
    EXPECT_EQ(Cash(), cash);
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(settings.CarSaleAdsIndex(), 0);
    // The stand checks; the interface only passes the press on and shows what the stand did.
    const std::vector<std::string> lines = log.Lines();
    for (const char* answer : {"no offer to accept", "no offer to reject"}) {
        // Exactly one line per answer shows that the press reached the stand once and was refused
        // there.
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(answer) != std::string::npos; }),
            1)
            << answer;
    }
}

TEST_F(GUIManageStandTest, PlacingStartsWithCashExactlyThePriceAndTakesNone) {
    // One below the price is refused before the placer is started; exactly the price is enough
    // further down.
    SetCash(STAND_TYPE_PRICE - 1);
    ui->StartPlacing(0);
    EXPECT_TRUE(Shown("UI/notEnoghCash"));
    EXPECT_FALSE(placer->placingObject);
    EXPECT_FALSE(Shown("UI/placementBtn"));

    Find("UI/notEnoghCash").SetActive(false);
    // Opened by hand so that the test can see StartPlacing() close it.
    Find("UI/basesPanel").SetActive(true);
    SetCash(STAND_TYPE_PRICE);
    ui->StartPlacing(0);
    EXPECT_FALSE(Shown("UI/notEnoghCash"));
    EXPECT_TRUE(placer->placingObject);
    EXPECT_EQ(placer->baseIndex, 0);
    EXPECT_EQ(placer->ghostPrefab.name, "Ghost");
    EXPECT_EQ(placer->placementPrefab.name, "NewStand");
    EXPECT_TRUE(Shown("UI/placementBtn"));
    EXPECT_FALSE(Shown("UI/basesPanel"));
    EXPECT_EQ(Cash(), std::to_string(STAND_TYPE_PRICE));
}

TEST_F(GUIManageStandTest, InvalidPlacePressesChargeNothingAndTheThirdAsksForAnInterstitial) {
    ui->StartPlacing(0);
    StepFrames(2);
    // The placement is not valid here, so the number of registered stands must stay the same.
    // Presses still count: 1, 2, then the third asks for the interstitial and stores 0.
    const size_t stands = registry->handlers.size();
    for (int press = 1; press <= 3; ++press) {
        ui->PlaceBase();
        EXPECT_EQ(interstitials, press == 3 ? 1 : 0) << "press " << press;
    }
    EXPECT_EQ(settings.BaseAdsIndex(), 0);
    EXPECT_EQ(Cash(), "60000");
    EXPECT_EQ(registry->handlers.size(), stands);
    EXPECT_TRUE(placer->placingObject);
    EXPECT_TRUE(Shown("UI/placementBtn")) << "still placing";
}

TEST_F(GUIManageStandTest, APlacedStandOrACancelHidesThePlaceButton) {
    ui->StartPlacing(0);
    // Marks the spot as valid by hand. The price is taken when the stand is placed, not when
    // placing starts.
    placer->validPlacement = true;
    StepFrames(2);
    ui->PlaceBase();
    EXPECT_FALSE(placer->placingObject);
    EXPECT_FALSE(Shown("UI/placementBtn"));
    EXPECT_EQ(Cash(), std::to_string(60000 - STAND_TYPE_PRICE));
    EXPECT_EQ(settings.BaseAdsIndex(), 1);

    ui->StartPlacing(0);
    EXPECT_TRUE(Shown("UI/placementBtn"));
    ui->CancelBase();
    EXPECT_FALSE(placer->placingObject);
    EXPECT_FALSE(Shown("UI/placementBtn"));
    EXPECT_EQ(settings.BaseAdsIndex(), 1) << "cancelling is no press of the place button";
}

TEST_F(GUIManageStandTest, ChoosingAnotherTypeMidPlacementLeavesNoGhostBehind) {
    ui->StartPlacing(0);
    // The second choice replaces the first, so its ghost has to go before or as the new one
    // appears.
    ui->StartPlacing(0);
    EXPECT_TRUE(placer->placingObject);
    EXPECT_EQ(CountObjectsNamed("Ghost"), 1);
}

TEST_F(GUIManageStandTest, RotateButtonsTurnTheStandsBike) {
    OfferWaiting(9500);
    stand->isPriceOffered = false;
    engine::GameObject* model = stand->placedCar.Get();
    const float before = model->GetTransform().EulerAngles().y;
    ui->RotateCar(true);
    StepSeconds(1.0);
    // The remainder folds the difference into -180 to 180 degrees, so a turn across zero is
    // measured properly: from 350 to 35 is -315, which becomes 45. The absolute value accepts
    // either direction.
    EXPECT_NEAR(std::abs(std::remainder(model->GetTransform().EulerAngles().y - before, 360.0f)), 45.0f,
                0.5f);
}

} // namespace
