#pragma once

#include <cstdint>

// The front end's coins under "Coins": won on the wheel, spent on levels and wardrobe items. Every change is
// written at once and saturates at the 32-bit limits instead of wrapping.
class CoinBalance {
public:
    CoinBalance() = delete;

    static int32_t Coins();
    // A negative amount spends; callers compare the balance with a price first.
    static int32_t Add(int32_t amount);
};
