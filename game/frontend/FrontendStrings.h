#pragma once

// The front end's stored keys and the texts its code writes, so the menu, the wheel and the daily reward
// agree letter for letter.
struct FrontendStrings {
    FrontendStrings() = delete;

    // Wheel spins available.
    static constexpr const char* PP_SPIN = "Spin";
    // Second of the local day at which the last spin was taken.
    static constexpr const char* PP_TIME_SPIN = "TimeSpin";
    // Index of the current daily-reward day, 0 to 6.
    static constexpr const char* PP_DAY = "Day";
    // English weekday name of the last day the cycle advanced or a reward was claimed.
    static constexpr const char* PP_REWARD_DAY = "RewardDay";
    // 1 once the current day's reward is claimed.
    static constexpr const char* PP_CLAIM = "Claim";
    // The name of the chosen language, as the labels know it.
    static constexpr const char* PP_LANGUAGE = "Language";

    // The wait label once a free spin is due.
    static constexpr const char* STR_SPIN_AVAILABLE = "Available";
};
