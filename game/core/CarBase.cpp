/*
 * Registers the stand record with the reflection registry by pairing its fields with text names;
 * only the price also carries a designer flag and the shared PRICE_RANGE.
 */
#include "game/core/CarBase.h"

#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "game/core/PriceRange.h"

void CarBase::Reflect() {
    engine::Reflection::Instance()
        .Record<CarBase>("CarBase")
        .Field("baseName", &CarBase::baseName)
        .Field("baseIcon", &CarBase::baseIcon)
        .Field("baseGhostPrefab", &CarBase::baseGhostPrefab)
        .Field("baseOrignalPrefab", &CarBase::baseOrignalPrefab)
        .Field("basePrice", &CarBase::basePrice, engine::FIELD_DESIGNER, PRICE_RANGE);
}
