/*
 * Registers a gold-for-cash pack's fields with reflection, passing PRICE_RANGE (0 to 100,000,000)
 * for the gold price and the cash alike.
 */
#include "game/core/Shop.h"

#include "engine/data/TypeBuilder.h"
#include "game/core/PriceRange.h"

void Shop::Reflect() {
    engine::Reflection::Instance()
        .Record<Shop>("Shop")
        .Field("packName", &Shop::packName)
        .Field("PriceInGold", &Shop::PriceInGold, engine::FIELD_DESIGNER, PRICE_RANGE)
        .Field("CashToBuy", &Shop::CashToBuy, engine::FIELD_DESIGNER, PRICE_RANGE);
}
