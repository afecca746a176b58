#include "game/frontend/CoinBalance.h"

#include "engine/prefs/Preferences.h"
#include "game/frontend/FrontendStrings.h"

#include <algorithm>
#include <limits>

int32_t CoinBalance::Coins() {
    return engine::Preferences::Current().GetInt(FrontendStrings::PP_COINS, 0);
}

int32_t CoinBalance::Add(int32_t amount) {
    const int64_t sum = static_cast<int64_t>(Coins()) + amount;
    const auto coins = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    engine::Preferences::Current().SetInt(FrontendStrings::PP_COINS, coins);
    return coins;
}
