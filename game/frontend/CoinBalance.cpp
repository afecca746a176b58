/*
 * Forwards the front end's coin reads and winnings to the wallet.
 */
#include "game/frontend/CoinBalance.h"

#include "game/core/Wallet.h"

int32_t CoinBalance::Coins() {
    return Wallet::Coins();
}

bool CoinBalance::Win(int32_t amount) {
    return Wallet::Trade(TradeAmounts{{}, 0, amount}, TradeReason::CoinsWon) == TradeResult::Done;
}
