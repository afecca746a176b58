/*
 * Keeps one ad manager alive across scenes, starts the ad network and push messaging, and turns
 * earned rewards into calls on the interface that gives them. The hooks it installs in AdRequests
 * lead the interfaces' wishes here; a rewarded request leaves its identifier in the static
 * rewardOption, which AllRewardsOnWatchingRewardedAds() later takes and has GrantOf() bind to a
 * live interface. A reward whose interface is away can wait in leftOverReward_, which OnFrame()
 * tries again. Work from the network's thread passes through a poster and a Ref, so the component
 * is touched on the main thread and only while it exists.
 */
#include "game/monetisation/AdmobManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/RewardSystem.h"
#include "game/frontend/SpinWheel.h"
#include "game/ui/AdRequests.h"
#include "game/ui/GUIManage.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/BannerView.h"
#include "services/ads/FullScreenAd.h"
#include "services/push/PushMessaging.h"

#include <algorithm>
#include <cctype>

namespace {

// A key that WatchAdPanelFunc() compares its argument with, not a text for the player;
// WATCH_FOR_COINS is what the panel then shows.
constexpr const char* EARN_COINS_TEXT = "EarnCoinsText";
constexpr const char* WATCH_FOR_COINS = "Watch ad to earn 500 coins";

// An empty string counts as blank, since all_of is true for an empty range. The parameter is
// unsigned char because isspace is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

void AdmobManager::Reflect() {
    auto& r = engine::Reflection::Instance();
    r.Enum<BannerAdSizes>("BannerAdSizes",
                          {{BannerAdSizes::StandardBanner_320x50, "StandardBanner_320x50"},
                           {BannerAdSizes::LargeBanner_320x100, "LargeBanner_320x100"},
                           {BannerAdSizes::IABMediumRectangle_300x250, "IABMediumRectangle_300x250"},
                           {BannerAdSizes::IABBanner_468x60, "IABBanner_468x60"},
                           {BannerAdSizes::Leaderboard_728x90, "Leaderboard_728x90"},
                           {BannerAdSizes::SmartBanner, "SmartBanner"}});
    r.Enum<AdPosition>("AdPosition", {{AdPosition::Top, "Top"},
                                      {AdPosition::Bottom, "Bottom"},
                                      {AdPosition::TopLeft, "TopLeft"},
                                      {AdPosition::TopRight, "TopRight"},
                                      {AdPosition::BottomLeft, "BottomLeft"},
                                      {AdPosition::BottomRight, "BottomRight"},
                                      {AdPosition::Center, "Center"}});
    // The strings are the names by which data reaches the members, so renaming one breaks the data
    // that uses it. RequestBanner is overloaded and needs a cast to pick one: the version without
    // parameters keeps its name, the one taking two vectors is registered as RequestCustomBanner.
    r.Register<AdmobManager>("AdmobManager")
        .Field("ANDROID_BannerId0", &AdmobManager::ANDROID_BannerId0)
        .Field("ANDROID_BannerId1", &AdmobManager::ANDROID_BannerId1)
        .Field("ANDROID_BannerId2", &AdmobManager::ANDROID_BannerId2)
        .Field("ANDROID_AppOpenId", &AdmobManager::ANDROID_AppOpenId)
        .Field("ANDROID_InterstitialId0", &AdmobManager::ANDROID_InterstitialId0)
        .Field("ANDROID_InterstitialId1", &AdmobManager::ANDROID_InterstitialId1)
        .Field("ANDROID_InterstitialId2", &AdmobManager::ANDROID_InterstitialId2)
        .Field("ANDROID_RewardedIdMy0", &AdmobManager::ANDROID_RewardedIdMy0)
        .Field("ANDROID_RewardedIdMy1", &AdmobManager::ANDROID_RewardedIdMy1)
        .Field("ANDROID_RewardedIdMy2", &AdmobManager::ANDROID_RewardedIdMy2)
        .Field("ANDROID_RewardedInterstitialId0", &AdmobManager::ANDROID_RewardedInterstitialId0)
        .Field("ANDROID_RewardedInterstitialId1", &AdmobManager::ANDROID_RewardedInterstitialId1)
        .Field("ANDROID_RewardedInterstitialId2", &AdmobManager::ANDROID_RewardedInterstitialId2)
        .Field("ANDROID_AppId", &AdmobManager::ANDROID_AppId)
        .Field("bannerAdsize", &AdmobManager::bannerAdsize)
        .Field("bannerAdPosition", &AdmobManager::bannerAdPosition)
        .Field("loadBannerInStart", &AdmobManager::loadBannerInStart)
        .Field("testAds", &AdmobManager::testAds)
        .Field("noAdsAvailable", &AdmobManager::noAdsAvailable)
        .Field("congratesPanel", &AdmobManager::congratesPanel)
        .Field("loadingAdvertPanel", &AdmobManager::loadingAdvertPanel)
        .Field("bannerBG", &AdmobManager::bannerBG)
        .Field("isNorvel", &AdmobManager::isNorvel)
        .Field("isQuillon", &AdmobManager::isQuillon)
        .Field("MoreGamesLink", &AdmobManager::MoreGamesLink)
        .Field("statusText", &AdmobManager::statusText)
        .Field("OnAdLoadedEvent", &AdmobManager::OnAdLoadedEvent)
        .Field("OnAdFailedToLoadEvent", &AdmobManager::OnAdFailedToLoadEvent)
        .Field("OnAdOpeningEvent", &AdmobManager::OnAdOpeningEvent)
        .Field("OnAdFailedToShowEvent", &AdmobManager::OnAdFailedToShowEvent)
        .Field("OnUserEarnedRewardEvent", &AdmobManager::OnUserEarnedRewardEvent)
        .Field("OnAdClosedEvent", &AdmobManager::OnAdClosedEvent)
        .Field("watchAdPanel", &AdmobManager::watchAdPanel)
        .Field("watchAdPanelText", &AdmobManager::watchAdPanelText)
        .Field("reviewPanel", &AdmobManager::reviewPanel)
        .Field("reviewPaneltext", &AdmobManager::reviewPaneltext)
        .Field("starImage", &AdmobManager::starImage)
        .Field("requestKeyword", &AdmobManager::requestKeyword)
        .Field("norvelPage", &AdmobManager::norvelPage)
        .Field("quillonPage", &AdmobManager::quillonPage)
        .Field("storeDetailsPage", &AdmobManager::storeDetailsPage)
        .Field("applicationIdentifier", &AdmobManager::applicationIdentifier)
        .Field("NpaValue", &AdmobManager::NpaValue, engine::FIELD_RUNTIME)
        .Field("adUnitId", &AdmobManager::adUnitId, engine::FIELD_RUNTIME)
        .Field("reviewCounter", &AdmobManager::reviewCounter, engine::FIELD_RUNTIME)
        .Field("startcOUNT", &AdmobManager::startcOUNT, engine::FIELD_RUNTIME)
        .Operation("ShowInterstitial", &AdmobManager::ShowInterstitial)
        .Operation("ShowRewardBasedVideo", &AdmobManager::ShowRewardBasedVideo)
        .Operation("BannerRequest_AppOpenShow", &AdmobManager::BannerRequest_AppOpenShow)
        .Operation("DestroyBannerAd", &AdmobManager::DestroyBannerAd)
        .Operation("ShowBannerAd", &AdmobManager::ShowBannerAd)
        .Operation("HideBannerAd", &AdmobManager::HideBannerAd)
        .Operation("RequestBanner", static_cast<void (AdmobManager::*)()>(&AdmobManager::RequestBanner))
        .Operation("RequestCustomBanner", static_cast<void (AdmobManager::*)(engine::Vec2, engine::Vec2)>(
                                              &AdmobManager::RequestBanner))
        .Operation("WatchAdPanelFunc", &AdmobManager::WatchAdPanelFunc)
        .Operation("WatchAd", &AdmobManager::WatchAd)
        .Operation("CongratesPanelCrossBtnFunc", &AdmobManager::CongratesPanelCrossBtnFunc)
        .Operation("AdNotAvailableCrossBtnFunc", &AdmobManager::AdNotAvailableCrossBtnFunc)
        .Operation("MoreGames", &AdmobManager::MoreGames)
        .Operation("RateUs", &AdmobManager::RateUs)
        .Operation("OneParamAnalyticsFunc", &AdmobManager::OneParamAnalyticsFunc)
        .Operation("TwoParamAnalyticsFunc", &AdmobManager::TwoParamAnalyticsFunc)
        .Operation("ThreeParamAnalyticsFunc", &AdmobManager::ThreeParamAnalyticsFunc)
        .Operation("ShowTheReview", &AdmobManager::ShowTheReview)
        .Operation("Stars", &AdmobManager::Stars);
}

// The first manager to be created wins. A later one, such as the copy in a start scene loaded
// again, destroys its own object and returns before it can replace the instance or the hooks.
void AdmobManager::OnCreate() {
    if (instance && instance != this) {
        GetWorld().Destroy(GetGameObject());
        return;
    }
    instance = this;
    // Only a root object is kept alive here; under a parent the manager still becomes the instance
    // and installs its hooks, but it goes when its scene does.
    if (!GetTransform().Parent()) {
        GetWorld().KeepAlive(GetGameObject());
    } else {
        engine::Log().warn("{}: the ad manager must be a root object to survive scene loads",
                           GetGameObject().Path());
    }
    Install();
}

void AdmobManager::OnFirstFrame() {
    // A duplicate turned away in OnCreate() must not start the network or request ads a second
    // time, should its first frame still come.
    if (instance != this) {
        return;
    }
    GetWorld().GetApplication().SetSleepTimeout(engine::Application::SLEEP_NEVER);
    engine::PreferenceStore& prefs = GetWorld().System<engine::Preferences>().Store();
    // Read before the requests below, because CreateAdRequest() looks at it. Without a stored
    // choice the value is 1, which adds the npa extra to the request.
    NpaValue = prefs.GetInt("npa", 1);
    // A reward left from an earlier run; OnFrame() grants it once its interface is there. An empty
    // string means that nothing waits.
    leftOverReward_ = prefs.GetString(PENDING_REWARD_KEY);
    AdNetwork& network = Network();
    network.Initialize([] {});
    engine::Ref<AdmobManager> self = this;
    // The poster is fetched now, on the main thread, and captured by value, so the listener
    // doesn't have to reach through the component when the network's thread calls it.
    network.AddAppStateListener([self, poster = network.Executor().GetPoster()](AppState state) {
        // Raised on the network's thread: only the log line is written there.
        engine::Log().info("App State is {}", AppStateName(state));
        // The Ref is resolved inside the posted action, that is on the main thread and at the
        // moment of use; if the manager has gone by then, the change of state is dropped.
        poster([self, state] {
            if (AdmobManager* manager = self.Get()) {
                manager->OnAppStateChanged(state);
            }
        });
    });
    // The request has no slot parameter: the static intersNo is set before each call, giving 0, 1
    // and 2 in turn. The false asks for loading without showing at once.
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        intersNo = slot;
        RequestInterstitial(false);
    }
    RequestAndLoadAppOpenAd();
    if (loadBannerInStart) {
        RequestBanner();
    }
    // The same hand-over for rewarded ads, through rewardBasedVideoNo, so the counter must be set
    // before the call and not after it.
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        rewardBasedVideoNo = slot;
        RequestRewardedVideo();
    }
    RequestRewardedInterstitialVideo();
    StartPushMessaging();
}

// Polls for the interface of a waiting reward. With nothing waiting, which is the usual case, the
// frame costs one test for an empty string.
void AdmobManager::OnFrame() {
    if (leftOverReward_.empty()) {
        return;
    }
    // An identifier that has no grant would be tried again each frame and in each later run, so it
    // is removed from memory and from the store.
    if (!IsKnownReward(leftOverReward_)) {
        leftOverReward_.clear();
        GetWorld().System<engine::Preferences>().Store().DeleteKey(PENDING_REWARD_KEY);
        return;
    }
    // GrantOf() gives an empty function while the interface is missing; the reward then stays
    // where it is and the next frame asks again.
    if (std::function<void()> grant = GrantOf(leftOverReward_)) {
        engine::Log().info("granting the reward {} earned before it could be given", leftOverReward_);
        // The grant has captured its interface and not this string, so the string can be cleared
        // first. The log line above still needs it and has to come before.
        leftOverReward_.clear();
        GrantAndForget(grant);
    }
}

// The grant and forgetting the stored reward are one transaction of the store, so a kill between them can
// neither grant the reward twice nor lose it.
void AdmobManager::GrantAndForget(const std::function<void()>& grant) {
    engine::PreferenceStore& prefs = GetWorld().System<engine::Preferences>().Store();
    prefs.BeginBatch();
    grant();
    prefs.DeleteKey(PENDING_REWARD_KEY);
    prefs.CommitBatch();
}

void AdmobManager::OnDestroyed() {
    // The destruction of a duplicate also ends up here and must leave the real manager's instance
    // and hooks in place.
    if (instance == this) {
        instance = nullptr;
        // Empty hooks take the place of those that refer to this object.
        AdRequests::Install({});
    }
}

// Fills the hooks by position, so their order must match the members of the AdRequests type:
// interstitial, rewarded ad, whether a rewarded ad is ready, banner with app-open ad, analytics.
// Each one holds a Ref rather than a bare pointer and tests it, so a call that comes after the
// manager has gone does nothing, or answers false.
void AdmobManager::Install() {
    engine::Ref<AdmobManager> self = this;
    AdRequests::Install({
        [self] {
            if (self) {
                self->ShowInterstitial();
            }
        },
        [self](const std::string& option) {
            if (self) {
                // Set before the ad is shown, because the reward dispatch reads this static to
                // learn what the player has earned. The next request overwrites it.
                rewardOption = option;
                self->ShowRewardBasedVideo();
            }
        },
        [self] { return self && self->AnyRewardedReady(); },
        [self] {
            if (self) {
                self->BannerRequest_AppOpenShow();
            }
        },
        [self](const std::string& eventName, const AdAnalyticsParams& params) {
            if (!self) {
                return;
            }
            // Stands in an empty pair for a parameter that was not given, so the calls below can
            // index without checking the size themselves.
            auto at = [&params](size_t i) {
                return i < params.size() ? params[i] : std::pair<std::string, std::string>{};
            };
            // An event without parameters also takes this branch, with an empty name and value.
            // With two the second branch runs; with three or more the last one passes on the first
            // three.
            if (params.size() <= 1) {
                self->OneParamAnalyticsFunc(eventName, at(0).first, at(0).second);
            } else if (params.size() == 2) {
                self->TwoParamAnalyticsFunc(eventName, at(0).first, at(0).second, at(1).first, at(1).second);
            } else {
                self->ThreeParamAnalyticsFunc(eventName, at(0).first, at(0).second, at(1).first, at(1).second,
                                              at(2).first, at(2).second);
            }
        },
    });
}

AdNetwork& AdmobManager::Network() const {
    return GetWorld().System<AdNetwork>();
}

AdRequest AdmobManager::CreateAdRequest() const {
    AdRequest request;
    request.AddKeyword(requestKeyword);
    // The extra is sent only for the value 1; any other stored value leaves it out of the request
    // altogether.
    if (NpaValue == 1) {
        request.AddExtra("npa", "1");
    }
    return request;
}

// The world is asked for the network here, when the function is made, and not when it is called.
// What it returns owns a Ref and a poster of its own, so a callback can carry it to another
// thread. Make it on the main thread and pass it along, rather than calling Main() or OnMain()
// from the network's thread.
AdmobManager::MainPost AdmobManager::Main() {
    return [self = engine::Ref<AdmobManager>(this),
            poster = Network().Executor().GetPoster()](std::function<void(AdmobManager&)> action) {
        // The posted action holds its own copy of the Ref and takes over the action given, since
        // the outer function may be gone when the executor runs it. A manager destroyed in the
        // meantime means that the action is dropped.
        poster([self, action = std::move(action)] {
            if (AdmobManager* manager = self.Get()) {
                action(*manager);
            }
        });
    };
}

void AdmobManager::Status(const std::string& text) {
    engine::Log().info("{}", text);
    // The log line is written at once on the calling thread, but the label changes only when the
    // posted action runs. The text is captured by value because the caller's string may be gone by
    // then.
    OnMain([text](AdmobManager& manager) {
        if (engine::Text* label = manager.statusText.Get()) {
            label->text = text;
        }
    });
}

void AdmobManager::DebugLine(const std::string& text) {
    engine::Log().info("{}", text);
}

void AdmobManager::PaidStatus(const std::string& prefix, const AdValue& value, bool asStatus) {
    const std::string text = prefix + " received a paid event. (currency: " + value.currencyCode +
                             ", value: " + std::to_string(value.value);
    asStatus ? Status(text) : DebugLine(text);
}

// An unset or destroyed object is passed over, so a scene may leave out any of these panels.
void AdmobManager::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

// Opens the panel whatever the argument is. Only the coins key changes the label; with another
// text the label keeps what it said before.
void AdmobManager::WatchAdPanelFunc(const std::string& textContenet) {
    if (textContenet == EARN_COINS_TEXT) {
        if (engine::Text* label = watchAdPanelText.Get()) {
            label->text = WATCH_FOR_COINS;
        }
    }
    SetShown(watchAdPanel, true);
}

// Takes the same route as a rewarded request through the hooks: "Coins" is the identifier that
// GrantOf() binds to the main menu's RewardCoins().
void AdmobManager::WatchAd() {
    rewardOption = "Coins";
    ShowRewardBasedVideo();
}

void AdmobManager::CongratesPanelCrossBtnFunc() {
    SetShown(congratesPanel, false);
}

void AdmobManager::AdNotAvailableCrossBtnFunc() {
    SetShown(noAdsAvailable, false);
}

void AdmobManager::MoreGames() {
    // The first flag wins if both are set, and MoreGamesLink serves when neither is.
    GetWorld().GetApplication().OpenURL(isNorvel ? norvelPage : isQuillon ? quillonPage : MoreGamesLink);
}

void AdmobManager::RateUs() {
    GetWorld().GetApplication().OpenURL(storeDetailsPage + "?id=" + applicationIdentifier);
}

// Pays out the reward named in rewardOption. There are four outcomes: nothing asked for, an
// identifier without a grant, an interface that is away, and a grant carried out at once together
// with the removal of the stored key.
void AdmobManager::AllRewardsOnWatchingRewardedAds() {
    if (IsBlank(rewardOption)) {
        return;
    }
    // Taking the identifier out and emptying the static in one step means one request pays once: a
    // second call finds it blank and returns above.
    const std::string option = std::exchange(rewardOption, std::string());
    engine::PreferenceStore& prefs = GetWorld().System<engine::Preferences>().Store();
    // This test has to come before GrantOf(), which treats an identifier it doesn't recognise as
    // one of the wheel's.
    if (!IsKnownReward(option)) {
        engine::Log().warn("rewarded ad: no grant for the reward '{}'", option);
        prefs.DeleteKey(PENDING_REWARD_KEY);
        return;
    }
    std::function<void()> grant = GrantOf(option);
    if (!grant) {
        if (KeptAcrossRuns(option)) {
            // Kept, stored and in memory, until the interface that grants it is back.
            engine::Log().info("rewarded ad: {} waits for its interface to come back", option);
            // From here on OnFrame() looks for the interface each frame and makes the grant when
            // it appears.
            leftOverReward_ = option;
        } else {
            engine::Log().warn("rewarded ad: {} came after its interface closed", option);
        }
        return;
    }
    GrantAndForget(grant);
}

bool AdmobManager::KeptAcrossRuns(const std::string& option) {
    return option == "Loan" || option == "Coins" || option == "DoubleCoinsReward";
}

// The list must stay in step with GrantOf(). An identifier added there but not here is refused
// before its grant is looked up; one added only here falls through to the wheel and would pay the
// wheel's coins.
bool AdmobManager::IsKnownReward(const std::string& option) {
    return option == "SleepSkip" || option == "Loan" || option == "Coins" || option == "UnlockLevel" ||
           option == RewardSystem::REWARD_DOUBLE_COINS || option == SpinWheel::REWARD_FREE_SPIN ||
           option == SpinWheel::REWARD_DOUBLE_COINS;
}

// Picks the interface by identifier, looks it up now and returns a function bound to it, or an
// empty one if it isn't there. Nothing is granted until that function is called. It holds a bare
// pointer, so it must be called straight away and not stored; both callers run it within the same
// call.
std::function<void()> AdmobManager::GrantOf(const std::string& option) const {
    if (option == "SleepSkip" || option == "Loan") {
        GUIManage* ui = GUIManage::Instance;
        if (!ui) {
            return {};
        }
        // The two lambdas have different types, so one is wrapped in std::function to give the
        // conditional a common type to convert to. The same holds for the other conditionals
        // below.
        return option == "Loan" ? std::function<void()>([ui] { ui->GiveLoan(); }) : [ui] { ui->SkipSleep(); };
    }
    if (option == "Coins" || option == "UnlockLevel") {
        MainMenu* menu = MainMenu::instance;
        if (!menu) {
            return {};
        }
        return option == "Coins" ? std::function<void()>([menu] { menu->RewardCoins(); })
                                 : [menu] { menu->RewardUnlockLevel(); };
    }
    if (option == RewardSystem::REWARD_DOUBLE_COINS) {
        RewardSystem* daily = GetWorld().FindComponent<RewardSystem>(true);
        if (!daily) {
            return {};
        }
        return [daily] { daily->RewardDoubleCoins(); };
    }
    // What remains are the two wheel rewards, as the callers have already checked the identifier
    // with IsKnownReward(). FREE_SPIN gives a spin and anything else reaching this point pays the
    // coins.
    SpinWheel* wheel = GetWorld().FindComponent<SpinWheel>(true);
    if (!wheel) {
        return {};
    }
    return option == SpinWheel::REWARD_FREE_SPIN ? std::function<void()>([wheel] { wheel->RewardSpin(); })
                                                 : [wheel] { wheel->RewardCoins(); };
}

void AdmobManager::OneParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                         const std::string& param1Value) {
    engine::Log().info("analytics {}: {}={}", EventName, param1, param1Value);
}

void AdmobManager::TwoParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                         const std::string& param1Value, const std::string& param2,
                                         const std::string& param2Value) {
    engine::Log().info("analytics {}: {}={} {}={}", EventName, param1, param1Value, param2, param2Value);
}

void AdmobManager::ThreeParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                           const std::string& param1Value, const std::string& param2,
                                           const std::string& param2Value, const std::string& param3,
                                           const std::string& param3Value) {
    engine::Log().info("analytics {}: {}={} {}={} {}={}", EventName, param1, param1Value, param2, param2Value,
                       param3, param3Value);
}

void AdmobManager::OnAppStateChanged(AppState state) {
    // Runs on the main thread through the action posted by the listener in OnFirstFrame(), so the
    // counter can be read without a lock.
    if (state == AppState::Foreground && openAdCounter == 1) {
        DebugLine("Stop background playing ad");
    }
}

// Static, and it touches nothing but the log, because the push client's handlers hold no reference
// to the manager. OnMessageReceived() follows the same rule.
void AdmobManager::OnTokenReceived(const std::string& /*sender*/, const std::string& token) {
    engine::Log().info("Received Registration Token: {}", token);
}

void AdmobManager::OnMessageReceived(const std::string& /*sender*/, const std::string& from) {
    engine::Log().info("Received a new message from: {}", from);
}

// The check is asynchronous and this returns at once. The handlers are added only in its
// continuation and only if the dependencies are available; otherwise the error is logged and the
// game runs on without push messages.
void AdmobManager::StartPushMessaging() {
    PushMessaging& push = PushMessaging::Instance();
    push.CheckAndFixDependenciesAsync([&push](DependencyStatus status) {
        // The worker thread's continuation: it only logs and registers the two logging handlers.
        if (status != DependencyStatus::Available) {
            engine::Log().error("Could not resolve all push-messaging dependencies: {}",
                                DependencyStatusName(status));
            return;
        }
        engine::Log().info("push messaging initialised");
        // The handler captures nothing, so it doesn't depend on this manager still being there
        // when a token arrives.
        push.AddTokenReceived([](const PushApp& sender, const TokenReceivedEventArgs& token) {
            OnTokenReceived(sender.Name(), token.Token);
        });
        push.AddMessageReceived([](const PushApp& sender, const MessageReceivedEventArgs& message) {
            OnMessageReceived(sender.Name(), message.From);
        });
    });
}

// Turns a slot number into the member itself: the array holds pointers to the three members and n
// picks one, so 1 gives bannerView1. The array is a temporary, but the reference returned is to
// the member and stays valid, which lets callers put a new banner into the slot. n must be from 0
// to SLOT_COUNT - 1, here and in the lookups below.
std::shared_ptr<BannerView>& AdmobManager::BannerSlot(int n) {
    return *std::array{&bannerView0, &bannerView1, &bannerView2}[static_cast<size_t>(n)];
}
std::shared_ptr<FullScreenAd>& AdmobManager::InterstitialSlot(int n) {
    return *std::array{&interstitial0, &interstitial1, &interstitial2}[static_cast<size_t>(n)];
}
std::shared_ptr<FullScreenAd>& AdmobManager::RewardedSlot(int n) {
    return *std::array{&rewardedAd0, &rewardedAd1, &rewardedAd2}[static_cast<size_t>(n)];
}
std::shared_ptr<FullScreenAd>& AdmobManager::RewardedInterstitialSlot(int n) {
    return *std::array{&rewardedInterstitialAd0, &rewardedInterstitialAd1,
                       &rewardedInterstitialAd2}[static_cast<size_t>(n)];
}
// Borrows the lookup of the non-const version, so the order of the slots is written once. The cast
// is sound because that version changes nothing, and the const reference keeps callers from
// replacing the ad.
const std::shared_ptr<FullScreenAd>& AdmobManager::RewardedSlot(int n) const {
    return const_cast<AdmobManager*>(this)->RewardedSlot(n);
}
const std::shared_ptr<FullScreenAd>& AdmobManager::RewardedInterstitialSlot(int n) const {
    return const_cast<AdmobManager*>(this)->RewardedInterstitialSlot(n);
}
// Unit n belongs to slot n, so the order here must match BannerSlot(). The other unit lookups pair
// with their slots in the same way.
const std::string& AdmobManager::BannerUnit(int n) const {
    return *std::array{&ANDROID_BannerId0, &ANDROID_BannerId1, &ANDROID_BannerId2}[static_cast<size_t>(n)];
}
const std::string& AdmobManager::InterstitialUnit(int n) const {
    return *std::array{&ANDROID_InterstitialId0, &ANDROID_InterstitialId1,
                       &ANDROID_InterstitialId2}[static_cast<size_t>(n)];
}
const std::string& AdmobManager::RewardedUnit(int n) const {
    return *std::array{&ANDROID_RewardedIdMy0, &ANDROID_RewardedIdMy1,
                       &ANDROID_RewardedIdMy2}[static_cast<size_t>(n)];
}
const std::string& AdmobManager::RewardedInterstitialUnit(int n) const {
    return *std::array{&ANDROID_RewardedInterstitialId0, &ANDROID_RewardedInterstitialId1,
                       &ANDROID_RewardedInterstitialId2}[static_cast<size_t>(n)];
}
