/*
 * Checks the ad manager against a simulated ad network: which units it requests, which ad it
 * shows, and which panel the player gets when there is none. Where a test needs ads that fail to
 * load, it changes the network settings before it makes and starts the manager, because the start
 * already sends requests. The network's request list and the overlay then tell what was asked for
 * and what is on screen. The manager keeps its instance, slot selectors and counters in statics,
 * so tests that run several managers in turn reset them between rounds.
 */
#include "engine/data/TypeBuilder.h"
#include "services/ads/FullScreenAd.h"
#include "tests/game/monetisation/MonetisationTestWorld.h"

#include <thread>

namespace {

using engine::GameObject;

// Notes the thread that raised a designer event.
class ThreadProbe : public engine::Component {
public:
    // Has to run before an action refers to the probe, since the action names its operation by the
    // string registered here.
    static void Reflect() {
        engine::Reflection::Instance()
            .Register<ThreadProbe>("ThreadProbe")
            .Operation("Record", &ThreadProbe::Record);
    }
    void Record() { threads.push_back(std::this_thread::get_id()); }
    // Holds one entry per call, so its size also tells how often the event was raised.
    std::vector<std::thread::id> threads;
};

class AdmobManagerTest : public MonetisationTestWorld {};

TEST_F(AdmobManagerTest, TheStartRequestsEverySlotAndLeavesTheSelectorsOnTheLastOne) {
    Make();
    Start();
    EXPECT_EQ(RequestedUnits(AdKind::Interstitial), (std::vector<std::string>{"i0", "i1", "i2"}));
    EXPECT_EQ(RequestedUnits(AdKind::Rewarded), (std::vector<std::string>{"r0", "r1", "r2"}));
    EXPECT_EQ(RequestedUnits(AdKind::RewardedInterstitial), std::vector<std::string>{"ri0"});
    EXPECT_EQ(RequestedUnits(AdKind::AppOpen), std::vector<std::string>{"o"});
    EXPECT_TRUE(RequestedUnits(AdKind::Banner).empty()) << "loadBannerInStart is off";
    // Requesting the slots in order moves the static selector along, and it stays on the last one,
    // 2. When no ad is ready, the next request goes to the slot it points at.
    EXPECT_EQ(AdmobManager::intersNo, 2);
    EXPECT_EQ(AdmobManager::rewardBasedVideoNo, 2);
    EXPECT_EQ(GetWorld().GetApplication().SleepTimeout(), engine::Application::SLEEP_NEVER);
}

TEST_F(AdmobManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesASceneClear) {
    AdmobManager& first = Make();
    StepFrames(1);
    GameObject& other = CreateObject("Other");
    other.AddComponent<AdmobManager>();
    // The step lets the second manager notice the first and lets its object disappear before the
    // lookup.
    StepFrames(1);
    EXPECT_EQ(AdmobManager::instance, &first);
    EXPECT_EQ(GetWorld().FindByPath("Other"), nullptr);
    GetWorld().ClearScene();
    EXPECT_EQ(AdmobManager::instance, &first);
}

TEST_F(AdmobManagerTest, AnInterstitialComesFromTheFirstReadySlotAndThatSlotLoadsAgain) {
    AdNetworkSettings s = InstantSettings();
    // Only this unit is kept from loading, as the null check below confirms, so the search for a
    // ready ad has to pass slot 0 and stop at slot 1.
    s.units["i0"] = {0.0, 0.0};
    Network().UseSettings(s);
    AdmobManager& m = Make();
    Start();
    ASSERT_EQ(m.interstitial0, nullptr);
    ASSERT_NE(m.interstitial1, nullptr);
    ASSERT_NE(m.interstitial2, nullptr);
    // Holding the ad keeps it alive when the manager replaces it. It can then still be asked
    // whether it was used, and the newly loaded ad can be told from it by its pointer.
    const std::shared_ptr<FullScreenAd> shown = m.interstitial1;
    // Scaled time stands still from here on, so the delay before the ad has to run on unscaled
    // time or the overlay would never appear.
    GetTime().timeScale = 0.0; // the interstitial after a pause
    m.ShowInterstitial();
    EXPECT_TRUE(Shown("LoadingAdvert"));
    StepSeconds(1.9);
    EXPECT_EQ(Overlay(), nullptr) << "the loading panel leads for 2 s";
    StepSeconds(0.2);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(shown->CanShowAd());
    StepSeconds(1.0);
    EXPECT_FALSE(Shown("LoadingAdvert"));
    StepSeconds(2.0);
    // The selector has moved from 2 back to the slot that was shown, so the new request goes to
    // "i1" and leaves the unused ad in slot 2 alone.
    EXPECT_EQ(AdmobManager::intersNo, 1);
    EXPECT_EQ(RequestedUnits(AdKind::Interstitial), (std::vector<std::string>{"i0", "i1", "i2", "i1"}));
    ASSERT_TRUE(StepUntil([&] { return m.interstitial1 && m.interstitial1 != shown; }));
}

TEST_F(AdmobManagerTest, WithNoInterstitialReadyTheCurrentSlotIsRequestedAndNothingShows) {
    AdNetworkSettings s = InstantSettings();
    // Set for the kind and not for one unit, so none of the three slots has an ad.
    s.Kind(AdKind::Interstitial).load = {0.0, 0.0};
    Network().UseSettings(s);
    AdmobManager& m = Make();
    Start();
    m.ShowInterstitial();
    // Longer than the 2 s for which the loading panel leads, so an ad that was merely delayed
    // would be on screen by now.
    StepSeconds(2.5);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(Shown("LoadingAdvert"));
    EXPECT_EQ(RequestedUnits(AdKind::Interstitial).back(), "i2");
}

TEST_F(AdmobManagerTest, ABannerThatNeverLoadsCyclesThroughTheThreeUnits) {
    AdNetworkSettings s = InstantSettings();
    s.Kind(AdKind::Banner).load = {0.0, 0.0};
    Network().UseSettings(s);
    AdmobManager& m = Make();
    Start();
    m.RequestBanner();
    // Seven requests cover two full rounds and the start of a third, which shows the wrap from
    // "b2" to "b0" twice. A step may send more than one, so only the first seven are compared.
    ASSERT_TRUE(StepUntil([&] { return RequestedUnits(AdKind::Banner).size() >= 7; }));
    const std::vector<std::string> units = RequestedUnits(AdKind::Banner);
    const std::vector<std::string> expected{"b0", "b1", "b2", "b0", "b1", "b2", "b0"};
    EXPECT_EQ(std::vector<std::string>(units.begin(), units.begin() + 7), expected);
    EXPECT_FALSE(Shown("BannerBG"));
}

TEST_F(AdmobManagerTest, ALoadedBannerShowsItsBackdropAndRaisesTheLoadedEventOnTheMainThread) {
    ThreadProbe::Reflect();
    AdmobManager& m = Make();
    GameObject& probeObject = CreateObject("Probe");
    auto* probe = probeObject.AddComponent<ThreadProbe>();
    // The event finds its target by name, so "Probe" must match the object created above and
    // "Record" the registered operation.
    m.OnAdLoadedEvent = engine::ActionList({engine::Action{"Probe", "Record", {}, {}}});
    Start();
    m.RequestBanner();
    ASSERT_TRUE(StepUntil([&] { return Shown("BannerBG"); }));
    ASSERT_EQ(probe->threads.size(), 1u);
    // The test itself steps the frames, so its own thread is the main thread of this world.
    EXPECT_EQ(probe->threads[0], std::this_thread::get_id())
        << "a network result reached the game off the main thread";
}

TEST_F(AdmobManagerTest, TheAppOpenAdShowsOnlyAtTheFirstMenuStartOfTheProcess) {
    AdmobManager& m = Make();
    Start();
    ASSERT_TRUE(m.IsAppOpenAdAvailable());
    for (int visit = 0; visit < 3; ++visit) {
        AdRequests::ShowBannerAndAppOpen();
        if (visit == 0) {
            ASSERT_NE(Overlay(), nullptr);
            // The ad has to be closed, or the next visit would find this overlay and take it for a
            // second ad.
            Overlay()->Close();
        } else {
            EXPECT_EQ(Overlay(), nullptr) << "visit " << visit;
        }
        StepFrames(2);
    }
    EXPECT_EQ(AdmobManager::openAdCounter, 1);
    // Three visits lead to one banner request, so a later visit does not ask for the banner again.
    EXPECT_EQ(RequestedUnits(AdKind::Banner).size(), 1u);
}

TEST_F(AdmobManagerTest, AnAppOpenAdLoadedFourHoursAgoIsNotShown) {
    struct Case {
        int64_t secondsAfterLoad;
        bool available;
    };
    for (const Case& c :
         {Case{0, true}, Case{4 * 3600 - 1, true}, Case{4 * 3600, false}, Case{9 * 3600, false}}) {
        // Clears the count of app open ads shown. Without this the rule of one ad per process
        // would refuse the later rounds, and the age of the ad would not be tested at all.
        ResetStatics();
        // The clock goes back before the ad loads, so its age is exactly secondsAfterLoad. At
        // 14399 s it may still be shown, at 14400 s no longer.
        GetWorld().GetClock().Set(START_CLOCK);
        AdmobManager& m = Make();
        Start();
        GetWorld().GetClock().Set(START_CLOCK.AddSeconds(c.secondsAfterLoad));
        EXPECT_EQ(m.IsAppOpenAdAvailable(), c.available) << c.secondsAfterLoad;
        m.BannerRequest_AppOpenShow();
        EXPECT_EQ(Overlay() != nullptr, c.available) << c.secondsAfterLoad;
        if (Overlay()) {
            Overlay()->Close();
        }
        GetWorld().Destroy(m.GetGameObject());
        // The old manager has to be gone before the next round makes one, because a second manager
        // destroys itself.
        StepFrames(2);
    }
}

TEST_F(AdmobManagerTest, EveryRequestAsksForNonPersonalisedAdsUnlessConsentWasGiven) {
    struct Case {
        // An empty value means that the key is absent, which has to be told apart from a stored 0.
        std::optional<int> stored;
        bool npa;
    };
    // Only a stored 0 counts as consent; an absent key is treated like a stored 1.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}}) {
        ResetStatics();
        Store().DeleteKey("npa");
        if (c.stored) {
            Store().SetInt("npa", *c.stored);
        }
        // The network keeps its list across the rounds, so the checks begin where this round's
        // requests begin.
        const size_t before = Network().Requests().size();
        AdmobManager& m = Make();
        m.loadBannerInStart = true;
        Start();
        m.ShowRewardBasedVideo();
        const auto& requests = Network().Requests();
        // The start sends three interstitial, three rewarded, one rewarded interstitial and one
        // app open request. Asking for more than these eight makes sure that the banner is covered
        // as well.
        ASSERT_GT(requests.size(), before + 8);
        for (size_t i = before; i < requests.size(); ++i) {
            const AdRequest& r = requests[i].request;
            EXPECT_EQ(r.keywords, std::vector<std::string>{m.requestKeyword});
            // The count is tested first because at() throws when the key is missing.
            EXPECT_EQ(r.extras.count("npa") == 1 && r.extras.at("npa") == "1", c.npa)
                << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", "
                << requests[i].unitId;
        }
        if (Overlay()) {
            Overlay()->Skip();
        }
        GetWorld().Destroy(m.GetGameObject());
        StepFrames(2);
    }
}

TEST_F(AdmobManagerTest, OfflineARewardedAdOnlyShowsTheNoAdPanel) {
    AdmobManager& m = Make();
    Start();
    // Counted while still online, after the start has sent its requests, so an equal number later
    // means that nothing was asked for offline.
    const size_t requests = Network().Requests().size();
    Network().SetOnline(false);
    AdRequests::ShowRewarded("Coins");
    EXPECT_TRUE(Shown("NoAds"));
    EXPECT_EQ(Overlay(), nullptr);
    // Offline the option is kept, unlike the case where the network is reachable but has no
    // rewarded ad ready, which empties it.
    EXPECT_EQ(AdmobManager::rewardOption, "Coins");
    EXPECT_EQ(Network().Requests().size(), requests);
    m.AdNotAvailableCrossBtnFunc();
    EXPECT_FALSE(Shown("NoAds"));
}

TEST_F(AdmobManagerTest, WithNoRewardedAdReadyBothKindsAreRequestedAndTheOptionIsDropped) {
    AdNetworkSettings s = InstantSettings();
    s.Kind(AdKind::Rewarded).load = {0.0, 0.0};
    s.Kind(AdKind::RewardedInterstitial).load = {0.0, 0.0};
    Network().UseSettings(s);
    AdmobManager& m = Make();
    Start();
    ASSERT_FALSE(m.AnyRewardedReady());
    // The answer is an optional, so it is compared with an explicit false: an empty optional would
    // fail here and not pass as "none ready".
    EXPECT_EQ(AdRequests::AnyRewardedReady(), std::optional<bool>(false));
    AdRequests::ShowRewarded("Loan");
    EXPECT_TRUE(Shown("NoAds"));
    EXPECT_TRUE(AdmobManager::rewardOption.empty());
    EXPECT_EQ(RequestedUnits(AdKind::Rewarded).back(), "r2");
    // The start asked for this unit once, and the failed attempt to show an ad adds the second
    // request.
    EXPECT_EQ(RequestedUnits(AdKind::RewardedInterstitial).size(), 2u);
}

TEST_F(AdmobManagerTest, ARewardedInterstitialStandsInWhenNoRewardedAdIsReady) {
    AdNetworkSettings s = InstantSettings();
    s.Kind(AdKind::Rewarded).load = {0.0, 0.0};
    Network().UseSettings(s);
    AdmobManager& m = Make();
    Start();
    ASSERT_TRUE(m.AnyRewardedReady());
    // Keeps hold of the ad that was ready, so that the last check can tell that this very ad was
    // used up. The overlay is expected without a step, since no loading panel leads here.
    const auto ad = m.rewardedInterstitialAd0;
    AdRequests::ShowRewarded("Coins");
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(AdmobManagerTest, TheReviewPanelOpensOnEverySecondAskUntilAGoodRatingIsStored) {
    AdmobManager& m = Make();
    Start();
    std::vector<bool> shown;
    for (int ask = 0; ask < 4; ++ask) {
        // Hides the panel before each ask, so that the recorded value belongs to this ask and not
        // to an earlier one.
        m.reviewPanel->SetActive(false);
        m.ShowTheReview();
        shown.push_back(Shown("Review"));
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
    // A rating of three lights the stars up to the third and closes the panel after about a
    // second, without opening the store page.
    m.Stars(3);
    EXPECT_TRUE(Shown("ReviewText"));
    EXPECT_TRUE(Shown("Star3"));
    EXPECT_FALSE(Shown("Star4"));
    StepSeconds(1.1);
    EXPECT_FALSE(Shown("Review"));
    EXPECT_TRUE(opened.empty());
    m.reviewPanel->SetActive(true);
    m.Stars(5);
    EXPECT_EQ(Store().GetInt("ReviewStars"), 5);
    StepSeconds(1.1);
    EXPECT_FALSE(Shown("Review"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/details?id=app.showroom"});
    // Four asks cover the rhythm of every second one twice, so the panel staying away is due to
    // the stored rating and not to the turn.
    for (int ask = 0; ask < 4; ++ask) {
        m.ShowTheReview();
        EXPECT_FALSE(Shown("Review"));
    }
}

TEST_F(AdmobManagerTest, OfflineTheReviewPanelIsHidden) {
    AdmobManager& m = Make();
    Start();
    Network().SetOnline(false);
    m.reviewPanel->SetActive(true);
    m.ShowTheReview();
    // The panel opens on every second ask, so two asks make sure that one of them would have
    // opened it online.
    m.ShowTheReview();
    EXPECT_FALSE(Shown("Review"));
}

TEST_F(AdmobManagerTest, TheWatchAdPanelPromisesCoinsAndItsButtonAsksForTheCoinsReward) {
    AdmobManager& m = Make();
    GameObject& text = CreateObject("PanelText", &m.GetGameObject());
    m.watchAdPanelText = text.AddComponent<engine::Text>();
    m.watchAdPanel = &Panel(m.GetGameObject(), "WatchAd");
    Start();
    // The argument is a key and not the sentence itself; the panel turns it into the text with the
    // amount.
    m.WatchAdPanelFunc("EarnCoinsText");
    EXPECT_TRUE(Shown("WatchAd"));
    EXPECT_EQ(m.watchAdPanelText->text, "Watch ad to earn 500 coins");
    m.WatchAd();
    EXPECT_EQ(AdmobManager::rewardOption, "Coins");
    EXPECT_NE(Overlay(), nullptr);
}

TEST_F(AdmobManagerTest, MoreGamesOpensThePublishersPageOrTheLink) {
    AdmobManager& m = Make();
    m.norvelPage = "https://store.example/dev?id=norvel";
    m.quillonPage = "https://store.example/dev?id=quillon";
    m.MoreGamesLink = "https://games.example";
    m.MoreGames();
    // The flags are switched on one after the other and not cleared. With neither set the link
    // opens, with one set its page opens, and in the last call both are set and the flag added
    // last decides.
    m.isQuillon = true;
    m.MoreGames();
    m.isNorvel = true;
    m.MoreGames();
    EXPECT_EQ(opened, (std::vector<std::string>{m.MoreGamesLink, m.quillonPage, m.norvelPage}));
}

} // namespace
