/*
 * Carries out trades in cash, gold and coins. Trade works out all three new balances before it
 * writes any, so a refusal has nothing to undo. It then opens a batch, sets the balances that
 * change, runs the caller's apply, books the trade in Ledger, saves the scene if one is being
 * saved, and commits. The listener, one pointer shared by the whole program, hears of the new
 * balances only after that.
 */
#include "game/core/Wallet.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/save/SaveGame.h"
#include "game/core/GameSettingsData.h"
#include "game/core/Ledger.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Not owned: whoever sets it must clear it before the object is destroyed.
Wallet::Listener* listener = nullptr;

// The count after a trade, kept within 0 and the 32-bit limit; nothing when a refusal is due.
std::optional<int32_t> CountAfter(int32_t count, int32_t delta, Shortfall shortfall) {
    // Summed in 64 bits, so the addition cannot overflow: 2,147,483,647 plus 1 is held at
    // 2,147,483,647 below. A count of 3 with a delta of -5 gives -2, which is refused or becomes
    // 0.
    const int64_t after = static_cast<int64_t>(count) + delta;
    if (after < 0 && shortfall == Shortfall::Refuse) {
        return std::nullopt;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(after, 0, std::numeric_limits<int32_t>::max()));
}

} // namespace

// The books use these texts as reason names, so changing one would split a reason's totals between
// two names.
const char* TradeReasonName(TradeReason reason) {
    switch (reason) {
    case TradeReason::BikeForStand:
        return "bike for a stand";
    case TradeReason::RideBought:
        return "ride bought";
    case TradeReason::BikeSold:
        return "bike sold";
    case TradeReason::StandPlaced:
        return "stand placed";
    case TradeReason::ShowroomBought:
        return "showroom bought";
    case TradeReason::SideUpgradeBought:
        return "side hall bought";
    case TradeReason::UpperFloorBought:
        return "upper floor bought";
    case TradeReason::BillsPaid:
        return "bills paid";
    case TradeReason::GuardWages:
        return "guard's wages";
    case TradeReason::RunningCost:
        return "running cost";
    case TradeReason::Loan:
        return "loan";
    case TradeReason::CashPickup:
        return "cash picked up";
    case TradeReason::GoldForCash:
        return "gold for cash";
    case TradeReason::Reward:
        return "reward";
    case TradeReason::GoldBought:
        return "gold bought";
    case TradeReason::LevelUnlocked:
        return "level unlocked";
    case TradeReason::WardrobeItemBought:
        return "wardrobe item bought";
    case TradeReason::CoinsWon:
        return "coins won";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "unknown";
}

int32_t Wallet::Coins() {
    return std::max(engine::Preferences::Current().GetInt(COINS_KEY, 0), 0);
}

void Wallet::SetListener(Listener* newListener) {
    listener = newListener;
}

void Wallet::ClearListener(Listener* oldListener) {
    // A scene that closes after its successor has registered must not remove the successor's
    // listener.
    if (listener == oldListener) {
        listener = nullptr;
    }
}

TradeResult Wallet::Trade(const TradeAmounts& amounts, TradeReason reason, const std::function<void()>& apply,
                          Shortfall shortfall) {
    engine::PreferenceStore& store = engine::Preferences::Current();
    const char* why = TradeReasonName(reason);
    // Checked before any funds, and the only refusal the listener is told of; the others are left
    // to the caller.
    if (!store.CanWrite()) {
        engine::Log().warn("trade refused ({}): the store may not be written", why);
        if (listener) {
            listener->TradeRefused(STORE_UNAVAILABLE_MESSAGE);
        }
        return TradeResult::StoreUnavailable;
    }
    GameSettingsData& settings = GameSettingsData::Instance();
    const Decimal cash = settings.Cash();
    // Past the decimal's range the sum is held at its limit (and logged): takings near the maximum are kept,
    // never an abort.
    const Decimal newCash = cash + amounts.cash;
    // With ClampAtZero a negative sum passes this check and goes to SetCash as it is, unlike gold
    // and coins, which CountAfter has already clamped.
    if (newCash < Decimal{} && shortfall == Shortfall::Refuse) {
        return TradeResult::ShortOfCash;
    }
    const int32_t gold = settings.Gold();
    const std::optional<int32_t> newGold = CountAfter(gold, amounts.gold, shortfall);
    if (!newGold) {
        return TradeResult::ShortOfGold;
    }
    // Checked last: a trade short of several balances reports cash first, then gold, then coins.
    const std::optional<int32_t> newCoins = CountAfter(Coins(), amounts.coins, shortfall);
    if (!newCoins) {
        return TradeResult::ShortOfCoins;
    }

    // From here on the trade goes through; a return added before CommitBatch would leave the batch
    // open.
    store.BeginBatch();
    if (amounts.cash != Decimal{}) {
        settings.SetCash(newCash);
    }
    if (amounts.gold != 0) {
        settings.SetGold(*newGold);
    }
    if (amounts.coins != 0) {
        store.SetInt(COINS_KEY, *newCoins);
    }
    // Runs inside the batch with the new balances set, and before the save below, so the scene
    // snapshot includes its changes.
    if (apply) {
        apply();
    }
    // The books join the trade's transaction, so a crash never leaves the cash and the books apart. They
    // keep the business's cash and gold; a trade of the front end's coins alone is no part of them.
    if (amounts.coins == 0 || amounts.cash != Decimal{} || amounts.gold != 0) {
        // The settings already hold the new balances, so the old ones are handed over; their
        // difference is what really changed, even when a charge was clamped.
        Ledger::RecordTrade(reason, cash, gold);
    }
    engine::World* world = engine::World::Current();
    if (auto* saves = world ? world->FindSystem<engine::SaveGame>() : nullptr;
        saves && saves->IsSavingActiveScene()) {
        // Has to come before CommitBatch, so that the snapshot and the balances land together.
        saves->DropStaleEntries();
        saves->Save();
    }
    store.CommitBatch();
    engine::Log().debug("trade ({}): cash {} by {}, gold {} by {}, coins {} by {}", why,
                        settings.Cash().ToString(), amounts.cash.ToString(), settings.Gold(), amounts.gold,
                        *newCoins, amounts.coins);
    if (listener) {
        listener->BalanceChanged();
    }
    return TradeResult::Done;
}
