/*
 * Loads and shows full-screen ads of four kinds: interstitial, app open, rewarded and rewarded
 * interstitial. All four load through LoadIntoSlot, which takes a slot accessor, a message table
 * and optional callbacks, so the kinds differ mainly in those arguments. A finished load stores
 * the ad in its slot and attaches its events; the show methods then look for an ad that is ready.
 * App open and rewarded kinds request a new ad from their close event, while interstitials do so
 * at the end of their show sequence. Ad callbacks hand their work to Main() instead of touching
 * the manager directly.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/monetisation/AdmobManager.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/FullScreenAd.h"

namespace {

// These tables need static lifetime: the ad callbacks keep a pointer to them after the loading
// call has returned. The last value is the statuses flag, by which Report chooses between Status
// and DebugLine.
const AdKindMessages INTERSTITIAL{"Interstitial ad",
                                  "Interstitial ad opening.",
                                  "Interstitial ad closed.",
                                  "Interstitial ad loaded.",
                                  "Interstitial ad failed to load with error: ",
                                  "Interstitial ad failed to load.",
                                  true};
const AdKindMessages APP_OPEN{"App open ad",
                              "App open ad opened.",
                              "App open ad closed.",
                              "AppOpenadloadedPleasebackgroundtheappandreturn",
                              "App open ad failed to load with error: ",
                              "App open ad failed to load.",
                              true};
const AdKindMessages REWARDED{"Rewarded ad",
                              "Rewarded ad opening.",
                              "Rewarded ad closed.",
                              "Rewarded ad loaded.",
                              "Rewarded ad failed to load with error: ",
                              "Rewarded ad failed to load.",
                              false};
const AdKindMessages REWARDED_INTERSTITIAL{"Rewarded intersitial ad",
                                           "Rewarded intersitial ad opening.",
                                           "Rewarded intersitial ad closed.",
                                           "Rewarded interstitial ad loaded.",
                                           "Rewarded intersitial ad failed to load with error: ",
                                           "Rewarded intersitial ad failed to load.",
                                           false};

bool InSlotRange(int slot) {
    return slot >= 0 && slot < AdmobManager::SLOT_COUNT;
}

// The null test comes first because a slot stays empty until a load succeeds.
bool Ready(const std::shared_ptr<FullScreenAd>& ad) {
    return ad && ad->CanShowAd();
}

} // namespace

void AdmobManager::Report(const AdKindMessages& messages, const std::string& text) {
    messages.statuses ? Status(text) : DebugLine(text);
}

// slotOf is a pointer to the accessor method, so one routine serves each ad kind. The caller must
// pass a slot in range and a message table that outlives the ad. afterClose and onLoaded may be
// null.
void AdmobManager::LoadIntoSlot(AdKind kind, const std::string& unit, int slot, SlotOf slotOf,
                                const AdKindMessages& messages, std::function<void(AdmobManager&)> afterClose,
                                std::function<void(AdmobManager&)> onLoaded) {
    // The old ad is destroyed and the slot emptied before the request, so there is nothing to show
    // from this slot while the load runs, and it stays empty if the load fails.
    if (std::shared_ptr<FullScreenAd>& old = (this->*slotOf)(slot)) {
        old->Destroy();
        old.reset();
    }
    const AdKindMessages* m = &messages;
    Network().LoadFullScreen(kind, unit, CreateAdRequest(),
                             [main = Main(), slot, slotOf, m, afterClose,
                              onLoaded](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                 main([=](AdmobManager& self) {
                                     // A null ad means failure, whether or not an error came with
                                     // it: with one the text carries its message, without one the
                                     // plain failed text is used. Nothing is retried here and
                                     // onLoaded does not run.
                                     if (!ad) {
                                         self.Report(*m, error ? m->failedWithError + error->message
                                                               : std::string(m->failed));
                                         return;
                                     }
                                     self.Report(*m, m->loaded);
                                     (self.*slotOf)(slot) = ad;
                                     self.AttachFullScreenEvents(*ad, *m, afterClose);
                                     if (onLoaded) {
                                         onLoaded(self);
                                     }
                                 });
                             });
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
            // adHandler_ is finalised before listeners hear of the close and before afterClose,
            // which may start a new load.
            self.adHandler_.FinalizeAdSequence();
            self.OnAdClosedEvent.Invoke();
            if (afterClose) {
                afterClose(self);
            }
        });
    };
    ad.OnAdImpressionRecorded = [main = Main(), m] {
        main([m](AdmobManager& self) {
            self.Report(*m, std::string(m->prefix) + " recorded an impression.");
        });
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
    if (InSlotRange(slot)) {
        LoadIntoSlot(AdKind::Interstitial, InterstitialUnit(slot), slot, &AdmobManager::InterstitialSlot,
                     INTERSTITIAL, nullptr);
    }
}

void AdmobManager::ShowInterstitial() {
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (Ready(InterstitialSlot(slot))) {
            StartSequence(InterstitialShowSequence(slot));
            return;
        }
    }
    // Nothing was ready, so this call shows no ad; it starts a load for the slot in intersNo, for
    // a later call to use.
    RequestInterstitial(false);
}

engine::Sequence AdmobManager::InterstitialShowSequence(int slot) {
    SetShown(loadingAdvertPanel, true);
    co_await engine::WaitRealSeconds{INTERSTITIAL_LEAD_SECONDS};
    // Readiness is tested again because the slot may have changed during the lead wait. The copied
    // pointer keeps the ad alive for the Show call.
    if (std::shared_ptr<FullScreenAd> ad = InterstitialSlot(slot); Ready(ad)) {
        ad->Show();
    }
    co_await engine::WaitRealSeconds{INTERSTITIAL_PANEL_SECONDS};
    SetShown(loadingAdvertPanel, false);
    co_await engine::WaitRealSeconds{INTERSTITIAL_RELOAD_SECONDS};
    // RequestInterstitial reads its slot from intersNo, so this makes it refill the slot just
    // used: after a show from slot 1, slot 1 is loaded. It happens even when the ad was no longer
    // ready.
    intersNo = slot;
    RequestInterstitial(false);
}

void AdmobManager::RequestAndLoadAppOpenAd() {
    Status("Requesting App Open ad.");
    DestroyAppOpenAd();
    LoadIntoSlot(
        AdKind::AppOpen, ANDROID_AppOpenId, 0, &AdmobManager::AppOpenSlot, APP_OPEN,
        [](AdmobManager& m) { m.RequestAndLoadAppOpenAd(); },
        [](AdmobManager& m) {
            // The expiry is counted from the moment the load succeeds, not from the request.
            // IsAppOpenAdAvailable compares with a strict less-than, so the ad is refused once the
            // two times are equal.
            m.appOpenExpireTime = m.GetWorld().GetClock().Now().AddSeconds(APPOPEN_TIMEOUT);
        });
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
    // The counter is raised before the two calls, and while it is nonzero later calls return
    // above. The app open ad appears only if one is already loaded and has not expired.
    openAdCounter = 1;
    RequestBanner();
    ShowAppOpenAd();
}

void AdmobManager::RequestRewardedVideo() {
    const int slot = rewardBasedVideoNo;
    if (!InSlotRange(slot)) {
        return;
    }
    // adUnitId is shared by both rewarded requests and holds the unit requested last.
    adUnitId = testAds ? Network().Settings().Kind(AdKind::Rewarded).testUnit : RewardedUnit(slot);
    // On close the selector names the slot that was shown, so that slot loads again.
    LoadIntoSlot(AdKind::Rewarded, adUnitId, slot, &AdmobManager::RewardedSlot, REWARDED,
                 [](AdmobManager& m) { m.RequestRewardedVideo(); });
}

void AdmobManager::RequestRewardedInterstitialVideo() {
    const int slot = rewardInterBasedVideoNo;
    if (!InSlotRange(slot)) {
        return;
    }
    adUnitId = RewardedInterstitialUnit(slot);
    LoadIntoSlot(AdKind::RewardedInterstitial, adUnitId, slot, &AdmobManager::RewardedInterstitialSlot,
                 REWARDED_INTERSTITIAL, [](AdmobManager& m) { m.RequestRewardedInterstitialVideo(); });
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
    // Plain rewarded ads go first, lowest slot first; rewarded interstitials are tried only when
    // none of these is ready.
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
    // With no ad ready, both kinds start loading for a later try. rewardOption is cleared, so the
    // choice made for this attempt does not carry over into the next one.
    RequestRewardedInterstitialVideo();
    RequestRewardedVideo();
    rewardOption.clear();
    SetShown(noAdsAvailable, true);
}

// The caller must pass a ready ad, as the pointer is used without a test. The reward callback, not
// the close event, starts the grant, so an ad closed without that callback pays nothing.
void AdmobManager::ShowRewarded(const std::shared_ptr<FullScreenAd>& ad) {
    ad->Show([main = Main()](Reward reward) {
        main([reward](AdmobManager& self) {
            engine::Log().info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type,
                               reward.amount);
            // Stored at once, so a kill in the wait below does not lose what the player earned.
            if (KeptAcrossRuns(rewardOption)) {
                self.GetWorld().System<engine::Preferences>().Store().SetString(PENDING_REWARD_KEY,
                                                                                rewardOption);
            }
            self.StartSequence(self.RewardSequence());
        });
    });
}

engine::Sequence AdmobManager::RewardSequence() {
    co_await engine::WaitRealSeconds{REWARD_DELAY_SECONDS};
    AllRewardsOnWatchingRewardedAds();
}
