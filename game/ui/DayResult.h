#pragma once

#include "game/core/Ledger.h"

#include <cstdint>
#include <string>

// A day's money as the player reads it: buying the showroom or building onto it is an investment kept in the
// business, not a loss of the day's trade. The books keep every amount as it was paid; only the reading
// differs.
struct DayResult {
    // Paid for the showroom and its extensions.
    int64_t invested = 0;
    // Income less every other expense.
    int64_t tradingProfit = 0;

    static DayResult Of(const LedgerDay& day);
    // Whether a trade reason name (as the books store it) is such an investment.
    static bool IsInvestment(const std::string& reason);
};
