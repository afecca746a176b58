#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ActionList.h"
#include "game/monetisation/BannerAdSizes.h"
#include "services/ads/AdTypes.h"
#include "services/supervisor/AdHandler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
}
class AdNetwork;
class BannerView;
class FullScreenAd;

// The texts of one full-screen kind's events; statuses reach statusText, debug lines only the log.
struct AdKindMessages {
    const char* prefix;
    const char* opened;
    const char* closed;
    const char* loaded;
    // Followed by the network's message.
    const char* failedWithError;
    const char* failed;
    bool statuses;
};

// The one component through which the game requests, shows and rewards ads: banners, interstitials,
// rewarded ads and rewarded interstitials in three unit slots each, and the app-open ad. It lives from the
// start scene on, survives scene loads, and is reached through `instance`; the interfaces reach it through
// AdRequests, which it installs. Rewarded ads are asked for with `rewardOption` set; once the player has
// earned the reward the dispatch grants it by calling into the interface that asked.
//
// Every result of the ad network arrives on the network's thread and is handed to the main thread through
// its executor before it touches anything here. Also: the push-messaging start, the more-games and rate-us
// links, the watch-ad-for-coins panel, the analytics hooks and the review panel (AdmobManagerReview.cpp).
// Banners are in AdmobManagerBanners.cpp, the full-screen kinds in AdmobManagerFullScreen.cpp.
class AdmobManager : public engine::Component {
public:
    static void Reflect();

    static constexpr int SLOT_COUNT = 3;
    // How long a loaded app-open ad may be shown: 4 hours.
    static constexpr int64_t APPOPEN_TIMEOUT = 4 * 60 * 60;
    static constexpr double INTERSTITIAL_LEAD_SECONDS = 2.0;
    static constexpr double INTERSTITIAL_PANEL_SECONDS = 1.0;
    static constexpr double INTERSTITIAL_RELOAD_SECONDS = 2.0;
    static constexpr double REWARD_DELAY_SECONDS = 0.5;
    static constexpr double REVIEW_CLOSE_SECONDS = 1.0;
    // A reward earned and not yet granted, kept across a kill.
    static constexpr const char* PENDING_REWARD_KEY = "PendingAdReward";

    // One for the process.
    static inline AdmobManager* instance = nullptr;
    static inline std::string rewardOption;
    static inline int32_t bannerNo = 0;
    static inline int32_t intersNo = 0;
    static inline int32_t rewardBasedVideoNo = 0;
    static inline int32_t rewardInterBasedVideoNo = 0;
    static inline int32_t openAdCounter = 0;

    // Unit identifiers and the links: settings of our own.
    std::string ANDROID_BannerId0;
    std::string ANDROID_BannerId1;
    std::string ANDROID_BannerId2;
    std::string ANDROID_AppOpenId;
    std::string ANDROID_InterstitialId0;
    std::string ANDROID_InterstitialId1;
    std::string ANDROID_InterstitialId2;
    std::string ANDROID_RewardedIdMy0;
    std::string ANDROID_RewardedIdMy1;
    std::string ANDROID_RewardedIdMy2;
    std::string ANDROID_RewardedInterstitialId0;
    std::string ANDROID_RewardedInterstitialId1;
    std::string ANDROID_RewardedInterstitialId2;
    // Not read: the network knows the game by its units.
    std::string ANDROID_AppId;
    BannerAdSizes bannerAdsize = BannerAdSizes::StandardBanner_320x50;
    AdPosition bannerAdPosition = AdPosition::Bottom;
    bool loadBannerInStart = false;
    bool testAds = false;
    engine::Ref<engine::GameObject> noAdsAvailable;
    engine::Ref<engine::GameObject> congratesPanel;
    engine::Ref<engine::GameObject> loadingAdvertPanel;
    engine::Ref<engine::GameObject> bannerBG;
    bool isNorvel = false;
    bool isQuillon = false;
    std::string MoreGamesLink;
    engine::Ref<engine::Text> statusText;
    engine::ActionList OnAdLoadedEvent;
    engine::ActionList OnAdFailedToLoadEvent;
    engine::ActionList OnAdOpeningEvent;
    engine::ActionList OnAdFailedToShowEvent;
    engine::ActionList OnUserEarnedRewardEvent;
    engine::ActionList OnAdClosedEvent;
    engine::Ref<engine::GameObject> watchAdPanel;
    engine::Ref<engine::Text> watchAdPanelText;
    engine::Ref<engine::GameObject> reviewPanel;
    engine::Ref<engine::GameObject> reviewPaneltext;
    std::vector<engine::Ref<engine::GameObject>> starImage;
    // The request keyword, the two publishers' pages, and the store's details page with the application's
    // identifier (RateUs opens storeDetailsPage + "?id=" + applicationIdentifier).
    std::string requestKeyword = "motorbike";
    std::string norvelPage;
    std::string quillonPage;
    std::string storeDetailsPage;
    std::string applicationIdentifier;

    // Run-time state.
    int32_t NpaValue = 1;
    std::shared_ptr<BannerView> bannerView0;
    std::shared_ptr<BannerView> bannerView1;
    std::shared_ptr<BannerView> bannerView2;
    std::shared_ptr<FullScreenAd> appOpenAd;
    engine::DateTime appOpenExpireTime;
    std::shared_ptr<FullScreenAd> interstitial0;
    std::shared_ptr<FullScreenAd> interstitial1;
    std::shared_ptr<FullScreenAd> interstitial2;
    std::shared_ptr<FullScreenAd> rewardedAd0;
    std::shared_ptr<FullScreenAd> rewardedAd1;
    std::shared_ptr<FullScreenAd> rewardedAd2;
    std::shared_ptr<FullScreenAd> rewardedInterstitialAd0;
    std::shared_ptr<FullScreenAd> rewardedInterstitialAd1;
    std::shared_ptr<FullScreenAd> rewardedInterstitialAd2;
    std::string adUnitId;
    int32_t reviewCounter = 0;
    int32_t startcOUNT = 0;

    // Requests and shows.
    void ShowInterstitial();
    void ShowRewardBasedVideo();
    void BannerRequest_AppOpenShow();
    void DestroyBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    void RequestBanner();
    void RequestBanner(engine::Vec2 custom_BannerSize, engine::Vec2 custom_BannerPos);
    void RequestBanner(AdSize BannerSize, AdPosition BannerPos, bool Hide);
    void RequestInterstitial(bool showInstantly);
    void RequestRewardedVideo();
    void RequestRewardedInterstitialVideo();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void DestroyAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    // Whether any rewarded or rewarded-interstitial slot can be shown now.
    bool AnyRewardedReady() const;

    // Panels and links.
    void WatchAdPanelFunc(const std::string& textContenet);
    void WatchAd();
    void CongratesPanelCrossBtnFunc();
    void AdNotAvailableCrossBtnFunc();
    void MoreGames();
    void RateUs();

    void AllRewardsOnWatchingRewardedAds();

    // Analytics: logged, recorded nowhere else.
    void OneParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                               const std::string& param1Value);
    void TwoParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                               const std::string& param1Value, const std::string& param2,
                               const std::string& param2Value);
    void ThreeParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                 const std::string& param1Value, const std::string& param2,
                                 const std::string& param2Value, const std::string& param3,
                                 const std::string& param3Value);

    // The SDK's and the push client's events.
    void OnAppStateChanged(AppState state);
    static void OnTokenReceived(const std::string& sender, const std::string& token);
    static void OnMessageReceived(const std::string& sender, const std::string& from);

    // The review panel (AdmobManagerReview.cpp).
    void ShowTheReview();
    void Stars(int star);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    AdNetwork& Network() const;
    AdRequest CreateAdRequest() const;
    // Hands an action to this component on the main thread in the next frame, if the component is still
    // there then. Safe to carry to and call from the network's thread.
    using MainPost = std::function<void(std::function<void(AdmobManager&)>)>;
    MainPost Main();
    void OnMain(std::function<void(AdmobManager&)> action) { Main()(std::move(action)); }
    // Logged, and shown in statusText through the executor.
    void Status(const std::string& text);
    static void DebugLine(const std::string& text);
    void PaidStatus(const std::string& prefix, const AdValue& value, bool asStatus);
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

    std::shared_ptr<BannerView>& BannerSlot(int n);
    std::shared_ptr<FullScreenAd>& InterstitialSlot(int n);
    std::shared_ptr<FullScreenAd>& RewardedSlot(int n);
    std::shared_ptr<FullScreenAd>& RewardedInterstitialSlot(int n);
    const std::shared_ptr<FullScreenAd>& RewardedSlot(int n) const;
    const std::shared_ptr<FullScreenAd>& RewardedInterstitialSlot(int n) const;
    const std::string& BannerUnit(int n) const;
    const std::string& InterstitialUnit(int n) const;
    const std::string& RewardedUnit(int n) const;
    const std::string& RewardedInterstitialUnit(int n) const;

    std::shared_ptr<BannerView> MakeBanner(AdSize size, AdPosition position, bool useTestUnit);
    void AttachBannerStatuses(BannerView& banner);
    void AttachFullScreenEvents(FullScreenAd& ad, const AdKindMessages& messages,
                                std::function<void(AdmobManager&)> afterClose);
    void Report(const AdKindMessages& messages, const std::string& text);
    using SlotOf = std::shared_ptr<FullScreenAd>& (AdmobManager::*)(int);
    // Destroys what the slot holds and loads the unit into it; the answer is reported as the kind does, and
    // onLoaded runs after a load has been kept.
    void LoadIntoSlot(AdKind kind, const std::string& unit, int slot, SlotOf slotOf,
                      const AdKindMessages& messages, std::function<void(AdmobManager&)> afterClose,
                      std::function<void(AdmobManager&)> onLoaded = nullptr);
    std::shared_ptr<FullScreenAd>& AppOpenSlot(int) { return appOpenAd; }
    void ShowRewarded(const std::shared_ptr<FullScreenAd>& ad);
    engine::Sequence InterstitialShowSequence(int slot);
    engine::Sequence RewardSequence();
    engine::Sequence ReviewCloseSequence(bool openStore);
    static bool IsKnownReward(const std::string& option);
    // The grant of an identifier, bound to the interface that gives it; empty while that interface is not
    // there (the dealership's for the night and the loan, the menu's, the daily reward's, the wheel's).
    std::function<void()> GrantOf(const std::string& option) const;
    // Rewards of balances, which mean the same in a later run; a skipped night or the wheel's state do not.
    static bool KeptAcrossRuns(const std::string& option);
    void GrantAndForget(const std::function<void()>& grant);
    void StartPushMessaging();
    void Install();

    AdHandler adHandler_;
    std::string leftOverReward_;
};
