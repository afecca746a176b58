#pragma once

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "services/ads/AdNetworkSettings.h"
#include "services/ads/AdTypes.h"
#include "services/ads/MainThreadExecutor.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class AdWorker;
class BannerView;
class FullScreenAd;

// The simulated mobile ad network the game talks to, one per World (it outlives scene loads). Requests are
// decided at once from the settings asset's fill rates (with the network's own seeded generator, so a run
// repeats) and answered after their latency on the network's worker thread: load callbacks, impressions, paid
// events, failures to show and app-state changes arrive on that thread, and whoever touches game state from
// them must hand the work to the MainThreadExecutor. Shown ads are overlays in the scene, opened, clicked and
// closed on the main thread.
//
// With the network off (the settings, --offline, or the N key in the window) every request fails with the
// offline message.
class AdNetwork : public engine::WorldSystem {
public:
    using FullScreenLoaded =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    // What one request asked for, kept so a developer (or a test) can see what the game sent.
    struct RequestRecord {
        AdKind kind = AdKind::Banner;
        std::string unitId;
        AdRequest request;
    };

    explicit AdNetwork(engine::World& world);
    ~AdNetwork() override;

    const AdNetworkSettings& Settings() const { return settings_; }
    // Replaces the asset's settings (tests, tools); the generator starts again from their seed.
    void UseSettings(AdNetworkSettings settings);

    // The completion runs on the main thread in the next frame.
    void Initialize(std::function<void()> onInitialized);
    bool IsInitialized() const { return initialized_; }

    bool IsOnline() const;
    void SetOnline(bool online);

    // Raised on the worker thread when the application goes to or comes back from the background.
    void AddAppStateListener(std::function<void(AppState)> listener);
    void NotifyFocus(bool focused);

    void LoadFullScreen(AdKind kind, const std::string& unitId, const AdRequest& request,
                        FullScreenLoaded done, ScreenOrientation orientation = ScreenOrientation::Landscape);
    void LoadBanner(const std::shared_ptr<BannerView>& banner, const AdRequest& request);

    const std::vector<RequestRecord>& Requests() const { return requests_; }
    MainThreadExecutor& Executor() { return world_.System<MainThreadExecutor>(); }
    engine::World& GetWorld() { return world_; }
    bool Headless() const { return world_.GetApplication().Platform() == "headless"; }

    // For the ads themselves: the overlay of a shown full-screen ad, and events raised from the worker.
    void Present(const std::shared_ptr<FullScreenAd>& ad, std::function<void(Reward)> onReward);
    void RaiseOnWorker(std::function<void()> event, double delay = 0.0);

    void RunPhase(engine::FramePhase phase) override;

private:
    // Whether the request fills, and the failure's message when it does not. Main thread only.
    std::optional<AdError> Decide(AdKind kind, const std::string& unitId, double& latency);
    void EnsureStatusObject();

    engine::World& world_;
    AdNetworkSettings settings_;
    engine::Random random_;
    bool initialized_ = false;
    mutable std::mutex onlineMutex_;
    bool online_ = true;
    std::mutex listenersMutex_;
    std::vector<std::function<void(AppState)>> appStateListeners_;
    std::vector<RequestRecord> requests_;
    engine::Ref<engine::GameObject> statusObject_;
    // Last, so the thread stops before anything it could touch goes.
    std::unique_ptr<AdWorker> worker_;
};
