/*
 * Writes the summary once, on activation, from the ledger's record of the previous day, then
 * watches the night screen and switches its own object off when that screen is gone. Describe
 * takes its profit from DayResult, so showroom spending does not appear as a loss.
 */
#include "game/ui/DaySummary.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/core/MoneyText.h"
#include "game/core/TradeReason.h"
#include "game/ui/DayResult.h"

#include <string>

void DaySummary::Reflect() {
    engine::Reflection::Instance()
        .Register<DaySummary>("DaySummary")
        .Field("title", &DaySummary::title)
        .Field("message", &DaySummary::message)
        .Field("night", &DaySummary::night);
}

std::string DaySummary::Describe(const LedgerDay& day) {
    const DayResult result = DayResult::Of(day);
    const int64_t profit = result.tradingProfit;
    // Left out entirely when nothing was invested, so ordinary days have a shorter last line.
    const std::string invested =
        result.invested > 0 ? " · invested in the showroom " + MoneyText(result.invested) : std::string();
    return "Sales " + std::to_string(day.sales) + " · offers refused " + std::to_string(day.refused) +
           " · thefts " + std::to_string(day.thefts) + "\nWages " +
           MoneyText(day.Spent(TradeReason::GuardWages)) + " · bills " +
           MoneyText(day.Spent(TradeReason::BillsPaid)) + " · running costs " +
           MoneyText(day.Spent(TradeReason::RunningCost)) + "\n" + (profit >= 0 ? "Profit " : "Loss ") +
           MoneyText(profit < 0 ? -profit : profit) + invested + " · cash " + MoneyText(day.endCash);
}

void DaySummary::OnActivate() {
    const Ledger::Book book = Ledger::Read();
    // Sleeping has already begun the next day.
    const int32_t ended = book.day - 1;
    // Stands in when the book has no record of the ended day.
    LedgerDay empty;
    empty.day = ended;
    const LedgerDay* day = book.FindDay(ended);
    if (engine::Text* text = title.Get()) {
        text->text = "Day " + std::to_string(ended) + " is over";
    }
    if (engine::Text* text = message.Get()) {
        text->text = Describe(day ? *day : empty);
    }
}

void DaySummary::OnFrame() {
    const engine::GameObject* screen = night.Get();
    // With no night screen set, the summary hides on its first frame.
    if (!screen || !screen->ActiveInScene()) {
        GetGameObject().SetActive(false);
    }
}
