/*
 * Converts a clock time to seconds of the day and a remaining wait to its countdown text.
 */
#include "game/frontend/SpinTime.h"

#include "engine/core/Clock.h"

#include <cmath>

float SpinTime::SecondsOfDay(const engine::DateTime& time) {
    return static_cast<float>(time.SecondsSinceMidnight());
}

std::string SpinTime::CountdownText(float remaining) {
    // The cast drops the fraction: 119 s are 1 minute.
    const long minutes = static_cast<long>(remaining / 60.0f);
    const long seconds = std::lround(std::fmod(remaining, 60.0f));
    return "0:" + std::to_string(minutes) + ":" + std::to_string(seconds);
}
