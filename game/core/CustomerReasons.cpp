/*
 * Builds the one-sentence notices about offers, lost customers and thefts from plain amounts. The
 * functions keep no state; the offer and walk-away texts take their percentages from PercentOver
 * and flip its sign to say "under".
 */
#include "game/core/CustomerReasons.h"

#include "game/core/MoneyText.h"

namespace CustomerReasons {

int64_t PercentOver(int64_t price, int64_t reference) {
    // Truncation goes toward zero: 900 against 1000 gives -10, while 1005 against 1000 gives 0.
    return reference == 0 ? 0 : (price - reference) * 100 / reference;
}

// Kept to two lines of a notice.
std::string Offer(const std::string& bike, int64_t asking, int64_t offer, int64_t cost, int64_t upkeep) {
    const std::string what = offer >= asking
                                 ? "Offer of your price, " + MoneyText(offer) + ", for the " + bike
                                 : "Offer " + MoneyText(offer) + " for the " + bike + ", " +
                                       std::to_string(-PercentOver(offer, asking)) + " % under your price";
    // Upkeep comes off the offer before the cost does: 1200 offered, 50 upkeep and 1000 cost leave
    // a gain of 150.
    const int64_t gain = offer - upkeep - cost;
    return what + ": accepting " + (gain >= 0 ? "gains " : "loses ") + SignedMoneyText(gain) +
           " on its cost.";
}

std::string WalkedAway(const std::string& bike, int64_t asking, int64_t value, bool unservicedUsedBike) {
    const std::string start = "A customer left the " + bike + ": ";
    // The missing service is reported ahead of the price, even when the bike was also overpriced.
    if (unservicedUsedBike) {
        return start + "few want a used bike that was not serviced.";
    }
    const int64_t over = PercentOver(asking, value);
    if (over > 0) {
        return start + MoneyText(asking) + " is " + std::to_string(over) + " % over its " + MoneyText(value) +
               " value.";
    }
    return start + "not interested today (" + MoneyText(asking) + ", " +
           (over == 0 ? std::string("its value") : std::to_string(-over) + " % under value") + ").";
}

std::string Theft(const std::string& bike, int64_t value) {
    return "A thief took the " + bike + ", worth " + MoneyText(value) + ": a hired guard stops thefts.";
}

} // namespace CustomerReasons
