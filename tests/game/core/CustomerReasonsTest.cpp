// What the player reads when a customer offers, walks away, or a thief strikes.
#include "game/core/CustomerReasons.h"

#include <gtest/gtest.h>

namespace {

TEST(CustomerReasonsTest, AnOfferComparesWithTheAskingPriceAndSaysTheGainOrLoss) {
    struct Case {
        // Upkeep counts as part of what the bike cost, so the gain is offer - cost - upkeep.
        int64_t asking, offer, cost, upkeep;
        const char* text;
    };
    // Percentages drop their fraction: 300 under 11000 is 2.7 %, shown as 2 %. In that case 10700
    // - 10000 - 700 leaves 0, which is worded as a gain and carries no sign.
    const Case cases[] = {
        {11500, 11500, 10000, 0,
         "Offer of your price, $11,500, for the Sedan: accepting gains +$1,500 on its cost."},
        {11500, 9200, 10000, 0,
         "Offer $9,200 for the Sedan, 20 % under your price: accepting loses -$800 on its cost."},
        {11000, 10700, 10000, 700,
         "Offer $10,700 for the Sedan, 2 % under your price: accepting gains $0 on its cost."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomerReasons::Offer("Sedan", c.asking, c.offer, c.cost, c.upkeep), c.text);
    }
}

TEST(CustomerReasonsTest, AWalkAwaySaysHowTheAskingPriceStandsAgainstTheValue) {
    // Being over value is given as the reason for leaving: 1400 over 10000 is 14 %. At or under
    // value the price cannot be blamed, so the text turns to a lack of interest.
    EXPECT_EQ(CustomerReasons::WalkedAway("Sedan", 11400, 10000, false),
              "A customer left the Sedan: $11,400 is 14 % over its $10,000 value.");
    EXPECT_EQ(CustomerReasons::WalkedAway("Sedan", 9500, 10000, false),
              "A customer left the Sedan: not interested today ($9,500, 5 % under value).");
    EXPECT_EQ(CustomerReasons::WalkedAway("Sedan", 10000, 10000, false),
              "A customer left the Sedan: not interested today ($10,000, its value).");
    // The missing service takes precedence over the price, although 9000 is also above the 8500
    // value.
    EXPECT_EQ(CustomerReasons::WalkedAway("Used1", 9000, 8500, true),
              "A customer left the Used1: few want a used bike that was not serviced.");
    // A zero value would otherwise be the divisor of the percentage.
    EXPECT_EQ(CustomerReasons::PercentOver(5, 0), 0) << "no value to compare with";
}

TEST(CustomerReasonsTest, ATheftNamesTheBikeAndItsWorth) {
    EXPECT_EQ(CustomerReasons::Theft("Super", 52000),
              "A thief took the Super, worth $52,000: a hired guard stops thefts.");
}

} // namespace
