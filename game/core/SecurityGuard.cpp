/*
 * Turns a hireable guard's stored settings into abilities usable in play and into a line of text.
 * The three ability fields are registered without a range, unlike the salary, so Abilities()
 * limits them on each read and leaves the stored values as they are.
 */
#include "game/core/SecurityGuard.h"

#include "engine/data/PictureCodec.h"
#include "engine/data/TypeBuilder.h"
#include "game/core/PriceRange.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

struct Band {
    float min;
    float max;
};
constexpr Band RUN_SPEED_BAND{1.0f, 11.0f};
constexpr Band SIGHT_RANGE_BAND{0.5f, 8.0f};
constexpr Band STRIKE_INTERVAL_BAND{0.5f, 10.0f};

// std::clamp would hand NaN straight back, so NaN is caught first and gives the default;
// infinities clamp normally. A run speed of 60 becomes 11.
float Within(float value, Band band, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, band.min, band.max);
}

} // namespace

void SecurityGuard::Reflect() {
    engine::Reflection::Instance()
        .Record<SecurityGuard>("SecurityGuard")
        .Field("guardName", &SecurityGuard::guardName)
        .Field("guardIcon", &SecurityGuard::guardIcon)
        .Field("guardSalary", &SecurityGuard::guardSalary, engine::FIELD_DESIGNER, PRICE_RANGE)
        .Field("guardRunSpeed", &SecurityGuard::guardRunSpeed)
        .Field("guardSightRange", &SecurityGuard::guardSightRange)
        .Field("guardStrikeInterval", &SecurityGuard::guardStrikeInterval);
}

GuardAbilities SecurityGuard::Abilities() const {
    const GuardAbilities defaults;
    // The order must match the members of GuardAbilities: all are floats, so a swap would still
    // compile.
    return {Within(guardRunSpeed, RUN_SPEED_BAND, defaults.runSpeed),
            Within(guardSightRange, SIGHT_RANGE_BAND, defaults.sightRange),
            Within(guardStrikeInterval, STRIKE_INTERVAL_BAND, defaults.strikeInterval)};
}

// Shows the limited values, not the raw fields; {:g} drops trailing zeros, so 6.0 reads "6".
std::string SecurityGuard::AbilitiesText() const {
    const GuardAbilities abilities = Abilities();
    return fmt::format("Runs {:g} m/s, spots at {:g} m, strikes every {:g} s", abilities.runSpeed,
                       abilities.sightRange, abilities.strikeInterval);
}
