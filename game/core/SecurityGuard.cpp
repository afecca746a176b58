#include "game/core/SecurityGuard.h"

#include "engine/data/TypeBuilder.h"

void SecurityGuard::Reflect() {
    engine::Reflection::Instance()
        .Record<SecurityGuard>("SecurityGuard")
        .Field("guardName", &SecurityGuard::guardName)
        .Field("guardIcon", &SecurityGuard::guardIcon)
        .Field("guardSalary", &SecurityGuard::guardSalary);
}
