/*
 * Runs a configurable ad network inside a stepped test world and checks what loads, full-screen
 * ads, banners and settings report. A typical test installs settings, requests an ad, steps frames
 * until a callback has raised a flag, and only then reads the outcome. Load answers and paid
 * events arrive on a thread other than the test's, so atomics carry them across. Timing follows
 * the stepped world's clock, which lets a test check the state just before and just after a
 * deadline.
 */
#include "engine/core/Log.h"
#include "services/ads/AdOverlay.h"
#include "services/ads/BannerView.h"
#include "services/ads/FullScreenAd.h"
#include "services/ads/MainThreadExecutor.h"
#include "tests/support/AdTestWorld.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {

// What one load reported, written by whichever thread the network called back on.
struct LoadResult {
    // The only atomic member, and so the gate for the others: read thread, ad and error only after
    // seeing this true.
    std::atomic<bool> done{false};
    std::thread::id thread;
    std::shared_ptr<FullScreenAd> ad;
    std::optional<AdError> error;
};

class AdNetworkTest : public AdTestWorld {
protected:
    // Returns at once, while the callback keeps a reference to out. The result must therefore stay
    // at the same address until its done flag is set.
    void Load(AdKind kind, const std::string& unit, LoadResult& out) {
        Network().LoadFullScreen(kind, unit, AdRequest{},
                                 [&out](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
                                     out.thread = std::this_thread::get_id();
                                     out.ad = std::move(ad);
                                     out.error = std::move(error);
                                     // Stored last, so a test thread that sees it true also sees
                                     // the three plain fields written above.
                                     out.done = true;
                                 });
    }
    // Turns the asynchronous load into a blocking one by stepping frames until the answer is in. A
    // load that failed comes back as null, which is why callers check the pointer before using it.
    std::shared_ptr<FullScreenAd> LoadNow(AdKind kind) {
        LoadResult r;
        Load(kind, "unit", r);
        EXPECT_TRUE(StepUntil([&] { return r.done.load(); }));
        return r.ad;
    }
    // Looked up afresh on each call, so it gives null once the ad's object has left the world.
    engine::GameObject* Overlay() { return GetWorld().FindByPath("AdFullScreen"); }
};

using engine::GameObject;

TEST_F(AdNetworkTest, ALoadAnswersOnTheNetworksThreadOnceItsLatencyHasPassedInGameRealTime) {
    AdNetworkSettings s = InstantSettings();
    // The pair is fill rate, then latency in seconds: this load is certain to fill but answers
    // only after half a second.
    s.Kind(AdKind::Interstitial).load = {1.0, 0.5};
    Network().UseSettings(s);
    LoadResult r;
    Load(AdKind::Interstitial, "unit", r);
    StepSeconds(0.3);
    Settle();
    EXPECT_FALSE(r.done) << "answered before its latency";
    ASSERT_TRUE(StepUntil([&] { return r.done.load(); }));
    // A lower bound only, since the frame that notices the answer may come later than 0.5 s.
    EXPECT_GE(GetTime().realtimeSinceStartup, 0.5);
    EXPECT_NE(r.thread, std::this_thread::get_id()) << "load results come from the network's thread";
    ASSERT_NE(r.ad, nullptr);
    EXPECT_TRUE(r.ad->CanShowAd());
}

TEST_F(AdNetworkTest, FillRateHoldsOverManySeededRequestsAndFailuresCarryAConfiguredMessage) {
    AdNetworkSettings s = InstantSettings();
    s.Kind(AdKind::Rewarded).load = {0.3, 0.0};
    s.failureMessages = {"No fill.", "Timed out."};
    Network().UseSettings(s);
    constexpr int REQUESTS = 1000;
    // Sized once and never grown: the callbacks hold references to the elements, and an atomic
    // member makes them impossible to move.
    std::vector<LoadResult> results(REQUESTS);
    for (auto& r : results) {
        Load(AdKind::Rewarded, "unit", r);
    }
    // Looks at every result instead of just the last, so nothing depends on the order in which
    // answers arrive.
    ASSERT_TRUE(StepUntil([&] {
        for (auto& r : results) {
            if (!r.done) {
                return false;
            }
        }
        return true;
    }));
    int filled = 0;
    for (auto& r : results) {
        if (r.ad) {
            ++filled;
        } else {
            // A load without an ad has to carry an error; stopping here also keeps the next check
            // from reading an empty optional.
            ASSERT_TRUE(r.error);
            EXPECT_TRUE(r.error->message == "No fill." || r.error->message == "Timed out.")
                << r.error->message;
        }
    }
    // 1000 draws at p = 0.3 have a standard deviation of about 14.5; 60 is more than four of them.
    EXPECT_NEAR(filled, 300, 60);
}

TEST_F(AdNetworkTest, TheSameSeedGivesTheSameOutcomes) {
    // Both runs install the same settings anew, so they match only if UseSettings restarts the
    // random draws from the seed. With 20 draws at one half, two unrelated runs would agree about
    // once in a million.
    auto outcomes = [this] {
        AdNetworkSettings s = InstantSettings();
        s.seed = 99;
        s.Kind(AdKind::Banner).load = {0.5, 0.0};
        s.Kind(AdKind::Interstitial).load = {0.5, 0.0};
        Network().UseSettings(s);
        std::vector<LoadResult> results(20);
        for (size_t i = 0; i < results.size(); ++i) {
            // Even requests are interstitials and odd ones banners, so the repeatability covers
            // kinds that take turns.
            Load(i % 2 ? AdKind::Banner : AdKind::Interstitial, "unit", results[i]);
        }
        EXPECT_TRUE(StepUntil([&] { return results.back().done.load(); }));
        std::vector<bool> filled;
        for (auto& r : results) {
            filled.push_back(r.ad != nullptr);
        }
        return filled;
    };
    EXPECT_EQ(outcomes(), outcomes());
}

TEST_F(AdNetworkTest, AUnitsOwnBehaviourOverridesItsKinds) {
    AdNetworkSettings s = InstantSettings();
    // An entry under the unit's name is used in place of its kind's: this one never fills. The
    // unit "other" has no entry and falls back to the interstitial settings.
    s.units["always-empty"] = {0.0, 0.0};
    Network().UseSettings(s);
    LoadResult empty;
    LoadResult full;
    Load(AdKind::Interstitial, "always-empty", empty);
    Load(AdKind::Interstitial, "other", full);
    ASSERT_TRUE(StepUntil([&] { return empty.done && full.done; }));
    EXPECT_EQ(empty.ad, nullptr);
    EXPECT_NE(full.ad, nullptr);
}

TEST_F(AdNetworkTest, OfflineEveryRequestFailsWithTheOfflineMessage) {
    Network().UseSettings(InstantSettings());
    Network().SetOnline(false);
    LoadResult r;
    Load(AdKind::Rewarded, "unit", r);
    ASSERT_TRUE(StepUntil([&] { return r.done.load(); }));
    EXPECT_EQ(r.ad, nullptr);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message, Network().Settings().offlineMessage);
}

TEST_F(AdNetworkTest, ARewardedAdReportsItsRewardAfterItsTimeThenClosesByItselfHeadless) {
    Network().UseSettings(InstantSettings());
    auto ad = LoadNow(AdKind::Rewarded);
    ASSERT_NE(ad, nullptr);
    int opened = 0;
    int closed = 0;
    std::optional<Reward> reward;
    ad->OnAdFullScreenContentOpened = [&] { ++opened; };
    ad->OnAdFullScreenContentClosed = [&] { ++closed; };
    ad->Show([&](Reward r) { reward = r; });
    // Checked before any frame is stepped, so the opened callback has to run within Show itself.
    EXPECT_EQ(opened, 1);
    ASSERT_NE(Overlay(), nullptr) << "a shown ad covers the screen";
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    StepSeconds(0.9);
    EXPECT_FALSE(reward) << "rewarded before the countdown ended";
    // Now 1.1 s in: the reward is due between 0.9 and 1.1 s, with the ad still open. The next
    // step, to 1.7 s, has to cover the closing.
    StepSeconds(0.2);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->type, Network().Settings().reward.type);
    EXPECT_EQ(closed, 0);
    StepSeconds(0.6);
    EXPECT_EQ(closed, 1);
    StepFrames(1);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdNetworkTest, SkippingARewardedAdClosesItWithoutAReward) {
    Network().UseSettings(InstantSettings());
    auto ad = LoadNow(AdKind::Rewarded);
    ASSERT_NE(ad, nullptr);
    bool rewarded = false;
    bool closed = false;
    ad->OnAdFullScreenContentClosed = [&] { closed = true; };
    ad->Show([&](Reward) { rewarded = true; });
    ASSERT_NE(Overlay(), nullptr);
    Overlay()->GetComponent<AdOverlay>()->Skip();
    // Longer than the 1.7 s in which an unskipped ad is rewarded and closed, so a reward that was
    // merely delayed would show up here.
    StepSeconds(2.0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded);
}

TEST_F(AdNetworkTest, AnInterstitialRunsWhileTheGameIsPausedAndItsPaidEventComesFromTheNetworksThread) {
    Network().UseSettings(InstantSettings());
    auto ad = LoadNow(AdKind::Interstitial);
    ASSERT_NE(ad, nullptr);
    std::atomic<bool> paid{false};
    std::atomic<int64_t> value{0};
    std::thread::id paidThread;
    bool closed = false;
    ad->OnAdPaid = [&](AdValue v) {
        paidThread = std::this_thread::get_id();
        value = v.value;
        // Set after the thread id and value, so the wait below cannot end before both are in
        // place.
        paid = true;
    };
    ad->OnAdFullScreenContentClosed = [&] { closed = true; };
    // Stops scaled game time; the ad can reach its close only by counting unscaled time.
    GetTime().timeScale = 0.0;
    ad->Show();
    ASSERT_TRUE(StepUntil([&] { return closed && paid; }, 200));
    EXPECT_EQ(value, Network().Settings().paidValue.value);
    EXPECT_NE(paidThread, std::this_thread::get_id());
}

TEST_F(AdNetworkTest, ShowingAnAdTwiceReportsAFailureToShow) {
    Network().UseSettings(InstantSettings());
    auto ad = LoadNow(AdKind::Interstitial);
    ASSERT_NE(ad, nullptr);
    std::atomic<bool> failed{false};
    ad->OnAdFullScreenContentFailed = [&](AdError) { failed = true; };
    ad->Show();
    ad->Show();
    // The refusal comes through the callback and may arrive after the second Show has returned,
    // hence the wait and the atomic flag.
    EXPECT_TRUE(StepUntil([&] { return failed.load(); }));
}

TEST_F(AdNetworkTest, ALoadedBannerIsAStripAtItsPositionAndSizeUntilDestroyed) {
    Network().UseSettings(InstantSettings());
    struct Case {
        AdSize size;
        AdPosition position;
        engine::Vec2 anchor;
    };
    // Anchors run from 0 at the left and top to 1 at the right and bottom, so Bottom is (0.5, 1)
    // and TopRight is (1, 0).
    const Case cases[] = {
        {AdSize::Banner(), AdPosition::Bottom, {0.5f, 1.0f}},
        {AdSize::Leaderboard(), AdPosition::TopRight, {1.0f, 0.0f}},
        {AdSize::MediumRectangle(), AdPosition::Center, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        auto banner = std::make_shared<BannerView>(Network(), "unit", c.size, c.position);
        std::atomic<bool> loaded{false};
        // Attached before LoadAd so that a quick answer cannot be missed.
        banner->OnBannerAdLoaded = [&] { loaded = true; };
        banner->LoadAd(AdRequest{});
        ASSERT_TRUE(StepUntil([&] { return loaded && banner->IsShowing(); }));
        GameObject* strip = GetWorld().FindByPath("AdBanner/Strip");
        ASSERT_NE(strip, nullptr);
        const auto* rect = strip->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->anchorMin, c.anchor);
        EXPECT_EQ(rect->sizeDelta,
                  engine::Vec2(c.size.width, c.size.height) * BannerView::REFERENCE_PIXELS_PER_UNIT);
        banner->Hide();
        EXPECT_FALSE(banner->IsShowing());
        banner->Destroy();
        // The strip's objects are gone only after a frame. The next case searches the same path
        // and would otherwise find this banner's strip.
        StepFrames(1);
        EXPECT_EQ(GetWorld().FindByPath("AdBanner"), nullptr);
    }
}

TEST_F(AdNetworkTest, TheNKeyTakesTheDeviceOfflineAndBackWithABadgeWhileOffline) {
    Network().UseSettings(InstantSettings());
    Network().Initialize(nullptr);
    StepFrames(1);
    GameObject* badge = GetWorld().FindByPath("AdNetworkStatus/Badge");
    ASSERT_NE(badge, nullptr);
    // The badge exists while hidden and is only switched on and off, so one pointer serves the
    // whole test.
    EXPECT_FALSE(badge->ActiveSelf());
    // Press and release each get a frame of their own, so the second call counts as a new key
    // press.
    auto press = [this] {
        In().InjectKeyDown(engine::KeyCode::N);
        StepFrames(1);
        In().InjectKeyUp(engine::KeyCode::N);
        StepFrames(1);
    };
    press();
    EXPECT_FALSE(Network().IsOnline());
    EXPECT_TRUE(badge->ActiveSelf());
    press();
    EXPECT_TRUE(Network().IsOnline());
    EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(AdNetworkTest, SettingsOutOfRangeKeepTheirDefaultsAndSayWhere) {
    engine::LogCapture log;
    // A fill rate above 1 and a negative latency are rejected one by one, while the valid
    // showSeconds beside them is kept. An empty message list also falls back to the defaults.
    const auto s = AdNetworkSettings::FromJson(
        nlohmann::json::parse(R"({"kinds": {"Rewarded": {"fillRate": 1.5, "latency": -1, "showSeconds": 3}},
                                  "failureMessages": [], "seed": "x"})"),
        "AdNetwork.json");
    const auto defaults = AdNetworkSettings::Defaults();
    EXPECT_EQ(s.Kind(AdKind::Rewarded).load.fillRate, defaults.Kind(AdKind::Rewarded).load.fillRate);
    EXPECT_EQ(s.Kind(AdKind::Rewarded).load.latency, defaults.Kind(AdKind::Rewarded).load.latency);
    EXPECT_EQ(s.Kind(AdKind::Rewarded).showSeconds, 3.0);
    EXPECT_EQ(s.failureMessages, defaults.failureMessages);
    // The complaint names the setting by its dotted path from the root of the JSON.
    EXPECT_TRUE(log.Contains("kinds.Rewarded.fillRate"));
    EXPECT_TRUE(log.Contains("failureMessages"));
}

TEST(AdNetworkAsset, TheShippedSettingsReadWithoutComplaint) {
    engine::LogCapture log;
    const auto s = AdNetworkSettings::LoadAsset();
    // The streamed message is evaluated only when the check fails, which is exactly when there is
    // a first line to read.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_FALSE(s.Kind(AdKind::Rewarded).testUnit.empty());
}

} // namespace
