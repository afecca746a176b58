#include "game/core/SecurityGuard.h"

#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "game/core/PriceRange.h"

void SecurityGuard::Reflect() {
    engine::Reflection::Instance()
        .Record<SecurityGuard>("SecurityGuard")
        .Field("guardName", &SecurityGuard::guardName)
        .Field("guardIcon", &SecurityGuard::guardIcon)
        .Field("guardSalary", &SecurityGuard::guardSalary, engine::FIELD_DESIGNER, PRICE_RANGE);
}
