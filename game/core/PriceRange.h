#pragma once

#include "engine/data/FieldFlags.h"

#include <cstdint>

// What a data file or a save may give as a price, cost or salary. Far above any catalogue price, and low
// enough that everything derived from it (sale bounds 20 % over, maintenance on top, sums of a few) stays
// well inside 32 bits.
inline constexpr int32_t MAX_PRICE = 100'000'000;
inline constexpr engine::FieldRange PRICE_RANGE{0, MAX_PRICE};
// Prices asked on a stand and offers: at most the largest sale bound a valid record allows.
inline constexpr engine::FieldRange ASKING_PRICE_RANGE{0, 4 * int64_t{MAX_PRICE}};
