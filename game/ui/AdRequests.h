#pragma once

#include <functional>
#include <string>

// The interface's way to the ad manager. The ad manager is built on top of the interface (it grants rewards
// by calling back into GUIManage), so the interface cannot name it; instead the ad manager connects its two
// entry points here when it becomes the instance. Until then, and after it disconnects, every request does
// nothing.
class AdRequests {
public:
    struct Handlers {
        std::function<void()> showInterstitial;
        // Sets the ad manager's reward option to the argument, then shows a rewarded ad.
        std::function<void(const std::string& rewardOption)> showRewarded;
    };

    AdRequests() = delete;

    // Replaces whatever was connected; a handler left empty makes its request do nothing.
    static void Connect(Handlers handlers) { handlers_ = std::move(handlers); }
    static void Disconnect() { handlers_ = {}; }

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

private:
    static inline Handlers handlers_;
};
