/*
 * Computes the whole lighting of a moment from the share of the day gone, with no state kept
 * between calls. The share becomes an hour on DayClock's scale, the hour a sun elevation, and the
 * elevation alone drives colours, intensity and lamps, so these stay in step.
 */
#include "game/ui/Daylight.h"

#include "game/ui/DayClock.h"

#include <algorithm>
#include <cmath>

namespace {

// The sun's arc over the hours of the clock: up at SUNRISE_HOUR, down at SUNSET_HOUR, NOON_ELEVATION at the
// top; it turns from MORNING_HEADING to EVENING_HEADING as it goes.
constexpr double SUNRISE_HOUR = 6.0;
constexpr double SUNSET_HOUR = 19.6;
constexpr float NOON_ELEVATION = 58.0f;
constexpr float MORNING_HEADING = -110.0f;
constexpr float EVENING_HEADING = 50.0f;
constexpr float PI = 3.14159265358979f;

constexpr engine::Color DAY_SUN{1.0f, 0.96f, 0.88f, 1.0f};
constexpr engine::Color LOW_SUN{1.0f, 0.52f, 0.26f, 1.0f};
constexpr float DAY_INTENSITY = 1.1f;
constexpr engine::Color DAY_AMBIENT{0.3f, 0.32f, 0.38f, 1.0f};
constexpr engine::Color DUSK_AMBIENT{0.24f, 0.2f, 0.24f, 1.0f};
constexpr engine::Color NIGHT_AMBIENT{0.07f, 0.08f, 0.13f, 1.0f};
constexpr engine::Color DAY_SKY{0.16f, 0.36f, 0.78f, 1.0f};
constexpr engine::Color DUSK_SKY{0.22f, 0.2f, 0.42f, 1.0f};
constexpr engine::Color NIGHT_SKY{0.008f, 0.012f, 0.035f, 1.0f};
constexpr engine::Color DAY_HORIZON{0.66f, 0.76f, 0.86f, 1.0f};
constexpr engine::Color DUSK_HORIZON{0.95f, 0.5f, 0.28f, 1.0f};
constexpr engine::Color NIGHT_HORIZON{0.04f, 0.045f, 0.08f, 1.0f};

// Eases from 0 to 1 between the edges, which must differ because their distance is the divisor.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

} // namespace

Daylight Daylight::At(double dayShare) {
    // A share that is not finite counts as the end of the day.
    const double share = std::isfinite(dayShare) ? std::clamp(dayShare, 0.0, 1.0) : 1.0;
    const double hour = DayClock::OPENING_HOUR + share * (DayClock::CLOSING_HOUR - DayClock::OPENING_HOUR);
    // A share of 0.4 is hour 12.8, halfway along the arc, so the sun stands at its full 58. At
    // closing the arc passes 1 and the elevation falls to about -5.4, which is full night; at
    // opening it is about 26, still full day.
    const double arc = (hour - SUNRISE_HOUR) / (SUNSET_HOUR - SUNRISE_HOUR);
    Daylight light;
    light.elevation = NOON_ELEVATION * static_cast<float>(std::sin(PI * arc));
    light.heading = MORNING_HEADING + (EVENING_HEADING - MORNING_HEADING) * static_cast<float>(share);
    // How far towards dusk (the sun low, the light warm) and towards night (the sun gone).
    const float dusk = 1.0f - Smoothstep(2.0f, 24.0f, light.elevation);
    const float night = 1.0f - Smoothstep(-5.0f, 3.0f, light.elevation);
    // Needs no night colour, since the intensity below reaches 0 once the elevation is -1.5.
    light.sun = Mix(DAY_SUN, LOW_SUN, dusk);
    light.intensity = DAY_INTENSITY * Smoothstep(-1.5f, 10.0f, light.elevation);
    // Night is mixed in last, so at full night it replaces the dusk colour altogether.
    light.ambient = Mix(Mix(DAY_AMBIENT, DUSK_AMBIENT, dusk), NIGHT_AMBIENT, night);
    light.sky = Mix(Mix(DAY_SKY, DUSK_SKY, dusk), NIGHT_SKY, night);
    light.horizon = Mix(Mix(DAY_HORIZON, DUSK_HORIZON, dusk), NIGHT_HORIZON, night);
    // Lamps are off from elevation 11 upwards, at half level at 7 and full from 3 down.
    light.lampLevel = 1.0f - Smoothstep(3.0f, 11.0f, light.elevation);
    return light;
}
