#pragma once

#include "engine/physics/BodyId.h"

#include <compare>
#include <cstdint>

namespace engine {

// A trigger body touching another body. When both are triggers the lower id is `trigger`, so a pair appears
// once. Ordered by (trigger, other): the order events are reported in.
struct TriggerContact {
    BodyId trigger;
    BodyId other;
    uint64_t triggerOwner = 0;
    uint64_t otherOwner = 0;

    auto operator<=>(const TriggerContact&) const = default;
};

} // namespace engine
