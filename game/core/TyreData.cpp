/*
 * Registers the set's name and its list of tyre references with reflection.
 */
#include "game/core/TyreData.h"

#include "engine/data/TypeBuilder.h"

void TyreData::Reflect() {
    engine::Reflection::Instance()
        .Record<TyreData>("TyreData")
        .Field("name", &TyreData::name)
        .Field("tyres", &TyreData::tyres);
}
