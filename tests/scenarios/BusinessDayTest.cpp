/*
 * Plays the dealership's business day through its interface and checks cash, signs and panels
 * after each step. The tests share one settings object that holds the cash and the unpaid bill,
 * while the game manager tells whether the showroom is open. Order matters in the day tests: the
 * showroom is bought so that a bill falls due, going to bed closes it and raises the bill, and
 * opening is refused until that bill is paid. Two shorter tests cover the cash pickup for a player
 * with no money and the entrance doors.
 */
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RichText.h"
#include "game/core/Decimal.h"
#include "game/core/GameSettingsData.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/floor/MoneyManager.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BusinessDayTest : public GameplaySceneWorld {
protected:
    // A reference to the shared settings, not a copy, so each read sees the cash and bill as the
    // game has just left them.
    GameSettingsData& settings = GameSettingsData::Instance();
};

TEST_F(BusinessDayTest, ANightAtTheBedClosesTheShowroomPaysTheGuardAndLeavesABillToPayBeforeOpening) {
    // Owned showroom (so a bill falls due), the cheapest guard (250 a night), the showroom open.
    ui->AddCash(50000);
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/BuyShowroom",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Tabs/Guards",
                      "press UI/Computer/Pages/Guards/Entry0", "press UI/ConfirmPanel/Confirm",
                      "press UI/Computer/Close", "press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_TRUE(GameManager::IsShowroomOpen);
    // The starting point for the sums below: 60000 less 250 in wages is 59750 after the night, and
    // less the bill of 500 is 59250 after paying.
    EXPECT_EQ(Cash(), "60000");

    // The player goes to bed with the showroom still open, so it is the night itself that has to
    // close it.
    ASSERT_TRUE(Play({"enter Showroom/Office/Bed/SleepArea", "press UI/Actions/SleepBtn", "frames 2"}));
    EXPECT_FALSE(GameManager::IsShowroomOpen);
    EXPECT_TRUE(Shown("Showroom/OpenSign/Closed"));
    EXPECT_TRUE(Shown("UI/Night"));
    EXPECT_TRUE(Shown(ui->wagesPaid));
    EXPECT_EQ(Cash(), "59750");
    EXPECT_TRUE(settings.IsBillsPayable());
    EXPECT_TRUE(Shown("UI/HUD/TopBar/BillsBtn"));
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn"}));
    EXPECT_FALSE(Shown("UI/Night"));

    // The bill stands in the way of opening.
    StepSeconds(2.0);
    // With a bill due, the press shows the reminder and leaves the showroom closed; the same press
    // works once the bill is paid.
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_TRUE(Shown(ui->payBill));
    EXPECT_FALSE(GameManager::IsShowroomOpen);

    ASSERT_TRUE(Play({"press UI/HUD/TopBar/BillsBtn"}));
    EXPECT_TRUE(Shown(ui->billsPanel));
    EXPECT_EQ(ui->bills->text, "500");
    ASSERT_TRUE(Play({"press UI/BillsPanel/Pay", "frames 2"}));
    EXPECT_EQ(Cash(), "59250");
    // Paying closes the panel, shows the confirmation and removes the bills button, so the bill
    // cannot be paid twice from there.
    EXPECT_FALSE(Shown(ui->billsPanel));
    EXPECT_TRUE(Shown(ui->billsPaid));
    EXPECT_FALSE(Shown("UI/HUD/TopBar/BillsBtn"));
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_TRUE(GameManager::IsShowroomOpen);
}

TEST_F(BusinessDayTest, ADayOfTradeOpenSellGoToBedAtNightfallPayTheBillAndOpenAgain) {
    ui->AddCash(50000);
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/BuyShowroom",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Tabs/Guards",
                      "press UI/Computer/Pages/Guards/Entry0", "press UI/ConfirmPanel/Confirm",
                      "press UI/Computer/Close"}));
    // A guard, so that a thief only peeks; a bike on Stand1 at its value.
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                      "type 3000", "press UI/PricingPanel/Confirm", "leave Showroom/Stands/Stand1"}));
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    ASSERT_TRUE(GameManager::IsShowroomOpen);

    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    // Customers come in their own time, so the test steps until one makes an offer and fails after
    // 300 seconds without one.
    ASSERT_TRUE(StepUntil([&] { return stand->isPriceOffered; }, 300.0)) << "no customer made an offer";
    const Decimal offer(stand->offeredPrice);
    // Offer and cash are both read before the accept press, so the sale can be checked as an exact
    // sum. That equality also needs no running cost to fall between the two cash reads.
    const Decimal beforeSale = settings.Cash();
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press UI/Actions/OfferAcceptBtn/Accept",
                      "leave Showroom/Stands/Stand1"}));
    EXPECT_EQ(settings.Cash(), beforeSale + offer);
    EXPECT_TRUE(registry->purchasedCars.empty());

    // Trade goes on until night falls; the open showroom costs its running cost meanwhile.
    ASSERT_TRUE(StepUntil([&] { return Shown("UI/SleepOverlay"); }, 400.0)) << "night never fell";
    // The sold bike was the only stock, so no further sale hides the cost. Its amount depends on
    // how long the showroom stayed open, so the check asks just for less cash.
    EXPECT_LT(settings.Cash(), beforeSale + offer);
    ASSERT_TRUE(Play({"enter Showroom/Office/Bed/SleepArea", "press UI/Actions/SleepBtn"}));
    EXPECT_FALSE(GameManager::IsShowroomOpen);
    EXPECT_TRUE(settings.IsBillsPayable());
    // Read after going to bed, so whatever the night has already taken is left out of the
    // comparison after waking.
    const Decimal atBedtime = settings.Cash();
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn", "wait 2"}));
    EXPECT_EQ(settings.Cash(), atBedtime) << "a closed showroom costs nothing";

    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_TRUE(Shown(ui->payBill));
    EXPECT_FALSE(GameManager::IsShowroomOpen);
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/BillsBtn", "press UI/BillsPanel/Pay", "wait 2"}));
    // Cash has dropped by exactly the bill even after two more seconds, which again shows that no
    // running cost is charged while closed.
    EXPECT_EQ(settings.Cash(), atBedtime - Decimal(GameSettingsData::BILLS_PAYMENT_AMOUNT));
    ASSERT_TRUE(Play({"press GUIManage.showroomOpenCloseBtn"}));
    EXPECT_TRUE(GameManager::IsShowroomOpen);
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(BusinessDayTest, WhenCashRunsOutAPickupIsDroppedInTheShowroomAndCollectedByWalkingIntoIt) {
    // Setting the cash to zero is enough to show the hint and drop a pickup; no frame is stepped
    // before the checks.
    settings.SetCash(Decimal(0));
    EXPECT_TRUE(Shown(ui->findCash));
    const auto* spawner = Find("Showroom/CashPickups").GetComponent<MoneyManager>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->moneyItems.size(), 4u);
    // Stays empty until a visible pickup is found. A second one fails inside the loop and none
    // fails after it, so together the checks demand exactly one out of four.
    std::string dropped;
    for (const engine::Ref<engine::GameObject>& pickup : spawner->moneyItems) {
        if (Shown(pickup)) {
            EXPECT_TRUE(dropped.empty()) << "two pickups at once";
            dropped = pickup->Path();
        }
    }
    ASSERT_FALSE(dropped.empty()) << "no pickup was dropped";
    // The pickup's own path is used as the place to walk to, so the test works whichever of the
    // four was dropped.
    ASSERT_TRUE(Play({"enter " + dropped}));
    // Cash started at 0, so the 1000 is the pickup's worth, and the label on screen must agree
    // with the stored amount.
    EXPECT_EQ(Cash(), "1000");
    EXPECT_EQ(ui->cash->text, "1000");
    EXPECT_FALSE(Shown(dropped));
}

TEST_F(BusinessDayTest, TheEntranceSwingsOpenForThePlayerWalkingIntoTheDoorway) {
    // Gives a leaf's turn about the vertical axis in degrees, relative to its parent, so the way
    // the entrance itself faces does not matter.
    const auto turnOf = [this](const std::string& leaf) {
        return engine::ToEuler(Find("Showroom/Entrance/" + leaf).GetTransform().LocalRotation()).y;
    };
    // The player starts inside, away from the door, which stays shut until someone comes.
    StepSeconds(1.0);
    EXPECT_NEAR(turnOf("LeafLeft"), 0.0f, 0.5f);
    EXPECT_NEAR(turnOf("LeafRight"), 0.0f, 0.5f);
    ASSERT_TRUE(Play({"enter Showroom/Entrance"}));
    StepSeconds(1.0);
    // The leaves swing 95 degrees in opposite directions: 265 is the same turn as 265 - 360 = -95,
    // while the right leaf reads plain 95. One second is enough for the full swing.
    EXPECT_NEAR(turnOf("LeafLeft"), 265.0f, 0.5f);
    EXPECT_NEAR(turnOf("LeafRight"), 95.0f, 0.5f);
}

} // namespace
