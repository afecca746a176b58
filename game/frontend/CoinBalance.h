#pragma once

#include <cstdint>

// The front end's coins: won on the wheel and in the balloon games, spent on levels and wardrobe items. Kept
// by the wallet, so every change is one committed trade that saturates at the 32-bit limit.
class CoinBalance {
public:
    CoinBalance() = delete;

    static int32_t Coins();
    // Coins won; false when the wallet refused them (the store cannot be written), nothing then changes.
    static bool Win(int32_t amount);
};
