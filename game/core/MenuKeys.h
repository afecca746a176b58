#pragma once

// The menu's own stored keys (the coins, the wheel's and the daily reward's are in FrontendStrings). Per-item
// and per-level keys are a prefix followed by the index in decimal
// ("Hair2", "Chapter1Level0"); a stored "Unlocked" under one of them means owned.
struct MenuKeys {
    MenuKeys() = delete;

    static constexpr const char* START = "Start";
    static constexpr const char* QUALITY = "Quality";
    static constexpr const char* VOLUME = "Volume";
    static constexpr const char* BALLOON = "Balloon";
    static constexpr const char* CHAPTER1_LEVEL = "Chapter1Level";
    static constexpr const char* CHAPTER2_LEVEL = "Chapter2Level";
    static constexpr const char* HAIR = "Hair";
    static constexpr const char* CLOTH = "Cloth";
    static constexpr const char* EYES = "Eyes";
    static constexpr const char* DIPER = "Diper";

    static constexpr const char* UNLOCKED = "Unlocked";
};
