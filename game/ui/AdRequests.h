#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

// The interface's way to the ad manager. The ad manager is built on top of the interface (it grants rewards
// by calling back into GUIManage), so the interface cannot name it; instead the ad manager installs its entry
// points here when it becomes the instance and empty handlers when it goes. Until then every request does
// nothing.
class AdRequests {
public:
    struct Handlers {
        std::function<void()> showInterstitial;
        // Sets the ad manager's reward option to the argument, then shows a rewarded ad.
        std::function<void(const std::string& rewardOption)> showRewarded;
        // Whether any rewarded or rewarded interstitial ad can be shown now.
        std::function<bool()> anyRewardedReady;
    };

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

    // The menu's request at every start: load the banner and show the app-open ad. Installed by the ad manager
    // beside its handlers; empty, it does nothing.
    static void InstallBannerAndAppOpen(std::function<void()> request) { bannerAndAppOpen_ = std::move(request); }
    static void ShowBannerAndAppOpen() {
        if (bannerAndAppOpen_) {
            bannerAndAppOpen_();
        }
    }

    // Empty without an ad manager, so callers keep what they knew before.
    static std::optional<bool> AnyRewardedReady() {
        if (!handlers_.anyRewardedReady) {
            return std::nullopt;
        }
        return handlers_.anyRewardedReady();
    }

private:
    static inline Handlers handlers_;
    static inline std::function<void()> bannerAndAppOpen_;
};
