/*
 * Checks restocking from a single stand and from the computer. StockAndSell gives a stand a past
 * by buying, pricing and selling a bike, which leaves it empty but with its last car and price
 * remembered. The tests then restock and compare cash, sale prices and the list of purchased cars.
 * The computer's version goes through a confirmation and is all or nothing: either every
 * remembered bike is bought or no cash moves.
 */
#include "engine/ui/RichText.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A stand that sold its bike takes the same bike again at the same price in one press; the computer does it
// for every such stand at once, with the total asked first.
class RestockTest : public GameplaySceneWorld {
protected:
    // Stocks the stand with a commuter bike at that price and sells it to an offer of the same.
    bool StockAndSell(const std::string& stand, const std::string& entry, const std::string& price) {
        // The offer is set by a direct call, so no customer has to arrive, but it is accepted
        // through the real button so the sale takes its normal path. The stand is left at the end,
        // so the next entry shows its buttons afresh. Cash changes by the price less the bike's
        // cost.
        return Play({"enter Showroom/Stands/" + stand, "press GUIManage.carBuyBtn",
                     "press UI/BaseCarsPanel/Pages/Sedan/" + entry, "press GUIManage.input_CarSalePrice",
                     "type " + price, "press UI/PricingPanel/Confirm",
                     "call Showroom/Stands/" + stand + ":BaseHandler SetOfferedPrice " + price,
                     "press UI/Actions/OfferAcceptBtn/Accept", "frames 2", "leave Showroom/Stands/" + stand});
    }
    // Gives an empty string when there is no message object, so a search in it fails the check
    // without dereferencing null.
    std::string Question() { return ui->confirmMessage ? ui->confirmMessage->text : std::string(); }
    bool AtTheComputer() {
        return Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn"});
    }
};

TEST_F(RestockTest, AnEmptyStandTakesTheBikeItSoldAgainAtTheSamePriceInOnePress) {
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1"}));
    EXPECT_FALSE(Shown(ui->restockBtn)) << "a stand that never held a bike has nothing to restock";
    ASSERT_TRUE(Play({"leave Showroom/Stands/Stand1"}));
    ASSERT_TRUE(StockAndSell("Stand1", "Entry0", "3300"));
    // 60000 less the cost of 3000, plus the sale at 3300.
    EXPECT_EQ(Cash(), "60300");
    // The stand remembers its last bike across a return to the game.
    ASSERT_TRUE(Reload());

    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1"}));
    ASSERT_TRUE(Shown(ui->restockBtn));
    EXPECT_TRUE(Shown(ui->carBuyBtn)) << "another bike can still be chosen";
    // The button quotes what the bike costs to buy, 3000, and not the 3300 it will be offered for.
    EXPECT_EQ(ui->restockText->text, "Restock: Pebble 125 for $3000");
    ASSERT_TRUE(Play({"press GUIManage.restockBtn"}));
    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(Cash(), "57300");
    EXPECT_TRUE(stand->IsHadCarForSale());
    EXPECT_EQ(stand->SalePrice(), 3300) << "the same markup as before";
    EXPECT_EQ(stand->CarReference().carName, "Pebble 125");
    EXPECT_NE(stand->PlacedCar(), nullptr);
    EXPECT_FALSE(Shown(ui->pricingPanel)) << "one press, no pricing";
    EXPECT_FALSE(Shown(ui->restockBtn));
    EXPECT_TRUE(Shown(ui->updateCarPriceBtn));
    // The first bike left the list when it was sold, so only the restocked one is counted.
    ASSERT_EQ(registry->purchasedCars.size(), 1u);
}

TEST_F(RestockTest, TheComputerRestocksEveryEmptyStandInOneTradeOnceTheTotalIsConfirmed) {
    ASSERT_TRUE(AtTheComputer());
    // No stand has held a bike yet, so a notice appears and no question is asked.
    ASSERT_TRUE(Play({"press UI/Computer/RestockAll"}));
    EXPECT_TRUE(Shown(ui->nothingToRestock));
    EXPECT_FALSE(Shown(ui->confirmPanel));
    ASSERT_TRUE(Play({"press UI/Computer/Close"}));

    ASSERT_TRUE(StockAndSell("Stand1", "Entry0", "3300"));
    ASSERT_TRUE(StockAndSell("Stand2", "Entry1", "4000"));
    const std::string before = Cash();
    ASSERT_TRUE(AtTheComputer());
    ASSERT_TRUE(Play({"press UI/Computer/RestockAll"}));
    ASSERT_TRUE(Shown(ui->confirmPanel));
    // The last car stays on record after its sale, and its carPrice is the buying cost, so the
    // total does not depend on the prices asked.
    const int32_t total = Stand("Stand1")->lastCar.carPrice + Stand("Stand2")->lastCar.carPrice;
    EXPECT_NE(Question().find("2 empty stands for $" + std::to_string(total)), std::string::npos)
        << Question();
    // Cancelling closes only the question. The computer stays open, and so RestockAll can be
    // pressed again below without returning to the desk.
    ASSERT_TRUE(Play({"press UI/ConfirmPanel/Cancel"}));
    EXPECT_EQ(Cash(), before);
    EXPECT_FALSE(Stand("Stand1")->IsHadCarForSale());

    ASSERT_TRUE(Play({"press UI/Computer/RestockAll", "press UI/ConfirmPanel/Confirm"}));
    EXPECT_EQ(Cash(), (Decimal::Parse(before).value() - Decimal(total)).ToString());
    // Each stand gets back its own former price, which shows that the two are not mixed up or
    // reset to the bike's value.
    EXPECT_EQ(Stand("Stand1")->SalePrice(), 3300);
    EXPECT_EQ(Stand("Stand2")->SalePrice(), 4000);
    EXPECT_EQ(registry->purchasedCars.size(), 2u);
}

TEST_F(RestockTest, WithoutCashForEveryStandNoneIsRestocked) {
    ASSERT_TRUE(StockAndSell("Stand1", "Entry0", "3300"));
    ASSERT_TRUE(StockAndSell("Stand2", "Entry1", "4000"));
    // Just short of both bikes together.
    const int32_t total = Stand("Stand1")->lastCar.carPrice + Stand("Stand2")->lastCar.carPrice;
    // One short of the total still covers either bike alone, so buying stand by stand would fill
    // the first and fail on the second. The checks below rule that out.
    GameSettingsData::Instance().SetCash(Decimal(total - 1));
    ASSERT_TRUE(AtTheComputer());
    // The question can still be confirmed without enough cash. The refusal comes afterwards as a
    // notice, with the balance untouched.
    ASSERT_TRUE(Play({"press UI/Computer/RestockAll", "press UI/ConfirmPanel/Confirm"}));
    EXPECT_TRUE(Shown(ui->notEnoghCash));
    EXPECT_EQ(Cash(), std::to_string(total - 1));
    EXPECT_FALSE(Stand("Stand1")->IsHadCarForSale());
    EXPECT_FALSE(Stand("Stand2")->IsHadCarForSale());
    EXPECT_TRUE(registry->purchasedCars.empty());
}

} // namespace
