#include "game/core/Shop.h"

#include "engine/data/TypeBuilder.h"

void Shop::Reflect() {
    engine::Reflection::Instance()
        .Record<Shop>("Shop")
        .Field("packName", &Shop::packName)
        .Field("PriceInGold", &Shop::PriceInGold)
        .Field("CashToBuy", &Shop::CashToBuy);
}
