#pragma once

#include <cstdint>
#include <string>

// A gold-for-cash pack: costs PriceInGold gold and gives CashToBuy cash.
struct Shop {
    static void Reflect();

    std::string packName;
    int32_t PriceInGold = 0;
    int32_t CashToBuy = 0;

    friend bool operator==(const Shop&, const Shop&) = default;
};
