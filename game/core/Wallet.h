#pragma once

#include "game/core/Decimal.h"
#include "game/core/TradeReason.h"

#include <cstdint>
#include <functional>
#include <string>

// How much a trade changes each balance; negative amounts are paid. Coins are the front end's own currency.
struct TradeAmounts {
    Decimal cash;
    int32_t gold = 0;
    int32_t coins = 0;
};

enum class TradeResult { Done, ShortOfCash, ShortOfGold, ShortOfCoins, StoreUnavailable };

// What a trade does when a balance would go below 0: refuse (a purchase) or take it to 0 (a charge that
// cannot be refused: a running cost, a sale below the upkeep; the cash-zero event follows as for any cash
// that reaches 0).
enum class Shortfall { Refuse, ClampAtZero };

// The one way the game changes cash, gold and coins. A trade checks the funds, sets the balances, runs the
// trade's own changes (`apply`: the bike put on the stand, the flag of the upgrade bought; stored values it
// sets join the trade) and commits all of it, with the snapshot of the saved scene when one is active, as one
// transaction of the preference store. The front end uses it too: there is no saved scene, only the
// balances and the stored values `apply` sets commit.
//
// When a trade completes: the snapshot is taken and the transaction queued before Trade returns, and the
// game goes on showing the new state; the transaction lands on the store's worker a few milliseconds later.
// Until it has landed the trade is not kept: a kill before that restarts from the state before the trade,
// cash and bikes together, because they are one transaction; queued transactions land in order, so a
// restart always finds a state the game passed through. A transaction that fails to land puts the store and
// the saved scene back to the last one that landed (see Preferences, SaveGame) and tells the player. A quit
// or scene change waits for the queued transactions.
class Wallet {
public:
    // The interface of the running scene: shows the balances and tells the player why a trade did not happen.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void BalanceChanged() = 0;
        virtual void TradeRefused(const std::string& message) = 0;
    };

    // The latest listener set wins; clearing another one changes nothing.
    static void SetListener(Listener* listener);
    static void ClearListener(Listener* listener);

    // Refusals change nothing: for lack of funds the caller shows its own notice; when the store cannot be
    // written (another copy of the game owns it) the listener is told.
    static TradeResult Trade(const TradeAmounts& amounts, TradeReason reason,
                             const std::function<void()>& apply = {},
                             Shortfall shortfall = Shortfall::Refuse);
    static TradeResult Trade(const Decimal& cash, TradeReason reason, const std::function<void()>& apply = {},
                             Shortfall shortfall = Shortfall::Refuse) {
        return Trade(TradeAmounts{cash, 0}, reason, apply, shortfall);
    }

    // The coins held; a negative stored count reads as 0.
    static int32_t Coins();

    // Where the coins are stored.
    static constexpr const char* COINS_KEY = "Coins";
    static constexpr const char* STORE_UNAVAILABLE_MESSAGE =
        "Another copy of the game is running, so nothing can be bought or sold here.";
};
