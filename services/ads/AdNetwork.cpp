/*
 * Answers ad requests from settings and random draws instead of a real service. A load call
 * records the request, decides its outcome at once and hands the answer to the worker with the
 * latency as its delay. RunPhase moves the worker's clock forward once a frame, which makes
 * waiting answers fall due. The generator and the request list have no lock, so loads belong on
 * the main thread; the online flag and the listener list each have their own mutex.
 */
#include "services/ads/AdNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TemplateLibrary.h"
#include "services/ads/AdOverlay.h"
#include "services/ads/AdWorker.h"
#include "services/ads/BannerView.h"
#include "services/ads/FullScreenAd.h"
#include "services/ads/NetworkStatus.h"

namespace {

// Also the name of the plain object made when the template cannot be instantiated.
constexpr const char* OVERLAY_TEMPLATE = "AdFullScreen";
constexpr const char* STATUS_TEMPLATE = "AdNetworkStatus";

} // namespace

AdNetwork::AdNetwork(engine::World& world)
    : world_(world), settings_(AdNetworkSettings::LoadAsset()), worker_(std::make_unique<AdWorker>()) {
    random_.Seed(settings_.seed);
    online_ = settings_.online;
}

AdNetwork::~AdNetwork() {
    // Ends the worker while the mutexes and the listener list its queued events use still exist.
    worker_.reset();
}

void AdNetwork::UseSettings(AdNetworkSettings settings) {
    settings_ = std::move(settings);
    // Seeds from settings_, because the parameter has just been moved from.
    random_.Seed(settings_.seed);
    SetOnline(settings_.online);
}

void AdNetwork::Initialize(std::function<void()> onInitialized) {
    initialized_ = true;
    EnsureStatusObject();
    if (onInitialized) {
        // A second call queues its completion too, though the status object is kept.
        Executor().ExecuteInUpdate(std::move(onInitialized));
    }
}

bool AdNetwork::IsOnline() const {
    std::lock_guard lock(onlineMutex_);
    return online_;
}

void AdNetwork::SetOnline(bool online) {
    {
        // The inner scope releases the lock before logging; setting the same value again logs
        // nothing.
        std::lock_guard lock(onlineMutex_);
        if (online_ == online) {
            return;
        }
        online_ = online;
    }
    engine::Log().info("ad network: the device is now {}", online ? "online" : "offline");
}

void AdNetwork::AddAppStateListener(std::function<void(AppState)> listener) {
    std::lock_guard lock(listenersMutex_);
    appStateListeners_.push_back(std::move(listener));
}

void AdNetwork::NotifyFocus(bool focused) {
    const AppState state = focused ? AppState::Foreground : AppState::Background;
    RaiseOnWorker([this, state] {
        std::vector<std::function<void(AppState)>> listeners;
        {
            std::lock_guard lock(listenersMutex_);
            // Calls go through a copy made when the event runs, so a listener can add another
            // without locking the mutex twice. One added that way waits for the next change.
            listeners = appStateListeners_;
        }
        for (auto& listener : listeners) {
            listener(state);
        }
    });
}

std::optional<AdError> AdNetwork::Decide(AdKind kind, const std::string& unitId, double& latency) {
    // Offline requests return before the draws and leave the generator where it was.
    if (!IsOnline()) {
        latency = settings_.offlineLatency;
        return AdError{settings_.offlineMessage};
    }
    const AdNetworkSettings::Behaviour behaviour = settings_.LoadBehaviour(kind, unitId);
    latency = behaviour.latency;
    // Both draws are made on every request, so one unit's outcome does not shift the others'.
    const double draw = random_.Value();
    // The failure list needs at least one entry, since the result is used as an index into it.
    const int message = random_.Range(0, static_cast<int>(settings_.failureMessages.size()));
    // With a fill rate of 0.3, a draw of 0.29 fills and 0.3 fails. A rate of 1 fills whatever the
    // draw.
    if (behaviour.fillRate >= 1.0 || draw < behaviour.fillRate) {
        return std::nullopt;
    }
    return AdError{settings_.failureMessages[static_cast<size_t>(message)]};
}

void AdNetwork::LoadFullScreen(AdKind kind, const std::string& unitId, const AdRequest& request,
                               FullScreenLoaded done, ScreenOrientation /*orientation*/) {
    requests_.push_back({kind, unitId, request});
    double latency = 0.0;
    // The outcome is fixed here: going offline during the latency does not change it. The callback
    // gets either an ad or an error, with the other one empty.
    std::optional<AdError> error = Decide(kind, unitId, latency);
    std::shared_ptr<FullScreenAd> ad;
    if (!error) {
        ad = std::make_shared<FullScreenAd>(*this, kind, unitId);
    }
    RaiseOnWorker(
        [done = std::move(done), ad, error] {
            if (done) {
                done(ad, error);
            }
        },
        latency);
}

void AdNetwork::LoadBanner(const std::shared_ptr<BannerView>& banner, const AdRequest& request) {
    requests_.push_back({AdKind::Banner, banner->UnitId(), request});
    double latency = 0.0;
    std::optional<AdError> error = Decide(AdKind::Banner, banner->UnitId(), latency);
    // A waiting answer does not keep the banner alive; if its owners let go first, the answer is
    // dropped.
    std::weak_ptr<BannerView> weak = banner;
    RaiseOnWorker(
        [weak, error] {
            if (auto b = weak.lock()) {
                b->DeliverLoad(error);
            }
        },
        latency);
}

void AdNetwork::Present(const std::shared_ptr<FullScreenAd>& ad, std::function<void(Reward)> onReward) {
    engine::GameObject* root = world_.System<engine::TemplateLibrary>().Instantiate(OVERLAY_TEMPLATE);
    if (!root) {
        engine::Log().warn("ad network: no {} template; the ad runs unseen", OVERLAY_TEMPLATE);
        root = &world_.CreateObject(OVERLAY_TEMPLATE);
    }
    world_.KeepAlive(*root);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->Begin(ad, std::move(onReward), settings_.Kind(ad->Kind()), settings_.reward, Headless());
}

void AdNetwork::RaiseOnWorker(std::function<void()> event, double delay) {
    // Due times are absolute on the clock RunPhase passes to AdvanceTo: a delay of 0.5 asked for
    // at 12.0 is due at 12.5.
    worker_->Schedule(world_.GetTime().realtimeSinceStartup + delay, std::move(event));
}

void AdNetwork::RunPhase(engine::FramePhase phase) {
    if (phase == engine::FramePhase::Input) {
        worker_->AdvanceTo(world_.GetTime().realtimeSinceStartup);
        if (initialized_) {
            // Checked each frame, so the status object is made again if the reference has become
            // empty.
            EnsureStatusObject();
        }
    }
}

void AdNetwork::EnsureStatusObject() {
    if (statusObject_) {
        return;
    }
    engine::GameObject* root = world_.System<engine::TemplateLibrary>().Instantiate(STATUS_TEMPLATE);
    if (!root) {
        root = &world_.CreateObject(STATUS_TEMPLATE);
    }
    world_.KeepAlive(*root);
    // The template may already carry the component; a second one is not added.
    if (!root->GetComponent<NetworkStatus>()) {
        root->AddComponent<NetworkStatus>();
    }
    statusObject_ = root;
}
