// The finance screen, the day clock and the end-of-day summary, read from the books of a scripted day.
#include "game/ui/FinancePanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "game/core/MoneyText.h"
#include "game/core/Wallet.h"
#include "game/floor/GameFloorTypes.h"
#include "game/ui/DayClock.h"
#include "game/ui/DaySummary.h"
#include "game/ui/GameUiTypes.h"
#include "tests/game/util/UtilTestWorld.h"

#include <algorithm>

namespace {

// Each test writes its trades through Wallet and Ledger first and reads the screen or the summary
// afterwards. The cash set in the constructor is the base of every balance that a test does not
// set itself.
class FinancePanelTest : public UtilTestWorld {
protected:
    FinancePanelTest() {
        RegisterGameFloorTypes();
        RegisterGameUiTypes();
        GameSettingsData::Instance().SetCash(Decimal(30000));
    }

    // Day 1: two bikes stocked and sold, a theft; then the night's wages; day 2: a bill.
    void PlayScriptedDays() {
        // Day 1 ends with 30,000 - 22,000 + 11,500 = 19,500. Day 2 adds 10,500 for the Tourer and
        // takes 300 in wages, which gives 29,700. The bill then leaves 29,200 on day 3, which
        // stays open because no EndDay follows it.
        Trade("Sedan", "A", TradeReason::BikeForStand, -10000);
        Trade("Tourer", "B", TradeReason::BikeForStand, -12000);
        Sell("Sedan", "A", 10000, 11500, 0);
        Ledger::EndDay();
        Sell("Tourer", "B", 12000, 11000, 500);
        Ledger::RecordEvent(Ledger::THEFT, "Super");
        Wallet::Trade(Decimal(-300), TradeReason::GuardWages);
        Ledger::EndDay();
        Wallet::Trade(Decimal(-500), TradeReason::BillsPaid);
    }
    void Trade(const std::string& bike, const std::string& stand, TradeReason reason, int64_t cash) {
        // The note is a named local so that it is still alive while the trade runs. The trade
        // itself is handed only the amount and the reason, not the bike or the stand.
        const Ledger::Note note(bike, stand);
        ASSERT_EQ(Wallet::Trade(Decimal(cash), reason), TradeResult::Done);
    }
    void Sell(const std::string& bike, const std::string& stand, int64_t cost, int64_t offer,
              int64_t upkeep) {
        const Ledger::Note note(bike, stand, cost, offer, upkeep);
        // The upkeep comes off the money received: the Tourer's offer of 11,000 with 500 upkeep
        // brings in 10,500.
        ASSERT_EQ(Wallet::Trade(Decimal(offer - upkeep), TradeReason::BikeSold), TradeResult::Done);
    }

    FinancePanel& Panel() {
        // The panel is built inactive and switched on only once its children exist, since it names
        // them by path. The trades must come before this call, because no frame is stepped between
        // opening the panel and reading it.
        Build(R"({"name": "Finance", "active": false, "components": [{"type": "Canvas"},
            {"type": "FinancePanel", "title": "Finance/Title", "todayRows": "Finance/Today", "cashChart": "Finance/Cash",
             "flowChart": "Finance/Flow", "saleRows": "Finance/Sales"}], "children": [
            {"name": "Title", "components": [{"type": "Text"}]},
            {"name": "Today", "components": [{"type": "RectTransform", "sizeDelta": [500, 600]}]},
            {"name": "Cash", "components": [{"type": "RectTransform", "sizeDelta": [620, 250]}]},
            {"name": "Flow", "components": [{"type": "RectTransform", "sizeDelta": [620, 300]}]},
            {"name": "Sales", "components": [{"type": "RectTransform", "sizeDelta": [500, 540]}]}]})");
        // The second argument lets Find return an object that is still inactive.
        engine::GameObject& panel = *GetWorld().Find("Finance", true);
        panel.SetActive(true);
        return *panel.GetComponent<FinancePanel>();
    }
    std::vector<std::string> Texts(const std::string& container) {
        std::vector<std::string> texts;
        // Reads the direct children in their order and skips those without a Text, so the result
        // is the rows flattened from left to right and top to bottom.
        for (engine::Transform* child : GetWorld().Find(container)->GetTransform().Children()) {
            if (auto* text = child->GetGameObject().GetComponent<engine::Text>()) {
                texts.push_back(text->text);
            }
        }
        return texts;
    }
    size_t Bars(const std::string& container) {
        size_t bars = 0;
        for (engine::Transform* child : GetWorld().Find(container)->GetTransform().Children()) {
            // The comparison adds 1 for a child with an Image and 0 for any other, so a chart's
            // axis is counted along with its bars.
            bars += child->GetGameObject().GetComponent<engine::Image>() != nullptr;
        }
        return bars;
    }
};

TEST_F(FinancePanelTest, MoneyCarriesItsSignAndSeparators) {
    EXPECT_EQ(MoneyText(0), "$0");
    EXPECT_EQ(MoneyText(999), "$999");
    EXPECT_EQ(MoneyText(12500), "$12,500");
    // The minus goes in front of the dollar sign, not between it and the digits.
    EXPECT_EQ(MoneyText(-1234567), "-$1,234,567");
}

TEST_F(FinancePanelTest, TheScreenShowsTodayTheDaysAndTheBikesSoldBestFirst) {
    PlayScriptedDays();
    Panel();
    EXPECT_EQ(GetWorld().Find("Finance/Title")->GetComponent<engine::Text>()->text,
              "Finance · Day 3 · Cash $29,200");
    // Only day 3 is listed, and all it holds so far is the bill.
    EXPECT_EQ(Texts("Finance/Today"),
              (std::vector<std::string>{"Bills paid", "-$500", "Loss today", "-$500"}));
    // Three days: one axis, a bar each for the cash; income up and expenses down for the flow.
    EXPECT_EQ(Bars("Finance/Cash"), 1u + 3u);
    // Income exists on days 1 and 2 only, expenses on all three days. A day without income gets no
    // bar, which makes two up and three down.
    EXPECT_EQ(Bars("Finance/Flow"), 1u + 2u + 3u);
    const std::vector<std::string> sales = Texts("Finance/Sales");
    // Five cells make a row, the first row being the headings. The Tourer's result counts its
    // upkeep: 11,000 - 12,000 - 500 = -1,500. It was stocked on day 1 and sold on day 2, hence 1
    // day, while the Sedan left on the day it came.
    const std::vector<std::string> expected{"Bike",    "Cost",    "Price",   "Profit",  "Days",
                                            "★ Sedan", "$10,000", "$11,500", "+$1,500", "0",
                                            "Tourer",  "$12,000", "$11,000", "-$1,500", "1"};
    EXPECT_EQ(sales, expected);
}

TEST_F(FinancePanelTest, TheDaySummaryTellsTheDayThatEnded) {
    PlayScriptedDays();
    const Ledger::Book book = Ledger::Read();
    ASSERT_NE(book.FindDay(2), nullptr);
    // The profit is the day's cash movement, 10,500 from the sale less 300 wages. The Tourer's
    // price was paid on day 1 and does not count again here.
    EXPECT_EQ(DaySummary::Describe(*book.FindDay(2)),
              "Sales 1 · offers refused 0 · thefts 1\nWages $300 · bills $0 · running costs $0\n"
              "Profit $10,200 · cash $29,700");
}

// Buying the showroom and building onto it keep the money in the business: the day's result is its trade,
// and what went into the showroom is named beside it, while the books keep every payment as it was made.
TEST_F(FinancePanelTest, WhatGoesIntoTheShowroomIsAnInvestmentNotTheDaysLoss) {
    // The fixture's 30,000 would not cover the two payments of 50,000 below.
    GameSettingsData::Instance().SetCash(Decimal(120000));
    Trade("Sedan", "A", TradeReason::BikeForStand, -10000);
    Sell("Sedan", "A", 10000, 11500, 0);
    ASSERT_EQ(Wallet::Trade(Decimal(-50000), TradeReason::ShowroomBought), TradeResult::Done);
    ASSERT_EQ(Wallet::Trade(Decimal(-50000), TradeReason::SideUpgradeBought), TradeResult::Done);

    Panel();
    // The trade rows come first, then their result, then the investments. The result is 11,500 -
    // 10,000 and leaves out the 100,000 spent on the building.
    EXPECT_EQ(
        Texts("Finance/Today"),
        (std::vector<std::string>{"Bike sold", "+$11,500", "Bike for a stand", "-$10,000", "Profit today",
                                  "$1,500", "Showroom bought", "-$50,000", "Side hall bought", "-$50,000"}));
    Ledger::EndDay();
    const Ledger::Book book = Ledger::Read();
    const LedgerDay* day = book.FindDay(1);
    ASSERT_NE(day, nullptr);
    // Profit() still includes the investments: 1,500 - 100,000.
    EXPECT_EQ(day->Profit(), -98500) << "the books keep what was paid";
    // The summary puts the 100,000 back into the profit and names it separately, but the cash
    // shows it as spent: 120,000 + 1,500 - 100,000 = 21,500.
    EXPECT_EQ(DaySummary::Describe(*day),
              "Sales 1 · offers refused 0 · thefts 0\nWages $0 · bills $0 · running costs $0\n"
              "Profit $1,500 · invested in the showroom $100,000 · cash $21,500");

    // A day of nothing but the purchase made no loss.
    ASSERT_EQ(Wallet::Trade(Decimal(-20000), TradeReason::UpperFloorBought), TradeResult::Done);
    Ledger::EndDay();
    // The books are read again because the earlier copy was taken before day 2 was played.
    const Ledger::Book next = Ledger::Read();
    ASSERT_NE(next.FindDay(2), nullptr);
    EXPECT_EQ(DaySummary::Describe(*next.FindDay(2)),
              "Sales 0 · offers refused 0 · thefts 0\nWages $0 · bills $0 · running costs $0\n"
              "Profit $0 · invested in the showroom $20,000 · cash $1,500");
}

TEST_F(FinancePanelTest, TheClockRunsFromMorningToNightAndWarnsAMinuteBefore) {
    EXPECT_EQ(DayClock::ClockText(0.0, 360.0), "08:00");
    // Half of the 360 s is half of the twelve hours, so 08:00 + 6 h. At 359 s the clock shows
    // 19:58, and past the end it holds at 20:00 instead of running on.
    EXPECT_EQ(DayClock::ClockText(180.0, 360.0), "14:00");
    EXPECT_EQ(DayClock::ClockText(359.0, 360.0), "19:58");
    EXPECT_EQ(DayClock::ClockText(900.0, 360.0), "20:00");

    Build(R"({"name": "Warning", "active": false})");
    Build(R"({"name": "Label", "components": [{"type": "Text"}]})");
    Build(R"({"name": "Day", "components": [{"type": "DayClock", "dayLength": 120, "label": "Label",
              "warning": "Warning"}]})");
    SetFrameTime(0.25);
    // One second short of the warning, which is due at 60 of the 120 s. The label shows 59 / 120
    // of twelve hours, 5.9 h or 5:54 after opening.
    StepSeconds(59.0);
    EXPECT_FALSE(GetWorld().Find("Warning", true)->ActiveSelf());
    EXPECT_EQ(GetWorld().Find("Label")->GetComponent<engine::Text>()->text, "Day 1 · 13:54");
    StepSeconds(1.5);
    EXPECT_TRUE(GetWorld().Find("Warning", true)->ActiveSelf());
    // The ledger's second of the day follows the running clock; the tolerance covers one frame of
    // 0.25 s.
    EXPECT_NEAR(Ledger::SecondOfDay(), 60.5, 0.3);
    GetWorld().Find("Day")->SetActive(false);
    // No frame is stepped after switching off, so the clock has to write the night text as it is
    // disabled.
    EXPECT_EQ(GetWorld().Find("Label")->GetComponent<engine::Text>()->text, "Day 1 · Night");
}

} // namespace
