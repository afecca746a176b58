#pragma once

#include "engine/core/Ref.h"
#include "services/ads/AdTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}
class AdNetwork;

// A banner: a strip at its position and size over everything else, shown once it has loaded. Load results,
// impressions and paid events arrive on the network's worker thread; clicks, opening and closing on the main
// thread. Sizes and positions are in the network's units, two reference pixels each.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 2.0f;

    BannerView(AdNetwork& network, std::string unitId, AdSize size, AdPosition position);
    // At a custom place: x and y from the top left of the screen.
    BannerView(AdNetwork& network, std::string unitId, AdSize size, int x, int y);
    ~BannerView();

    const std::string& UnitId() const { return unitId_; }
    const AdSize& Size() const { return size_; }
    std::optional<AdPosition> Position() const { return position_; }

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsLoaded() const { return loaded_; }
    bool IsShowing() const;
    bool IsDestroyed() const { return destroyed_; }

    std::function<void()> OnBannerAdLoaded;
    std::function<void(AdError)> OnBannerAdLoadFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(AdValue)> OnAdPaid;

    // The network's side: a finished load (worker thread), and the strip's click (main thread).
    void DeliverLoad(std::optional<AdError> error);
    void Click();

private:
    void MakeStrip();
    void DestroyStrip();

    AdNetwork& network_;
    std::string unitId_;
    AdSize size_;
    std::optional<AdPosition> position_;
    int x_ = 0;
    int y_ = 0;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> destroyed_{false};
    bool hidden_ = false;
    engine::Ref<engine::GameObject> strip_;
};
