/*
 * Creates, loads, shows, hides and destroys banner ads held in a fixed row of slots. The request
 * methods work on the slot named by bannerNo: they replace its view, attach the event handlers and
 * only then start the load. Handlers pass their work through Main(), where it gets the manager as
 * an argument, reports a status and, for some events, raises the manager's own event. The show,
 * hide and destroy methods ignore bannerNo and act on the lowest filled slot.
 */
#include "engine/core/Log.h"
#include "game/monetisation/AdmobManager.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/BannerView.h"

namespace {

AdSize SizeOf(BannerAdSizes size) {
    switch (size) {
    case BannerAdSizes::StandardBanner_320x50:
        return AdSize::Banner();
    case BannerAdSizes::LargeBanner_320x100:
        return {320, 100};
    case BannerAdSizes::IABMediumRectangle_300x250:
        return AdSize::MediumRectangle();
    case BannerAdSizes::IABBanner_468x60:
        return AdSize::IABBanner();
    case BannerAdSizes::Leaderboard_728x90:
        return AdSize::Leaderboard();
    case BannerAdSizes::SmartBanner:
        return AdSize::SmartBanner();
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it gets
    // the standard banner size.
    return AdSize::Banner();
}

bool InSlotRange(int slot) {
    return slot >= 0 && slot < AdmobManager::SLOT_COUNT;
}

} // namespace

// Callers must check bannerNo with InSlotRange first, since it is used here unchecked. slot is a
// reference, so the assignment below changes the manager's own slot, and the old view is destroyed
// before its pointer is replaced.
std::shared_ptr<BannerView> AdmobManager::MakeBanner(AdSize size, AdPosition position, bool useTestUnit) {
    std::shared_ptr<BannerView>& slot = BannerSlot(bannerNo);
    if (slot) {
        slot->Destroy();
    }
    // The test unit needs both useTestUnit and testAds; with either one false the slot's own unit
    // is used.
    const std::string unit =
        useTestUnit && testAds ? Network().Settings().Kind(AdKind::Banner).testUnit : BannerUnit(bannerNo);
    slot = std::make_shared<BannerView>(Network(), unit, size, position);
    return slot;
}

void AdmobManager::RequestBanner() {
    if (!InSlotRange(bannerNo)) {
        return;
    }
    std::shared_ptr<BannerView> banner = MakeBanner(SizeOf(bannerAdsize), bannerAdPosition, true);
    // The order matters: the assignments below replace the loaded, failed and closed handlers set
    // here with ones that also switch bannerBG, while the opened, impression, click and paid
    // handlers stay. Attaching afterwards would undo them.
    AttachBannerStatuses(*banner);
    // These run on the network's thread: they only hand the work over.
    banner->OnBannerAdLoaded = [main = Main()] {
        main([](AdmobManager& m) {
            m.Status("Banner ad loaded.");
            m.OnAdLoadedEvent.Invoke();
            SetShown(m.bannerBG, true);
        });
    };
    banner->OnBannerAdLoadFailed = [main = Main()](AdError error) {
        main([error](AdmobManager& m) {
            m.Status("Banner ad failed to load with error: " + error.message);
            m.OnAdFailedToLoadEvent.Invoke();
            SetShown(m.bannerBG, false);
            // Fail over to the next unit, round and round until one fills.
            bannerNo = (bannerNo + 1) % SLOT_COUNT;
            m.RequestBanner();
        });
    };
    banner->OnAdFullScreenContentClosed = [main = Main()] {
        main([](AdmobManager& m) {
            m.Status("Banner ad closed.");
            m.OnAdClosedEvent.Invoke();
            SetShown(m.bannerBG, false);
        });
    };
    // Loading starts last, so the handlers are in place before a result can arrive.
    banner->LoadAd(CreateAdRequest());
}

void AdmobManager::RequestBanner(engine::Vec2 custom_BannerSize, engine::Vec2 custom_BannerPos) {
    if (!InSlotRange(bannerNo)) {
        return;
    }
    std::shared_ptr<BannerView>& slot = BannerSlot(bannerNo);
    if (slot) {
        slot->Destroy();
    }
    // The casts drop fractions: a size of 320.9 by 50.5 becomes 320 by 50.
    slot = std::make_shared<BannerView>(
        Network(), BannerUnit(bannerNo),
        AdSize{static_cast<int>(custom_BannerSize.x), static_cast<int>(custom_BannerSize.y)},
        static_cast<int>(custom_BannerPos.x), static_cast<int>(custom_BannerPos.y));
    AttachBannerStatuses(*slot);
    slot->LoadAd(CreateAdRequest());
}

void AdmobManager::RequestBanner(AdSize BannerSize, AdPosition BannerPos, bool /*Hide*/) {
    if (!InSlotRange(bannerNo)) {
        return;
    }
    std::shared_ptr<BannerView> banner = MakeBanner(BannerSize, BannerPos, true);
    AttachBannerStatuses(*banner);
    banner->LoadAd(CreateAdRequest());
}

void AdmobManager::AttachBannerStatuses(BannerView& banner) {
    banner.OnBannerAdLoaded = [main = Main()] {
        main([](AdmobManager& m) {
            m.Status("Banner ad loaded.");
            m.OnAdLoadedEvent.Invoke();
        });
    };
    banner.OnBannerAdLoadFailed = [main = Main()](AdError error) {
        // The error is captured by value because the handed-over work may run after this callback
        // has returned.
        main([error](AdmobManager& m) {
            m.Status("Banner ad failed to load with error: " + error.message);
            m.OnAdFailedToLoadEvent.Invoke();
        });
    };
    banner.OnAdFullScreenContentOpened = [main = Main()] {
        main([](AdmobManager& m) {
            m.Status("Banner ad opening.");
            m.OnAdOpeningEvent.Invoke();
        });
    };
    banner.OnAdFullScreenContentClosed = [main = Main()] {
        main([](AdmobManager& m) {
            m.Status("Banner ad closed.");
            m.OnAdClosedEvent.Invoke();
        });
    };
    banner.OnAdImpressionRecorded = [main = Main()] {
        main([](AdmobManager& m) { m.Status("Banner ad recorded an impression."); });
    };
    banner.OnAdClicked = [main = Main()] {
        main([](AdmobManager& m) { m.Status("Banner ad recorded a click."); });
    };
    banner.OnAdPaid = [main = Main()](AdValue value) {
        main([value](AdmobManager& m) { m.PaidStatus("Banner ad", value, true); });
    };
}

void AdmobManager::ShowBannerAd() {
    for (int n = 0; n < SLOT_COUNT; ++n) {
        if (BannerSlot(n)) {
            BannerSlot(n)->Show();
            break;
        }
    }
    SetShown(bannerBG, false);
    DebugLine("Banner Hidden");
}

void AdmobManager::HideBannerAd() {
    SetShown(bannerBG, false);
    // Slots are searched from 0 and the search stops at the first filled one: if slots 0 and 1 are
    // both filled, only the banner in slot 0 is hidden.
    for (int n = 0; n < SLOT_COUNT; ++n) {
        if (BannerSlot(n)) {
            BannerSlot(n)->Hide();
            break;
        }
    }
    DebugLine("Banner Hidden");
}

void AdmobManager::DestroyBannerAd() {
    SetShown(bannerBG, false);
    for (int n = 0; n < SLOT_COUNT; ++n) {
        // The reference lets reset() empty the manager's own slot. Without that, the null tests in
        // the show and hide methods would still find the destroyed view.
        if (std::shared_ptr<BannerView>& slot = BannerSlot(n)) {
            slot->Destroy();
            slot.reset();
            break;
        }
    }
}
