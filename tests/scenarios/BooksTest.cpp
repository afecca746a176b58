// The books of a day played through the shipped dealership's interface: every trade the player makes is
// there with its reason, and the finance screen opens on them.
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Ledger.h"
#include "game/floor/BaseHandler.h"
#include "game/floor/GameManager.h"
#include "game/ui/GUIManage.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

class BooksTest : public GameplaySceneWorld {
protected:
    // Reads the ledger afresh and collapses its entries into a set, so a reason that occurs many
    // times, as a running cost may, counts once and the order of trades does not matter.
    std::set<std::string> Reasons() {
        std::set<std::string> reasons;
        for (const LedgerEntry& e : Ledger::Read().entries) {
            reasons.insert(e.reason);
        }
        return reasons;
    }
};

TEST_F(BooksTest, EveryTradeOfAPlayedDayIsInTheBooksWithItsReason) {
    // Cash comes first because the showroom, the guard and the bike are all bought from it before
    // anything is sold.
    ui->AddCash(50000);
    ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                      "press UI/Computer/Tabs/Showroom", "press UI/Computer/Pages/Showroom/BuyShowroom",
                      "press UI/ConfirmPanel/Confirm", "press UI/Computer/Tabs/Guards",
                      "press UI/Computer/Pages/Guards/Entry0", "press UI/ConfirmPanel/Confirm",
                      "press UI/Computer/Close"}));
    // The bike is priced while its stand is in use, and the showroom opens last, so customers find
    // something for sale.
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press GUIManage.carBuyBtn",
                      "press UI/BaseCarsPanel/Pages/Sedan/Entry0", "press GUIManage.input_CarSalePrice",
                      "type 3000", "press UI/PricingPanel/Confirm", "leave Showroom/Stands/Stand1",
                      "press GUIManage.showroomOpenCloseBtn"}));
    BaseHandler* stand = Stand("Stand1");
    ASSERT_NE(stand, nullptr);
    ASSERT_TRUE(StepUntil([&] { return stand->isPriceOffered; }, 300.0)) << "no customer made an offer";
    // Copied before the accept press, so the recorded sale can be compared with the sum the
    // customer offered whatever the stand holds afterwards.
    const int32_t offer = stand->offeredPrice;
    ASSERT_TRUE(Play({"enter Showroom/Stands/Stand1", "press UI/Actions/OfferAcceptBtn/Accept",
                      "leave Showroom/Stands/Stand1"}));
    // Going to bed waits for nightfall, so the showroom trades for the whole day and its running
    // cost has time to reach the books.
    ASSERT_TRUE(StepUntil([&] { return Shown("UI/SleepOverlay"); }, 400.0)) << "night never fell";
    ASSERT_TRUE(Play({"enter Showroom/Office/Bed/SleepArea", "press UI/Actions/SleepBtn", "frames 2"}));
    EXPECT_TRUE(Shown("UI/DaySummary"));
    ASSERT_TRUE(Play({"press UI/Night/WakeBtn", "press UI/HUD/TopBar/BillsBtn", "press UI/BillsPanel/Pay"}));
    // The loan is taken by a direct call, not by a press, and comes last, so its entry has to be
    // in the books when they are read below.
    ui->GiveLoan();

    const std::set<std::string> reasons = Reasons();
    for (const char* reason : {"reward", "showroom bought", "bike for a stand", "bike sold", "running cost",
                               "guard's wages", "bills paid", "loan"}) {
        // A set's count is 0 or 1. The check does not stop the loop, so one run names each missing
        // reason.
        EXPECT_TRUE(reasons.count(reason)) << reason << " missing from " << ::testing::PrintToString(reasons);
    }
    const Ledger::Book book = Ledger::Read();
    // One night has been slept through, so the books stand at day 2, while the bike bought and
    // sold on the first day has spent 0 days on the floor.
    EXPECT_EQ(book.day, 2);
    EXPECT_EQ(book.entries.back().cashAfter, GameSettingsData::Instance().Cash().ToInt64())
        << "the balance after the last entry is the cash";
    // Stops the test unless there is exactly one sale, because the lines below index the first
    // one.
    ASSERT_EQ(book.sales.size(), 1u);
    EXPECT_EQ(book.sales[0].price, offer);
    EXPECT_EQ(book.sales[0].daysOnFloor, 0);

    ASSERT_TRUE(Play({"press UI/BusinessBar/FinanceBtn"}));
    EXPECT_TRUE(Shown("UI/FinancePanel"));
    // Searching backwards from position 0 can match at index 0 alone, so a result of 0 means the
    // title starts with this text and whatever follows it is free to vary.
    EXPECT_EQ(Find("UI/FinancePanel/Title").GetComponent<engine::Text>()->text.rfind("Finance · Day 2", 0),
              0u);
    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
}

TEST_F(BooksTest, FourfoldSpeedBringsTheNightInAQuarterOfTheTime) {
    ASSERT_TRUE(Play({"press UI/BusinessBar/Speed4"}));
    EXPECT_EQ(GetTime().gameSpeed, 4.0);
    const double start = GetTime().realtimeSinceStartup;
    ASSERT_TRUE(StepUntil([&] { return Shown("UI/SleepOverlay"); }, 120.0)) << "night never fell";
    // The limit is 360 / 4 = 90 seconds plus one of slack, so 91. The wait above allows 120, which
    // leaves room for a late night to fail here with its measured time.
    EXPECT_LT(GetTime().realtimeSinceStartup - start, 360.0 / 4.0 + 1.0);
    ASSERT_TRUE(Play({"press UI/HUD/TopBar/PauseBtn"}));
    // Pausing sets the time scale to 0 but leaves the chosen speed in its own field, so the 4 is
    // still there to return to.
    EXPECT_EQ(GetTime().timeScale, 0.0);
    EXPECT_EQ(GetTime().gameSpeed, 4.0) << "the interface's pause keeps the speed";
}

} // namespace
