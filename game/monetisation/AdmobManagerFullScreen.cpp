#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/monetisation/AdmobManager.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/FullScreenAd.h"

namespace {

const AdKindMessages INTERSTITIAL{"Interstitial ad", "Interstitial ad opening.", "Interstitial ad closed.",
                                              true};
const AdKindMessages APP_OPEN{"App open ad", "App open ad opened.", "App open ad closed.", true};
const AdKindMessages REWARDED{"Rewarded ad", "Rewarded ad opening.", "Rewarded ad closed.", false};
const AdKindMessages REWARDED_INTERSTITIAL{"Rewarded intersitial ad", "Rewarded intersitial ad opening.",
                                                       "Rewarded intersitial ad closed.", false};

bool InSlotRange(int slot) {
    return slot >= 0 && slot < AdmobManager::SLOT_COUNT;
}

bool Ready(const std::shared_ptr<FullScreenAd>& ad) {
    return ad && ad->CanShowAd();
}

} // namespace

void AdmobManager::Report(const AdKindMessages& messages, const std::string& text) {
    messages.statuses ? Status(text) : DebugLine(text);
}

void AdmobManager::AttachFullScreenEvents(FullScreenAd& ad, const AdKindMessages& messages,
                                          std::function<void(AdmobManager&)> afterClose) {
    const AdKindMessages* m = &messages;
    ad.OnAdFullScreenContentOpened = [main = Main(), m] {
        main([m](AdmobManager& self) {
            self.Report(*m, m->opened);
            self.adHandler_.ShowAd();
            self.OnAdOpeningEvent.Invoke();
        });
    };
    ad.OnAdFullScreenContentClosed = [main = Main(), m, afterClose] {
        main([m, afterClose](AdmobManager& self) {
            self.Report(*m, m->closed);
            self.adHandler_.FinalizeAdSequence();
            self.OnAdClosedEvent.Invoke();
            if (afterClose) {
                afterClose(self);
            }
        });
    };
    ad.OnAdImpressionRecorded = [main = Main(), m] {
        main([m](AdmobManager& self) { self.Report(*m, std::string(m->prefix) + " recorded an impression."); });
    };
    ad.OnAdClicked = [main = Main(), m] {
        main([m](AdmobManager& self) { self.Report(*m, std::string(m->prefix) + " recorded a click."); });
    };
    ad.OnAdFullScreenContentFailed = [main = Main(), m](AdError error) {
        main([m, error](AdmobManager& self) {
            self.Report(*m, std::string(m->prefix) + " failed to show with error: " + error.message);
        });
    };
    ad.OnAdPaid = [main = Main(), m](AdValue value) {
        main([m, value](AdmobManager& self) { self.PaidStatus(m->prefix, value, m->statuses); });
    };
}

void AdmobManager::RequestInterstitial(bool /*showInstantly*/) {
    const int slot = intersNo;
    if (!InSlotRange(slot)) {
        return;
    }
    if (std::shared_ptr<FullScreenAd>& old = InterstitialSlot(slot)) {
        old->Destroy();
        old.reset();
    }
    Network().LoadFullScreen(AdKind::Interstitial, InterstitialUnit(slot), CreateAdRequest(),
                             [main = Main(), slot](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                 main([slot, ad, error](AdmobManager& self) {
                                     if (!ad) {
                                         self.Status(error ? "Interstitial ad failed to load with error: " + error->message
                                                           : "Interstitial ad failed to load.");
                                         return;
                                     }
                                     self.Status("Interstitial ad loaded.");
                                     self.InterstitialSlot(slot) = ad;
                                     self.AttachFullScreenEvents(*ad, INTERSTITIAL, nullptr);
                                 });
                             });
}

void AdmobManager::ShowInterstitial() {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (Ready(InterstitialSlot(slot))) {
            StartSequence(InterstitialShowSequence(slot));
            return;
        }
    }
    RequestInterstitial(false);
}

engine::Sequence AdmobManager::InterstitialShowSequence(int slot) {
    SetShown(loadingAdvertPanel, true);
    co_await engine::WaitRealSeconds{INTERSTITIAL_LEAD_SECONDS};
    if (std::shared_ptr<FullScreenAd> ad = InterstitialSlot(slot); Ready(ad)) {
        ad->Show();
    }
    co_await engine::WaitRealSeconds{INTERSTITIAL_PANEL_SECONDS};
    SetShown(loadingAdvertPanel, false);
    co_await engine::WaitRealSeconds{INTERSTITIAL_RELOAD_SECONDS};
    intersNo = slot;
    RequestInterstitial(false);
}

void AdmobManager::RequestAndLoadAppOpenAd() {
    Status("Requesting App Open ad.");
    DestroyAppOpenAd();
    Network().LoadFullScreen(
        AdKind::AppOpen, ANDROID_AppOpenId, CreateAdRequest(),
        [main = Main()](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            main([ad, error](AdmobManager& self) {
                if (!ad) {
                    self.Status(error ? "App open ad failed to load with error: " + error->message
                                      : "App open ad failed to load.");
                    return;
                }
                self.Status("AppOpenadloadedPleasebackgroundtheappandreturn");
                self.appOpenAd = ad;
                self.appOpenExpireTime = self.GetWorld().GetClock().Now().AddSeconds(APPOPEN_TIMEOUT);
                self.AttachFullScreenEvents(*ad, APP_OPEN, [](AdmobManager& m) { m.RequestAndLoadAppOpenAd(); });
            });
        },
        ScreenOrientation::Landscape);
}

bool AdmobManager::IsAppOpenAdAvailable() const {
    return Ready(appOpenAd) &&
           GetWorld().GetClock().Now().ToLocalSeconds() < appOpenExpireTime.ToLocalSeconds();
}

void AdmobManager::ShowAppOpenAd() {
    if (IsAppOpenAdAvailable()) {
        appOpenAd->Show();
    }
}

void AdmobManager::DestroyAppOpenAd() {
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void AdmobManager::BannerRequest_AppOpenShow() {
    if (openAdCounter != 0) {
        return;
    }
    openAdCounter = 1;
    RequestBanner();
    ShowAppOpenAd();
}

void AdmobManager::RequestRewardedVideo() {
    const int slot = rewardBasedVideoNo;
    if (!InSlotRange(slot)) {
        return;
    }
    adUnitId = testAds ? Network().Settings().Kind(AdKind::Rewarded).testUnit : RewardedUnit(slot);
    if (std::shared_ptr<FullScreenAd>& old = RewardedSlot(slot)) {
        old->Destroy();
        old.reset();
    }
    Network().LoadFullScreen(AdKind::Rewarded, adUnitId, CreateAdRequest(),
                             [main = Main(), slot](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                 main([slot, ad, error](AdmobManager& self) {
                                     if (!ad) {
                                         DebugLine(error ? "Rewarded ad failed to load with error: " + error->message
                                                         : "Rewarded ad failed to load.");
                                         return;
                                     }
                                     DebugLine("Rewarded ad loaded.");
                                     self.RewardedSlot(slot) = ad;
                                     // The slot shown is the selector's on close, so that slot loads again.
                                     self.AttachFullScreenEvents(*ad, REWARDED,
                                                                 [](AdmobManager& m) { m.RequestRewardedVideo(); });
                                 });
                             });
}

void AdmobManager::RequestRewardedInterstitialVideo() {
    const int slot = rewardInterBasedVideoNo;
    if (!InSlotRange(slot)) {
        return;
    }
    adUnitId = RewardedInterstitialUnit(slot);
    if (std::shared_ptr<FullScreenAd>& old = RewardedInterstitialSlot(slot)) {
        old->Destroy();
        old.reset();
    }
    Network().LoadFullScreen(
        AdKind::RewardedInterstitial, adUnitId, CreateAdRequest(),
        [main = Main(), slot](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            main([slot, ad, error](AdmobManager& self) {
                if (!ad) {
                    DebugLine(error ? "Rewarded intersitial ad failed to load with error: " + error->message
                                    : "Rewarded intersitial ad failed to load.");
                    return;
                }
                DebugLine("Rewarded interstitial ad loaded.");
                self.RewardedInterstitialSlot(slot) = ad;
                self.AttachFullScreenEvents(*ad, REWARDED_INTERSTITIAL,
                                            [](AdmobManager& m) { m.RequestRewardedInterstitialVideo(); });
            });
        });
}

bool AdmobManager::AnyRewardedReady() const {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (Ready(RewardedSlot(slot)) || Ready(RewardedInterstitialSlot(slot))) {
            return true;
        }
    }
    return false;
}

void AdmobManager::ShowRewardBasedVideo() {
    if (!Network().IsOnline()) {
        SetShown(noAdsAvailable, true);
        return;
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (Ready(RewardedSlot(slot))) {
            rewardBasedVideoNo = slot;
            ShowRewarded(RewardedSlot(slot));
            return;
        }
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (Ready(RewardedInterstitialSlot(slot))) {
            ShowRewarded(RewardedInterstitialSlot(slot));
            return;
        }
    }
    RequestRewardedInterstitialVideo();
    RequestRewardedVideo();
    rewardOption.clear();
    SetShown(noAdsAvailable, true);
}

void AdmobManager::ShowRewarded(const std::shared_ptr<FullScreenAd>& ad) {
    ad->Show([main = Main()](Reward reward) {
        main([reward](AdmobManager& self) {
            engine::Log().info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount);
            // Stored at once, so a kill in the wait below does not lose what the player earned.
            if (!rewardOption.empty() && rewardOption != "SleepSkip") {
                self.GetWorld().System<engine::Preferences>().Store().SetString(PENDING_REWARD_KEY, rewardOption);
            }
            self.StartSequence(self.RewardSequence());
        });
    });
}

engine::Sequence AdmobManager::RewardSequence() {
    co_await engine::WaitRealSeconds{REWARD_DELAY_SECONDS};
    AllRewardsOnWatchingRewardedAds();
}
