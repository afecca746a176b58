#pragma once

#include <string>

namespace engine {
struct DateTime;
}

// The hour-long wait for a free spin, counted in seconds of the local day, as the wheel and the menu's wait
// label both show it.
class SpinTime {
public:
    static constexpr float FREE_SPIN_WAIT_SECONDS = 3600.0f;

    SpinTime() = delete;

    static float SecondsOfDay(const engine::DateTime& time);
    // Seconds left until the free spin after a spin taken at `timeSpin`, both seconds of the same day.
    static float Remaining(float secondsOfDay, float timeSpin) {
        return timeSpin - secondsOfDay + FREE_SPIN_WAIT_SECONDS;
    }
    // "0:" + whole minutes + ":" + seconds rounded half away from zero, neither padded: 125 s read 0:2:5.
    static std::string CountdownText(float remaining);
};
