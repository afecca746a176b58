#include "game/core/MoneyText.h"

std::string MoneyText(int64_t amount) {
    // Through unsigned, so the most negative amount has a magnitude too.
    const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    std::string digits = std::to_string(magnitude);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return (amount < 0 ? "-$" : "$") + digits;
}

std::string SignedMoneyText(int64_t amount) {
    return (amount > 0 ? "+" : "") + MoneyText(amount);
}
