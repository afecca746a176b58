/*
 * Describes a car's stored fields to reflection and derives its prices from them. Prices are
 * computed on each call, never stored, and the used-car limits build on UsedCarPrice. Sums are
 * done in 64 bits and clamped to the 32-bit range at the end.
 */
#include "game/core/Car.h"

#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "game/core/PriceRange.h"

#include <algorithm>
#include <limits>

namespace {

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Worked in 64 bits, so only the final price can leave the 32-bit range.
int32_t PercentOff(int32_t price, int64_t percent) {
    // Integer division drops the fraction of the discount, so 10 percent off 1999 takes 199 and
    // leaves 1800.
    return Saturate(price - static_cast<int64_t>(price) * percent / 100);
}

int32_t PercentOn(int32_t price, int64_t percent) {
    return Saturate(price + static_cast<int64_t>(price) * percent / 100);
}

constexpr int64_t SELL_BELOW_PERCENT = 10;
constexpr engine::FieldRange PERCENT_RANGE{0, 100};
// A placed vehicle has four tyre sets.
constexpr engine::FieldRange TYRE_SET_RANGE{0, 3};
// A sale may range from 10 percent below the price to 20 percent above it.
constexpr int64_t SELL_ABOVE_PERCENT = 20;

} // namespace

void Car::Reflect() {
    constexpr uint32_t KEPT = engine::FIELD_DESIGNER | engine::FIELD_SAVED;
    engine::Reflection::Instance()
        .Record<Car>("Car")
        .Field("carName", &Car::carName, KEPT)
        .Field("carIcon", &Car::carIcon, KEPT)
        .Field("carPrefab", &Car::carPrefab, KEPT)
        .Field("playerCarPrefab", &Car::playerCarPrefab, KEPT)
        .Field("carPrice", &Car::carPrice, KEPT, PRICE_RANGE)
        .Field("carRating", &Car::carRating, KEPT)
        .Field("isUsedCar", &Car::isUsedCar, KEPT)
        .Field("isMaintained", &Car::isMaintained, KEPT)
        .Field("usedDepreciation", &Car::usedDepreciation, KEPT, PERCENT_RANGE)
        .Field("carMaintainaceCost", &Car::carMaintainaceCost, KEPT, PRICE_RANGE)
        .Field("increasedWithMaintainace", &Car::increasedWithMaintainace, KEPT, PRICE_RANGE)
        .Field("tyreNumber", &Car::tyreNumber, KEPT, TYRE_SET_RANGE);
}

int32_t Car::UsedCarPrice() const {
    // Depreciation applies to the new price only, not to what maintenance added: 20000 with 15
    // percent off and 1500 added gives 18500. The used limits are then 16650 and 22200.
    return Saturate(static_cast<int64_t>(carPrice) + increasedWithMaintainace -
                    static_cast<int64_t>(carPrice) * usedDepreciation / 100);
}

int32_t Car::CarSellMinimumPrice() const {
    return PercentOff(carPrice, SELL_BELOW_PERCENT);
}

int32_t Car::CarSellMaximumPrice() const {
    return PercentOn(carPrice, SELL_ABOVE_PERCENT);
}

int32_t Car::UsedCarSellMinimumPrice() const {
    return PercentOff(UsedCarPrice(), SELL_BELOW_PERCENT);
}

int32_t Car::UsedCarSellMaximumPrice() const {
    return PercentOn(UsedCarPrice(), SELL_ABOVE_PERCENT);
}
