/*
 * Separates showroom purchases from trade by matching each expense's name against three investment
 * reasons.
 */
#include "game/ui/DayResult.h"

#include "game/core/TradeReason.h"

bool DayResult::IsInvestment(const std::string& reason) {
    for (const TradeReason investment :
         {TradeReason::ShowroomBought, TradeReason::SideUpgradeBought, TradeReason::UpperFloorBought}) {
        if (reason == TradeReasonName(investment)) {
            return true;
        }
    }
    return false;
}

DayResult DayResult::Of(const LedgerDay& day) {
    DayResult result;
    for (const auto& [reason, amount] : day.expenses) {
        if (IsInvestment(reason)) {
            result.invested += amount;
        }
    }
    // Adding investments back undoes their deduction: a profit of -500 with 800 invested reads as
    // 300.
    result.tradingProfit = day.Profit() + result.invested;
    return result;
}
