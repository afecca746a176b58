/*
 * Drives the front page: it prepares stored defaults, refreshes the balances and the spin
 * countdown once a second, and turns button operations into trades, ad requests, web pages and
 * scene loads. There are two routes to a scene. StartSceneAfterWait checks the name, shows the
 * loading panel and loads after a wait, while Continue and ContinueAgain leave the load to the
 * panel's LoadingSync. Trades go through the wallet, and UpdateText then rereads the balances, so
 * the labels are not adjusted by hand.
 */
#include "game/frontend/MainMenu.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/PictureCodec.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeBuilder.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DelegatesManager.h"
#include "game/core/GameSettingsData.h"
#include "game/core/MenuKeys.h"
#include "game/core/Wallet.h"
#include "game/frontend/FrontendStrings.h"
#include "game/frontend/LoadingSync.h"
#include "game/frontend/RewardSystem.h"
#include "game/frontend/SceneRefusal.h"
#include "game/frontend/SpinTime.h"
#include "game/frontend/WebPages.h"
#include "game/ui/AdRequests.h"

namespace {

// Asks for the current store on each use, so no reference to it is kept between calls.
engine::PreferenceStore& Store() {
    return engine::Preferences::Current();
}

// A reference that resolves to nothing is skipped, so callers need no check for parts a scene
// leaves unset.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* target = label.Get()) {
        target->text = text;
    }
}

// The analytics hooks belong to the ad manager; until it forwards them, the events go to the debug log.
void Report(const char* event, const char* name, const std::string& value) {
    engine::Log().info("analytics: {} {}={}", event, name, value);
}

} // namespace

// The strings are the names under which the registry knows the members; a member renamed in the
// code should keep its string, or whatever looks it up by name no longer finds it.
void MainMenu::Reflect() {
    using engine::FIELD_RUNTIME;
    engine::Reflection::Instance()
        .Register<MainMenu>("MainMenu")
        .Field("GameMode1Levels", &MainMenu::GameMode1Levels)
        .Field("GameMode2Levels", &MainMenu::GameMode2Levels)
        .Field("TotalLevels", &MainMenu::TotalLevels, FIELD_RUNTIME)
        .Field("levelIndex", &MainMenu::levelIndex, FIELD_RUNTIME)
        .Field("levelButtons", &MainMenu::levelButtons)
        .Field("levelPrices", &MainMenu::levelPrices)
        .Field("shines", &MainMenu::shines)
        .Field("lockedlevelPanel", &MainMenu::lockedlevelPanel)
        .Field("levelPriceText", &MainMenu::levelPriceText)
        .Field("notEnoughPanelLevel", &MainMenu::notEnoughPanelLevel)
        .Field("coming", &MainMenu::coming)
        .Field("coinsText", &MainMenu::coinsText)
        .Field("goldText", &MainMenu::goldText)
        .Field("spinText", &MainMenu::spinText)
        .Field("timeLeft", &MainMenu::timeLeft)
        .Field("notEnoghGold", &MainMenu::notEnoghGold)
        .Field("dailyReward", &MainMenu::dailyReward)
        .Field("rewardBtn", &MainMenu::rewardBtn)
        .Field("rewardSystem", &MainMenu::rewardSystem)
        .Field("clickAudioSource", &MainMenu::clickAudioSource)
        .Field("playBtn", &MainMenu::playBtn)
        .Field("loading", &MainMenu::loading)
        .Field("notLoadedNotice", &MainMenu::notLoadedNotice)
        .Field("coinsBalanceText", &MainMenu::coinsBalanceText)
        .Field("hairButtons", &MainMenu::hairButtons)
        .Field("clothButtons", &MainMenu::clothButtons)
        .Field("eyesButtons", &MainMenu::eyesButtons)
        .Field("diperButtons", &MainMenu::diperButtons)
        .Field("hairs", &MainMenu::hairs)
        .Field("cloths", &MainMenu::cloths)
        .Field("eyes", &MainMenu::eyes)
        .Field("dipers", &MainMenu::dipers)
        .Field("hairPrices", &MainMenu::hairPrices)
        .Field("clothPrices", &MainMenu::clothPrices)
        .Field("eyesPrices", &MainMenu::eyesPrices)
        .Field("dipersPrices", &MainMenu::dipersPrices)
        .Field("buyHairsButton", &MainMenu::buyHairsButton)
        .Field("buyclothButton", &MainMenu::buyclothButton)
        .Field("buyEyesButton", &MainMenu::buyEyesButton)
        .Field("buyDiperButton", &MainMenu::buyDiperButton)
        .Field("nextButton", &MainMenu::nextButton)
        .Field("hairsIndex", &MainMenu::hairsIndex, FIELD_RUNTIME)
        .Field("clothsIndex", &MainMenu::clothsIndex, FIELD_RUNTIME)
        .Field("eyesIndex", &MainMenu::eyesIndex, FIELD_RUNTIME)
        .Field("diperIndex", &MainMenu::diperIndex, FIELD_RUNTIME)
        .Field("lockedSprite", &MainMenu::lockedSprite)
        .Field("unlockedSprite", &MainMenu::unlockedSprite)
        .Field("notEnoughPanel", &MainMenu::notEnoughPanel)
        .Field("Baby", &MainMenu::Baby)
        .Field("mainBaby", &MainMenu::mainBaby)
        .Operation("UpdateText", &MainMenu::UpdateText)
        .Operation("SetQuality", &MainMenu::SetQuality)
        .Operation("BuyCash", &MainMenu::BuyCash)
        .Operation("AddCash", &MainMenu::AddCash)
        .Operation("ActivePlayButton", &MainMenu::ActivePlayButton)
        .Operation("ClickSound", &MainMenu::ClickSound)
        .Operation("OnPlay", &MainMenu::OnPlay)
        .Operation("Continue", &MainMenu::Continue)
        .Operation("ContinueAgain", &MainMenu::ContinueAgain)
        .Operation("WatchAdToGetCoins", &MainMenu::WatchAdToGetCoins)
        .Operation("RewardCoins", &MainMenu::RewardCoins)
        .Operation("RateUs", &MainMenu::RateUs)
        .Operation("MoreGames", &MainMenu::MoreGames)
        .Operation("PrivacyPolicy", &MainMenu::PrivacyPolicy)
        .Operation("ExitYes", &MainMenu::ExitYes)
        .Operation("ExitNo", &MainMenu::ExitNo)
        .Operation("PlayBalloon123", &MainMenu::PlayBalloon123)
        .Operation("PlayBalloonABC", &MainMenu::PlayBalloonABC)
        .Operation("PlayBalloonChallenge", &MainMenu::PlayBalloonChallenge)
        .Operation("PlayBalloonFree", &MainMenu::PlayBalloonFree)
        .Operation("PlayBalloonArcher", &MainMenu::PlayBalloonArcher)
        .Operation("SelectChpater", &MainMenu::SelectChpater)
        .Operation("UnlockLevel", &MainMenu::UnlockLevel)
        .Operation("SetShine", &MainMenu::SetShine)
        .Operation("SelectLevel", &MainMenu::SelectLevel)
        .Operation("UnlockLevelYes", &MainMenu::UnlockLevelYes)
        .Operation("WatchAdToUnlockLevel", &MainMenu::WatchAdToUnlockLevel)
        .Operation("RewardUnlockLevel", &MainMenu::RewardUnlockLevel)
        .Operation("HairActive", &MainMenu::HairActive)
        .Operation("ClothActive", &MainMenu::ClothActive)
        .Operation("EyesActive", &MainMenu::EyesActive)
        .Operation("DiperActive", &MainMenu::DiperActive)
        .Operation("SelectHair", &MainMenu::SelectHair)
        .Operation("SelectCloth", &MainMenu::SelectCloth)
        .Operation("SelectEyes", &MainMenu::SelectEyes)
        .Operation("SelectDiper", &MainMenu::SelectDiper)
        .Operation("BuyHair", &MainMenu::BuyHair)
        .Operation("BuyCloth", &MainMenu::BuyCloth)
        .Operation("BuyEyes", &MainMenu::BuyEyes)
        .Operation("BuyDiper", &MainMenu::BuyDiper)
        .Operation("Play", &MainMenu::Play)
        .Operation("SelectPlayer", &MainMenu::SelectPlayer)
        .Operation("NextPlayerSelection", &MainMenu::NextPlayerSelection);
}

void MainMenu::OnFirstFrame() {
    AdRequests::ShowBannerAndAppOpen();
    // The menu that started last is the current one.
    instance = this;
    engine::Application& app = GetWorld().GetApplication();
    app.SetSleepTimeout(engine::Application::SLEEP_NEVER);
    // Whatever time scale the previous scene left behind, the menu runs at normal speed.
    GetWorld().GetTime().timeScale = 1.0;
    GameMode = 0;
    DelegatesManager::OnAdjustVolume();
    // Written on every start, not just the first, so the opening level of both chapters is
    // unlocked even in a store that was set up without it. A level's key is the chapter's prefix
    // with the level's index appended.
    Store().SetString(std::string(MenuKeys::CHAPTER1_LEVEL) + "0", MenuKeys::UNLOCKED);
    Store().SetString(std::string(MenuKeys::CHAPTER2_LEVEL) + "0", MenuKeys::UNLOCKED);
    // START is 1 once FirstStart has run to its end; a missing value counts as a first start.
    if (Store().GetInt(MenuKeys::START, 0) == 1) {
        DailyRewardDayCheck();
    } else {
        FirstStart();
    }
    app.SetTargetFrameRate(TARGET_FRAME_RATE);
    // Comes after FirstStart, so a settings level that SetQuality accepts replaces the one picked
    // there from the memory size.
    SetQuality();
    spinRefresh_ = StartSequence(SpinTextRefresh());
    UpdateText();
}

void MainMenu::OnDestroyed() {
    // Another menu may have taken over the pointer by now; clearing it regardless would lose the
    // live one.
    if (instance == this) {
        instance = nullptr;
    }
}

void MainMenu::DailyRewardDayCheck() {
    // When the day has advanced the reward page opens and the button is left as it is; otherwise
    // the button is put to rest.
    if (RewardSystem::AdvanceDay(GetWorld().GetClock().Now())) {
        SetShown(dailyReward, true);
        return;
    }
    RestRewardButton();
}

void MainMenu::RestRewardButton() {
    engine::GameObject* button = rewardBtn.Get();
    if (!button) {
        return;
    }
    // The animator is stopped first, so it cannot write over the scale and colour that are reset
    // below.
    if (auto* animator = button->GetComponent<engine::Animator>()) {
        animator->SetEnabled(false);
    }
    // A stopped pulse would keep whatever size it had reached.
    button->GetTransform().SetLocalScale(engine::Vec3(1.0f));
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = engine::Color::White();
    }
}

// Gives a new player the first item of each listed category and a quality level that suits the
// device's memory. It opens the reward page directly, without asking for a day change.
void MainMenu::FirstStart() {
    for (const char* prefix : {MenuKeys::HAIR, MenuKeys::CLOTH, MenuKeys::EYES, MenuKeys::CHAPTER1_LEVEL,
                               MenuKeys::CHAPTER2_LEVEL}) {
        Store().SetString(std::string(prefix) + "0", MenuKeys::UNLOCKED);
    }
    Store().SetFloat(MenuKeys::VOLUME, 1.0f);

    engine::Application& app = GetWorld().GetApplication();
    const int memory = app.SystemMemoryMB();
    // High stands unless a limit catches the memory size. Both limits are inclusive, and the lower
    // one is tested first, so a device with exactly LOW_MEMORY_MB gets Low, not Medium.
    int level = 3;
    const char* label = "High";
    if (memory <= LOW_MEMORY_MB) {
        level = 1;
        label = "Low";
    } else if (memory <= MEDIUM_MEMORY_MB) {
        level = 2;
        label = "Medium";
    }
    app.SetQualityLevel(level);
    Store().SetString(MenuKeys::QUALITY, label);
    engine::Log().info("quality by memory ({} MB): {}", memory, label);

    // Written after the defaults above, so a start that ends before this point goes through the
    // whole setup again next time.
    Store().SetInt(MenuKeys::START, 1);
    SetShown(dailyReward, true);
}

void MainMenu::SetQuality() {
    const int32_t level = GameSettingsData::Instance().QualityLevel();
    // A value outside 0 to 2 leaves the application's current level in place.
    if (level >= 0 && level <= 2) {
        GetWorld().GetApplication().SetQualityLevel(level);
    }
}

std::string MainMenu::SpinCountdownText(float secondsOfDay, float lastSpinSecond, int32_t spins) {
    // Both times count from midnight, so a difference below zero means the day has changed since
    // the last spin: last at 80000 and now at 500 gives -79500, and a spin is available. A spin
    // already in hand skips the countdown as well.
    if (secondsOfDay - lastSpinSecond <= 0.0f || spins >= 1) {
        return FrontendStrings::STR_SPIN_AVAILABLE;
    }
    // What is left of the wait within the same day; at zero or below the spin is due and the
    // countdown gives way to the ready text.
    const float r = SpinTime::Remaining(secondsOfDay, lastSpinSecond);
    return r > 0.0f ? SpinTime::CountdownText(r) : FrontendStrings::STR_SPIN_AVAILABLE;
}

// Has no end of its own. Each pass reads the clock and the stored spin values again, so a spin
// taken on the wheel's page shows here within about a second.
engine::Sequence MainMenu::SpinTextRefresh() {
    for (;;) {
        time = GetWorld().GetClock().Now();
        const float s = SpinTime::SecondsOfDay(time);
        const float lastSpin = Store().GetFloat(FrontendStrings::PP_TIME_SPIN, 0.0f);
        const int32_t spins = Store().GetInt(FrontendStrings::PP_SPIN, 0);
        SetLabel(timeLeft, SpinCountdownText(s, lastSpin, spins));
        // The balances too: the wheel and the daily reward pay into them from their own pages.
        UpdateText();
        co_await engine::WaitSeconds{1.0};
    }
}

// Takes every figure from its source, so it can be called after any change, or none. Note that
// coinsText shows the cash, while coinsBalanceText shows the wallet's coins.
void MainMenu::UpdateText() {
    const GameSettingsData& settings = GameSettingsData::Instance();
    SetLabel(coinsText, settings.Cash().ToString());
    SetLabel(goldText, std::to_string(settings.Gold()));
    SetLabel(spinText, std::to_string(Store().GetInt(FrontendStrings::PP_SPIN, 0)));
    SetLabel(coinsBalanceText, std::to_string(Wallet::Coins()));
}

void MainMenu::BuyCash(int index) {
    const GameSettingsData& settings = GameSettingsData::Instance();
    const ::Shop* pack = settings.ShopAt(index);
    // An index without a pack ends the purchase before anything is traded.
    if (!pack) {
        return;
    }
    // The gold paid and the cash bought are one commit.
    const TradeResult paid =
        Wallet::Trade({Decimal(pack->CashToBuy), -pack->PriceInGold}, TradeReason::GoldForCash);
    // Only a lack of gold opens the panel. As an example of the trade, a pack of 500 cash priced
    // at 20 gold is passed as +500 and -20.
    if (paid == TradeResult::ShortOfGold) {
        SetShown(notEnoghGold, true);
    }
    UpdateText();
}

void MainMenu::AddCash(int32_t amount) {
    // The amount may be negative; the last argument asks for a balance clamped at zero in place of
    // a refusal when the cash does not cover it.
    Wallet::Trade(Decimal(amount), TradeReason::Reward, {}, Shortfall::ClampAtZero);
    UpdateText();
}

void MainMenu::ActivePlayButton(bool val) {
    SetShown(playBtn, val);
}

void MainMenu::ClickSound() {
    if (engine::AudioSource* source = clickAudioSource.Get()) {
        source->Play();
    }
}

void MainMenu::OnPlay() {
    StartSceneAfterWait(GAMEPLAY_SCENE);
}

// Shows the panel at once but holds back the load. The panel's LoadingSync has to be disabled
// until the sequence enables it, or loading would start before the wait is over. The scene to load
// is named by LoadingSync, so it is not checked here.
void MainMenu::Continue() {
    Report("ContinueScreen", "ButtonName", "Continue");
    SetShown(loading, true);
    StartSequence(EnableLoadingSyncAfterWait());
}

void MainMenu::ContinueAgain() {
    Report("ContinueScreen", "ButtonName", "PlayAgain");
    SetShown(loading, true);
    // This is the bare prefix with no index appended, so the unlock marks of the single levels are
    // not touched. It is stored before the sequence starts, so the loaded scene finds the 0.
    Store().SetInt(MenuKeys::CHAPTER1_LEVEL, 0);
    StartSequence(EnableLoadingSyncAfterWait());
}

engine::Sequence MainMenu::EnableLoadingSyncAfterWait() {
    co_await engine::WaitSeconds{LOADING_WAIT_SECONDS};
    // Resolved after the wait, not before it, since the panel may have changed in the meantime.
    engine::GameObject* panel = loading.Get();
    LoadingSync* sync = panel ? panel->GetComponent<LoadingSync>() : nullptr;
    if (!sync) {
        engine::Log().error("MainMenu: the loading panel has no LoadingSync, so continue cannot load");
        // Left up, the panel would cover the menu with no load behind it.
        SetShown(loading, false);
        SetShown(notLoadedNotice, true);
        co_return;
    }
    // The first enabling starts the load from LoadingSync's first frame; after a refusal it is the
    // activation that tries again.
    sync->SetEnabled(true);
}

void MainMenu::StartSceneAfterWait(const std::string& sceneName) {
    // Checked before the panel is shown, so a scene the build lacks is refused at once and not
    // after the wait.
    if (!SceneInBuildOrRefuse(GetWorld(), sceneName, loading, notLoadedNotice)) {
        return;
    }
    SetShown(loading, true);
    StartSequence(LoadAfterWait(sceneName));
}

// The name is taken by value because the sequence goes on after its caller has returned; a
// reference could point to a string that is gone by the time the wait ends.
engine::Sequence MainMenu::LoadAfterWait(std::string sceneName) {
    co_await engine::WaitSeconds{LOADING_WAIT_SECONDS};
    GetWorld().System<engine::SceneManager>().LoadScene(sceneName);
}

// Only asks for the ad. The coins are paid by RewardCoins, which is an operation of its own.
void MainMenu::WatchAdToGetCoins() {
    AdRequests::ShowRewarded("Coins");
}

void MainMenu::RewardCoins() {
    // If the wallet does not complete the trade, the labels and panels stay as they are, so no
    // reward appears that was not paid.
    if (Wallet::Trade(TradeAmounts{{}, 0, COINS_REWARD}, TradeReason::Reward) != TradeResult::Done) {
        return;
    }
    UpdateText();
    StartSequence(ShowBabyAfterCoins());
}

// The coins are already paid and shown when this starts; the wait only delays the change of
// panels.
engine::Sequence MainMenu::ShowBabyAfterCoins() {
    co_await engine::WaitSeconds{REWARD_COINS_SHOW_SECONDS};
    SetShown(Baby, true);
    SetShown(notEnoughPanel, false);
}

void MainMenu::RateUs() {
    // Reported before the page opens, since opening it can put the game in the background.
    Report("MainMenu", "ButtonName", "RateUs");
    GetWorld().GetApplication().OpenURL(WebPages::Instance().StorePageOfThisGame());
}

void MainMenu::MoreGames() {
    Report("MainMenu", "ButtonName", "MoreGames");
    GetWorld().GetApplication().OpenURL(WebPages::Instance().moreGamesPage);
}

void MainMenu::PrivacyPolicy() {
    Report("MainMenu", "ButtonName", "PrivacyPolicy");
    GetWorld().GetApplication().OpenURL(WebPages::Instance().privacyPolicyPage);
}

void MainMenu::ExitYes() {
    GetWorld().GetApplication().Quit();
}

// Does nothing itself, but Reflect registers it, so a button can name it as its operation.
void MainMenu::ExitNo() {}

void MainMenu::PlayBalloon123() {
    // The store carries the chosen mode to the balloon scene, so it is written before the scene is
    // started. It stays written even when the scene is refused.
    Store().SetString(MenuKeys::BALLOON, "123");
    StartSceneAfterWait(BALLOON_SCENE);
}

void MainMenu::PlayBalloonABC() {
    Store().SetString(MenuKeys::BALLOON, "ABC");
    StartSceneAfterWait(BALLOON_SCENE);
}

void MainMenu::PlayBalloonChallenge() {
    // Whatever reads this key has to compare against the word exactly as it is stored here.
    Store().SetString(MenuKeys::BALLOON, "Challeng");
    StartSceneAfterWait(BALLOON_SCENE);
}

void MainMenu::PlayBalloonFree() {
    Store().SetString(MenuKeys::BALLOON, "Free");
    StartSceneAfterWait(BALLOON_SCENE);
}

void MainMenu::PlayBalloonArcher() {
    // Has a scene of its own and leaves the stored balloon mode unchanged.
    StartSceneAfterWait(ARCHER_SCENE);
}
