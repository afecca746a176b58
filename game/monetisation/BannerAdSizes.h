#pragma once

#include <cstdint>

// The size of the standard banner, as a designer picks it.
enum class BannerAdSizes : int32_t {
    StandardBanner_320x50 = 0,
    LargeBanner_320x100 = 1,
    IABMediumRectangle_300x250 = 2,
    IABBanner_468x60 = 3,
    Leaderboard_728x90 = 4,
    SmartBanner = 5,
};
