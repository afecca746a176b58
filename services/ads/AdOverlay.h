#pragma once

#include "engine/core/Component.h"
#include "services/ads/AdNetworkSettings.h"
#include "services/ads/AdTypes.h"

#include <functional>
#include <memory>

class FullScreenAd;

// A shown full-screen ad covering the screen (the AdFullScreen template). An interstitial or app-open ad
// counts down, then offers its close button; a rewarded ad counts down, reports the reward, then offers the
// close button, and may be skipped before that without a reward. Timed in real seconds, so it runs while the
// game is paused. Headless, nobody presses anything: the ad closes by itself a moment after it could be
// closed.
class AdOverlay : public engine::Component {
public:
    static void Reflect();

    void Begin(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward,
               const AdNetworkSettings::KindSettings& timing, Reward reward, bool headless);

    // The overlay's buttons.
    void Close();
    void Skip();
    void Click();

    bool Closable() const { return closable_; }
    bool Rewarded() const { return rewarded_; }

protected:
    void OnFrame() override;

private:
    std::shared_ptr<FullScreenAd> ad_;
    std::function<void(Reward)> onReward_;
    AdNetworkSettings::KindSettings timing_;
    Reward reward_;
    bool headless_ = false;
    bool rewardedKind_ = false;
    double elapsed_ = 0.0;
    bool closable_ = false;
    bool rewarded_ = false;
    bool closed_ = false;
};
