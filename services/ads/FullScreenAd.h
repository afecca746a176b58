#pragma once

#include "services/ads/AdTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class AdNetwork;

// A loaded interstitial, rewarded, rewarded-interstitial or app-open ad. Set the events before showing it.
// Opened, clicked and closed arrive on the main thread; impression, paid and failed-to-show on the network's
// worker thread.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(AdNetwork& network, AdKind kind, std::string unitId);

    AdKind Kind() const { return kind_; }
    const std::string& UnitId() const { return unitId_; }

    // Loaded, not yet shown and not destroyed: an ad shows once.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    void Show();
    // The rewarded kinds report the reward, on the main thread, when the player has watched to the end.
    void Show(std::function<void(Reward)> onReward);
    void Destroy() { destroyed_ = true; }
    bool IsDestroyed() const { return destroyed_; }

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(AdError)> OnAdFullScreenContentFailed;
    std::function<void(AdValue)> OnAdPaid;

    // The overlay's moments (main thread).
    void NotifyOpened();
    void NotifyClicked();
    void NotifyClosed();

private:
    AdNetwork& network_;
    AdKind kind_;
    std::string unitId_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
};
