/*
 * Runs a full-screen ad from the moment it covers the screen until it is removed. Begin stores the
 * ad and its timing, fills in the template and wires the buttons. OnFrame then adds up unscaled
 * time until showSeconds, where Skip gives way to Close and a rewarded kind pays out. The close
 * button, an early Skip and the headless timer all end in Close, which takes effect once. Before
 * Begin has supplied an ad, frames and presses do nothing.
 */
#include "services/ads/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "services/ads/FullScreenAd.h"
#include "services/ads/OverlayWidgets.h"

#include <cmath>

void AdOverlay::Reflect() {
    engine::Reflection::Instance()
        .Register<AdOverlay>("AdOverlay")
        .Field("elapsed", &AdOverlay::elapsed_, engine::FIELD_RUNTIME)
        .Field("closable", &AdOverlay::closable_, engine::FIELD_RUNTIME)
        .Field("rewarded", &AdOverlay::rewarded_, engine::FIELD_RUNTIME)
        .Operation("Close", &AdOverlay::Close)
        .Operation("Skip", &AdOverlay::Skip)
        .Operation("Click", &AdOverlay::Click);
}

void AdOverlay::Begin(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward,
                      const AdNetworkSettings::KindSettings& timing, Reward reward, bool headless) {
    ad_ = std::move(ad);
    onReward_ = std::move(onReward);
    timing_ = timing;
    reward_ = std::move(reward);
    headless_ = headless;
    rewardedKind_ = ad_->Kind() == AdKind::Rewarded || ad_->Kind() == AdKind::RewardedInterstitial;
    // Indexed by the numeric value of AdKind, so the order here must follow the enum.
    static const char* const titles[AD_KIND_COUNT] = {"Banner", "Interstitial", "Rewarded",
                                                      "Rewarded interstitial", "App open"};
    overlay::SetText(GetTransform(), "Kind",
                     std::string(titles[static_cast<int>(ad_->Kind())]) + " ad · simulated network");
    overlay::SetText(GetTransform(), "Creative/Body", ad_->UnitId());
    overlay::Show(GetTransform(), "Close", false);
    overlay::Show(GetTransform(), "Skip", rewardedKind_);
    // The button handlers hold a Ref and test it on each press instead of capturing a bare pointer
    // to this component.
    engine::Ref<AdOverlay> self = this;
    auto wire = [&](const char* part, void (AdOverlay::*handler)()) {
        overlay::OnPress(GetTransform(), part, [self, handler] {
            if (AdOverlay* o = self.Get()) {
                (o->*handler)();
            }
        });
    };
    wire("Close", &AdOverlay::Close);
    wire("Skip", &AdOverlay::Skip);
    wire("Creative", &AdOverlay::Click);
    ad_->NotifyOpened();
}

void AdOverlay::OnFrame() {
    if (!ad_ || closed_) {
        return;
    }
    elapsed_ += GetWorld().GetTime().unscaledDeltaTime;
    // The tiny tolerance lets a sum of frame times that rounds to just under showSeconds still
    // count as reached. Setting closable_ makes this branch, and so the reward, happen once.
    if (!closable_ && elapsed_ + 1e-9 >= timing_.showSeconds) {
        closable_ = true;
        overlay::Show(GetTransform(), "Close", true);
        overlay::Show(GetTransform(), "Skip", false);
        if (rewardedKind_) {
            rewarded_ = true;
            overlay::SetText(GetTransform(), "Countdown", "Reward earned");
            if (onReward_) {
                onReward_(reward_);
            }
        } else {
            overlay::SetText(GetTransform(), "Countdown", "");
        }
    } else if (!closable_) {
        // Rounded up, so with showSeconds 5 and 3.2 s elapsed the remaining 1.8 s reads "2 s", and
        // the text does not reach 0 early.
        const int left = static_cast<int>(std::ceil(timing_.showSeconds - elapsed_));
        overlay::SetText(GetTransform(), "Countdown",
                         (rewardedKind_ ? "Reward in " : "Close in ") + std::to_string(left) + " s");
    }
    // Measured from the start of the ad: 5 s of showing and 1 s of closing end it at 6 s.
    if (headless_ && closable_ && elapsed_ + 1e-9 >= timing_.showSeconds + timing_.closeSeconds) {
        Close();
    }
}

void AdOverlay::Close() {
    if (closed_ || !ad_) {
        return;
    }
    // Set before the closed event goes out, so a handler that calls Close again returns at the
    // check above.
    closed_ = true;
    GetWorld().Destroy(GetGameObject());
    ad_->NotifyClosed();
}

void AdOverlay::Skip() {
    // Leaving before the end forfeits the reward.
    if (!rewarded_) {
        Close();
    }
}

void AdOverlay::Click() {
    if (ad_ && !closed_) {
        ad_->NotifyClicked();
    }
}
