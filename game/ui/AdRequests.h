#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using AdAnalyticsParams = std::vector<std::pair<std::string, std::string>>;

// What the ad manager installs in AdRequests (below).
struct AdRequestHandlers {
    std::function<void()> showInterstitial;
    // Sets the ad manager's reward option to the argument, then shows a rewarded ad.
    std::function<void(const std::string& rewardOption)> showRewarded;
    // Whether any rewarded or rewarded interstitial ad can be shown now.
    std::function<bool()> anyRewardedReady;
    // The main menu's start: the banner and the app-open ad, once per process.
    std::function<void()> bannerRequestAppOpenShow{};
    // An analytics event with its name/value pairs (one to three).
    std::function<void(const std::string& eventName, const AdAnalyticsParams& params)> analytics{};
};

// The one way from the game's interfaces (the dealership, the menu, the wheel, the daily reward) to the ad
// manager. The ad manager is built on top of them (it grants rewards by calling back into them), so they
// cannot name it; instead it installs its entry points here when it becomes the instance and empty handlers
// when it goes. Until then every request does nothing.
//
// Rewarded ads are asked for with a reward identifier ("SleepSkip", "Loan", "Coins", "UnlockLevel",
// "FreeSpin", "DoubleCoinsSpin", "DoubleCoinsReward"); the grant arrives later, on the main thread, only if
// the player watched the ad to the end, through the operation of the interface that asked.
class AdRequests {
public:
    using AnalyticsParams = AdAnalyticsParams;

    using Handlers = AdRequestHandlers;

    AdRequests() = delete;

    // Replaces whatever was installed; a handler left empty makes its request do nothing.
    static void Install(Handlers handlers) { handlers_ = std::move(handlers); }

    static void ShowInterstitial() {
        if (handlers_.showInterstitial) {
            handlers_.showInterstitial();
        }
    }
    static void ShowRewarded(const std::string& rewardOption) {
        if (handlers_.showRewarded) {
            handlers_.showRewarded(rewardOption);
        }
    }

    // Empty without an ad manager, so callers keep what they knew before.
    static std::optional<bool> AnyRewardedReady() {
        if (!handlers_.anyRewardedReady) {
            return std::nullopt;
        }
        return handlers_.anyRewardedReady();
    }

    // The menu's request at every start: the banner, and the app-open ad the first time in the process.
    static void ShowBannerAndAppOpen() {
        if (handlers_.bannerRequestAppOpenShow) {
            handlers_.bannerRequestAppOpenShow();
        }
    }
    static void Analytics(const std::string& eventName, const AnalyticsParams& params) {
        if (handlers_.analytics) {
            handlers_.analytics(eventName, params);
        }
    }

private:
    static inline Handlers handlers_;
};
