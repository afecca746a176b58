/*
 * Follows a bike through its whole time in the showroom: bought for an empty stand, priced within
 * a band, offered on by a customer, then sold, or restored after a restart. Scripted presses drive
 * the interface, while SetOfferedPrice plays the customer's part directly on the stand. After each
 * step the tests compare the stand, the registry's list of purchased bikes, the cash and the
 * visible buttons, which have to agree with each other. Buying opens the pricing panel, so a stand
 * is stocked before it is priced.
 */
#include "engine/render/WorldLabel.h"
#include "engine/ui/RichText.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/ObjectPool.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

using SceneSmokeTest = GameplaySceneWorld;

// Three seconds are enough for the opening fade to finish. The list of complaints is printed on
// failure, so the log need not be searched for the cause.
TEST_F(SceneSmokeTest, TheShippedSceneLoadsAndRunsWithoutAComplaint) {
    StepSeconds(3.0);
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
    EXPECT_EQ(registry->handlers.size(), 4u);
    EXPECT_EQ(registry->currentPlayer.Get(), &Find("FPS_Player"));
    EXPECT_EQ(Cash(), "60000");
    EXPECT_EQ(ui->cash->text, "60000");
    // The start-up fade is over and out of the way.
    EXPECT_FALSE(Shown("UI/Fader"));
}

class FirstSaleTest : public GameplaySceneWorld {
protected:
    // Walks into the empty stand and stocks it with the cheapest commuter bike (3000).
    bool StockStandOne() {
        // Leaves the pricing panel open with the bike already paid for, so PriceAt can follow
        // directly.
        return Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                     "press UI/BaseCarsPanel/Pages/Sedan/Entry0"});
    }
    // Needs the pricing panel to be open. The result only says that the steps could be played: a
    // refused price also returns true, so callers check the panel or the stand for the outcome.
    bool PriceAt(const std::string& price) {
        return Play({"press GUIManage.input_CarSalePrice", "type " + price, "press UI/PricingPanel/Confirm"});
    }
};

TEST_F(FirstSaleTest, ABikeIsBoughtForAnEmptyStandPricedAndSoldToACustomer) {
    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1"}));
    EXPECT_EQ(ui->currentBase.Get(), stand);
    EXPECT_TRUE(Shown(ui->carBuyBtn));
    EXPECT_FALSE(Shown(ui->basesBtn));

    ASSERT_TRUE(Play({"press GUIManage.carBuyBtn"}));
    EXPECT_TRUE(Shown(ui->baseCarsPanel));
    ASSERT_TRUE(Play({"press UI/BaseCarsPanel/Pages/Sedan/Entry0"}));
    EXPECT_EQ(Cash(), "57000");
    ASSERT_EQ(registry->purchasedCars.size(), 1u);
    EXPECT_EQ(registry->purchasedCars[0].carName, "Pebble 125");
    // Kept to prove later that the very same object goes into the pool at the sale and comes out
    // again at the next purchase.
    GameObject* model = stand->placedCar.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), "BikeModel_Sedan1");
    EXPECT_TRUE(Shown(ui->pricingPanel));
    EXPECT_FALSE(Shown(ui->baseCarsPanel));
    // The band runs from 10 percent below the retail price to 20 percent above it: 3000 gives 2700
    // to 3600.
    EXPECT_EQ(ui->carRetailPrice->text, "3000");
    EXPECT_EQ(ui->carMinRange->text, "2700");
    EXPECT_EQ(ui->carMaxRange->text, "3600");

    ASSERT_TRUE(PriceAt("3300"));
    EXPECT_FALSE(Shown(ui->pricingPanel));
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(stand->salePrice, 3300);
    EXPECT_EQ(stand->sellPrice->text, "3300");
    // Still at the stand, which now shows a bike for sale.
    EXPECT_FALSE(Shown(ui->basesBtn));
    EXPECT_TRUE(Shown(ui->updateCarPriceBtn));

    // A customer offers a little less, while the player is still at the stand.
    stand->SetOfferedPrice(3100);
    EXPECT_TRUE(Shown(ui->offerPlaced));
    EXPECT_TRUE(Shown(ui->offerAcceptBtn));
    ASSERT_TRUE(Play({"press UI/Actions/OfferAcceptBtn/Accept", "frames 2"}));

    // The customer pays the offer and not the asking price: 57000 + 3100 = 60100.
    EXPECT_EQ(Cash(), "60100");
    EXPECT_EQ(ui->cash->text, "60100");
    EXPECT_TRUE(registry->purchasedCars.empty());
    EXPECT_EQ(stand->placedCar.Get(), nullptr);
    EXPECT_FALSE(stand->isHadCarForSale);
    EXPECT_TRUE(Shown(stand->money));
    // Held by reference, so the last check of this test sees the pool as it is after the second
    // purchase and not as it was here.
    const auto& waiting = GameManager::objectPool->objectPool["BikeModel_Sedan1"];
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting.front().Get(), model);
    // A pooled model must be inactive, or the sold bike would still be seen in the showroom.
    EXPECT_FALSE(model->ActiveSelf());
    // Still standing there, the player sees the empty stand's buttons again.
    EXPECT_TRUE(Shown(ui->carBuyBtn));
    EXPECT_FALSE(Shown(ui->basesBtn));
    EXPECT_FALSE(Shown(ui->updateCarPriceBtn));
    EXPECT_FALSE(Shown(ui->carRotateBtn));
    EXPECT_FALSE(Shown(ui->offerAcceptBtn));

    // The next sale of the same bike takes the model out of the pool again.
    ASSERT_TRUE(Play({"press GUIManage.carBuyBtn", "press UI/BaseCarsPanel/Pages/Sedan/Entry0"}));
    EXPECT_EQ(stand->placedCar.Get(), model);
    EXPECT_TRUE(waiting.empty());
}

TEST_F(FirstSaleTest, APriceOutsideTheBandKeepsThePanelOpenAndTheBoundsThemselvesAreTaken) {
    ASSERT_TRUE(StockStandOne());
    // One above the upper bound of 3600 and one below the lower bound of 2700.
    for (const char* price : {"3601", "2699"}) {
        ASSERT_TRUE(PriceAt(price));
        EXPECT_TRUE(Shown(ui->pricingPanel)) << price;
        EXPECT_EQ(ui->priceWarning->text, "Price Must be Between Range") << price;
    }
    EXPECT_FALSE(Stand("Stand1")->isHadCarForSale);
    // The panel is still open after the refusals, so another price can be entered without buying
    // again.
    ASSERT_TRUE(PriceAt("3600"));
    EXPECT_FALSE(Shown(ui->pricingPanel));
    EXPECT_EQ(Stand("Stand1")->salePrice, 3600);
}

TEST_F(FirstSaleTest, RejectingAnOfferKeepsTheBikeForSaleAtItsPrice) {
    ASSERT_TRUE(StockStandOne());
    ASSERT_TRUE(PriceAt("3000"));
    // An offer is not held to the 2700 to 3600 band that limits the player's own price.
    Stand("Stand1")->SetOfferedPrice(1500);
    ASSERT_TRUE(Play({"press UI/Actions/OfferAcceptBtn/Reject"}));
    EXPECT_EQ(Cash(), "57000");
    EXPECT_TRUE(Stand("Stand1")->isHadCarForSale);
    EXPECT_FALSE(Stand("Stand1")->isPriceOffered);
    // The bike remains the player's, so its entry in the registry stays and the stand shows the
    // buttons of a stocked stand again.
    EXPECT_EQ(registry->purchasedCars.size(), 1u);
    EXPECT_TRUE(Shown(ui->updateCarPriceBtn));
    EXPECT_TRUE(Shown(ui->carRotateBtn));
}

TEST_F(FirstSaleTest, TooLittleCashBuysNothingAndSaysSo) {
    // The dearest sport bike costs 120000, twice the starting cash.
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Tabs/Super", "press UI/BaseCarsPanel/Pages/Super/Entry4"}));
    EXPECT_TRUE(Shown(ui->notEnoghCash));
    EXPECT_EQ(Cash(), "60000");
    EXPECT_EQ(Stand("Stand1")->placedCar.Get(), nullptr);
    EXPECT_TRUE(registry->purchasedCars.empty());
    // The notice goes away by itself.
    StepSeconds(3.0);
    EXPECT_FALSE(Shown(ui->notEnoghCash));
}

TEST_F(FirstSaleTest, AStockedStandIsThereAgainAfterTheGameIsLeftAndStartedAgain) {
    ASSERT_TRUE(StockStandOne());
    ASSERT_TRUE(PriceAt("3300"));
    // The quit notice goes out before the reload, so the game gets its moment to save as it would
    // when the player leaves.
    GetWorld().NotifyQuit();
    ASSERT_TRUE(Reload());

    // Looked up afresh, since a pointer taken before the reload would belong to the earlier scene.
    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(stand->isHadCarForSale);
    EXPECT_EQ(stand->salePrice, 3300);
    EXPECT_EQ(stand->sellPrice->text, "3300");
    // A missing title is passed on as null instead of being followed, so the check can fail
    // without a crash.
    EXPECT_TRUE(Shown(stand->priceTitle.Get() ? &stand->priceTitle->GetGameObject() : nullptr));
    ASSERT_NE(stand->placedCar.Get(), nullptr);
    EXPECT_TRUE(stand->placedCar->ActiveInScene());
    EXPECT_EQ(stand->placedCar->GetTransform().Parent(), &Find("Showroom/DisplayedBikes").GetTransform());
    ASSERT_EQ(registry->purchasedCars.size(), 1u);
    // The stand and the registry must describe the same bike after loading, with a single entry
    // and no duplicate.
    EXPECT_EQ(registry->purchasedCars[0], stand->carReference);
    // Putting the bike back on its stand must not charge its 3000 a second time.
    EXPECT_EQ(Cash(), "57000");
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

} // namespace
