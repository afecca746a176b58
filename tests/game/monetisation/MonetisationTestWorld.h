/*
 * Provides the fixture that tests of the ad manager build on. Make() creates the manager with
 * recognisable unit ids and hidden panels, and Start() runs the first frame and waits until the
 * simulated network's answers have been logged. Between the two calls a test can still add objects
 * or change fields. The remaining helpers read back what the manager did: panels opened,
 * full-screen ad shown, units requested and links opened.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdmobManager.h"
#include "game/monetisation/GameMonetisationTypes.h"
#include "game/ui/AdRequests.h"
#include "game/ui/GUIManage.h"
#include "services/ads/AdOverlay.h"
#include "services/push/PushMessaging.h"
#include "tests/support/AdTestWorld.h"

#include <string>
#include <vector>

// An ad manager on the simulated network, with its panels, units named after their kind and slot ("i0",
// "r1", "b2"...), and nothing started until Start().
class MonetisationTestWorld : public AdTestWorld {
public:
    MonetisationTestWorld() {
        RegisterGameMonetisationTypes();
        ResetStatics();
        Network().UseSettings(InstantSettings());
        // Links are collected in a list instead of being opened, so a test can read which address
        // was asked for.
        GetWorld().GetApplication().SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // The world goes first, so that nothing it does while closing can set the statics again after
    // they are cleared. The statics, the installed ad requests and the push messaging singleton
    // belong to the process and would otherwise leak into the next test.
    void TearDown() override {
        AdTestWorld::TearDown();
        ResetStatics();
        AdRequests::Install({});
        PushMessaging::Instance().Reset();
    }
    // Drops the instance pointer without destroying the manager, which belongs to the world.
    static void ResetStatics() {
        AdmobManager::instance = nullptr;
        AdmobManager::rewardOption.clear();
        AdmobManager::bannerNo = 0;
        AdmobManager::intersNo = 0;
        AdmobManager::rewardBasedVideoNo = 0;
        AdmobManager::rewardInterBasedVideoNo = 0;
        AdmobManager::openAdCounter = 0;
    }

    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }

    AdmobManager& Make() {
        // Shown() looks panels up below this name, so the two have to change together.
        engine::GameObject& root = CreateObject("AdManager");
        auto* m = root.AddComponent<AdmobManager>();
        m->ANDROID_BannerId0 = "b0";
        m->ANDROID_BannerId1 = "b1";
        m->ANDROID_BannerId2 = "b2";
        m->ANDROID_AppOpenId = "o";
        m->ANDROID_InterstitialId0 = "i0";
        m->ANDROID_InterstitialId1 = "i1";
        m->ANDROID_InterstitialId2 = "i2";
        m->ANDROID_RewardedIdMy0 = "r0";
        m->ANDROID_RewardedIdMy1 = "r1";
        m->ANDROID_RewardedIdMy2 = "r2";
        m->ANDROID_RewardedInterstitialId0 = "ri0";
        m->ANDROID_RewardedInterstitialId1 = "ri1";
        m->ANDROID_RewardedInterstitialId2 = "ri2";
        m->storeDetailsPage = "https://store.example/details";
        m->applicationIdentifier = "app.showroom";
        m->noAdsAvailable = &Panel(root, "NoAds");
        m->loadingAdvertPanel = &Panel(root, "LoadingAdvert");
        m->bannerBG = &Panel(root, "BannerBG");
        m->reviewPanel = &Panel(root, "Review");
        m->reviewPaneltext = &Panel(root, "ReviewText");
        // The panels are named Star1 to Star5 while their places in the list run from 0 to 4.
        for (int i = 0; i < 5; ++i) {
            m->starImage.push_back(&Panel(root, "Star" + std::to_string(i + 1)));
        }
        return *m;
    }
    // Runs the first frame and waits until every request of the start has been answered.
    void Start() {
        // Both counts are taken before the frame, so earlier traffic is left out. With 3 requests
        // before and 8 after, the wait ends at 5 new answers. The request count is read again on
        // each check, so a request made during the wait extends it.
        const size_t requests = Network().Requests().size();
        const size_t answered = Answered();
        StepFrames(1);
        EXPECT_TRUE(
            StepUntil([&] { return Answered() - answered >= Network().Requests().size() - requests; }));
    }
    engine::GameObject& Panel(engine::GameObject& root, const std::string& name) {
        engine::GameObject& p = CreateObject(name, &root);
        // Panels start hidden, so one found active was opened by the code under test.
        p.SetActive(false);
        return p;
    }
    bool Shown(const std::string& panel) {
        engine::GameObject* p = GetWorld().FindByPath("AdManager/" + panel);
        // Looks at the panel's own flag, not at whether its parents are active.
        return p && p->ActiveSelf();
    }
    // Gives null while no full-screen ad is up. The overlay comes and goes with its ad, so look it
    // up again instead of keeping the pointer.
    AdOverlay* Overlay() {
        engine::GameObject* o = GetWorld().FindByPath("AdFullScreen");
        return o ? o->GetComponent<AdOverlay>() : nullptr;
    }
    // Keeps the order of the requests, so a test can check which slot was tried first.
    std::vector<std::string> RequestedUnits(AdKind kind) {
        std::vector<std::string> units;
        for (const auto& r : Network().Requests()) {
            if (r.kind == kind) {
                units.push_back(r.unitId);
            }
        }
        return units;
    }
    // Requests whose answer the manager has logged (every answer writes a line with "load").
    size_t Answered() {
        size_t n = 0;
        for (const auto& line : log.Lines()) {
            // Matches the manager's log wording, so changing those messages makes Start() wait for
            // answers it cannot count. A line counts once even if it holds several of the phrases.
            if (line.find("ad loaded") != std::string::npos ||
                line.find("failed to load") != std::string::npos ||
                line.find("AppOpenadloaded") != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    engine::LogCapture log;
    std::vector<std::string> opened;
};
