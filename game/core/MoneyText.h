#pragma once

#include <cstdint>
#include <string>

// An amount as the player reads it: 12500 -> "$12,500", -300 -> "-$300".
std::string MoneyText(int64_t amount);
// The same with a sign for a gain: "+$1,500", "-$300", "$0".
std::string SignedMoneyText(int64_t amount);
