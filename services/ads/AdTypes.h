#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The plain values of the simulated ad network: what a request carries, what a load failure, a reward or a
// paid event reports, and where and how large a banner is.

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int AD_KIND_COUNT = 5;

// "Banner", "Interstitial", "Rewarded", "RewardedInterstitial", "AppOpen": the keys of the settings asset.
std::string_view AdKindName(AdKind kind);

struct AdError {
    std::string message;
};

// A paid event: the revenue of one impression, in micros of the currency.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// One request: keywords and network extras ("npa" = "1" asks for non-personalised ads).
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;

    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
};

// Where a banner sits on the screen; the numbers are the network's own.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// A banner's size in the network's density-independent units; a full-width banner spans the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    static AdSize SmartBanner() { return {0, 50, true}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class ScreenOrientation { Landscape, Portrait };

enum class AppState { Foreground, Background };
std::string_view AppStateName(AppState state);
