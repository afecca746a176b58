#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Image;
class Text;
} // namespace engine

class LoadingSync;
class RewardSystem;

// The menu scene's component: the housekeeping of every start (first-run defaults, quality, the daily
// reward's day), the balances, gold for cash, play and continue, the two chapters' level selector bought
// with coins, the character wardrobe, the web pages, the balloon modes and quitting. The running menu is
// reached through instance.
//
// Split by topic: start-up, balances and scene changes here, the level selector in MainMenuLevels.cpp, the
// wardrobe in MainMenuWardrobe.cpp.
class MainMenu : public engine::Component {
public:
    static void Reflect();

    // Set at the start of the scene, cleared when the menu goes, so late ad grants find no dead menu.
    static inline MainMenu* instance = nullptr;
    // The chosen chapter, 1 or 2; 0 (none) at every start of the scene.
    static inline int32_t GameMode = 0;

    static constexpr int32_t COINS_REWARD = 500;
    static constexpr double LOADING_WAIT_SECONDS = 2.5;
    static constexpr double REWARD_COINS_SHOW_SECONDS = 0.25;
    static constexpr int TARGET_FRAME_RATE = 30;
    static constexpr int LOW_MEMORY_MB = 2048;
    static constexpr int MEDIUM_MEMORY_MB = 3072;
    static constexpr const char* GAMEPLAY_SCENE = "Gameplay";
    static constexpr const char* BALLOON_SCENE = "Bubble";
    static constexpr const char* ARCHER_SCENE = "BalloonArhcer";

    // Level selector.
    int32_t GameMode1Levels = 0;
    int32_t GameMode2Levels = 0;
    int32_t TotalLevels = 0;
    int32_t levelIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> levelButtons;
    std::vector<int32_t> levelPrices;
    std::vector<engine::Ref<engine::GameObject>> shines;
    engine::Ref<engine::GameObject> lockedlevelPanel;
    engine::Ref<engine::Text> levelPriceText;
    engine::Ref<engine::GameObject> notEnoughPanelLevel;
    engine::Ref<engine::GameObject> coming;

    // Balances and the rest of the menu.
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> spinText;
    engine::Ref<engine::Text> timeLeft;
    engine::DateTime time;
    engine::Ref<engine::GameObject> notEnoghGold;
    engine::Ref<engine::GameObject> dailyReward;
    engine::Ref<engine::GameObject> rewardBtn;
    // The daily reward, through which the ad manager pays the doubling.
    engine::Ref<RewardSystem> rewardSystem;
    engine::Ref<engine::AudioSource> clickAudioSource;
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::GameObject> loading;
    // The notice that a scene the build lacks could not be loaded.
    engine::Ref<engine::GameObject> notLoadedNotice;
    // The front-end coins, shown beside the balances.
    engine::Ref<engine::Text> coinsBalanceText;

    // Wardrobe. The lock icon is child 1 of a hair or cloth button and child 0 of an eyes or diaper button.
    std::vector<engine::Ref<engine::GameObject>> hairButtons;
    std::vector<engine::Ref<engine::GameObject>> clothButtons;
    std::vector<engine::Ref<engine::GameObject>> eyesButtons;
    std::vector<engine::Ref<engine::GameObject>> diperButtons;
    std::vector<engine::Ref<engine::GameObject>> hairs;
    std::vector<engine::Ref<engine::GameObject>> cloths;
    std::vector<engine::Ref<engine::GameObject>> eyes;
    std::vector<engine::Ref<engine::GameObject>> dipers;
    std::vector<int32_t> hairPrices;
    std::vector<int32_t> clothPrices;
    std::vector<int32_t> eyesPrices;
    std::vector<int32_t> dipersPrices;
    engine::Ref<engine::GameObject> buyHairsButton;
    engine::Ref<engine::GameObject> buyclothButton;
    engine::Ref<engine::GameObject> buyEyesButton;
    engine::Ref<engine::GameObject> buyDiperButton;
    engine::Ref<engine::GameObject> nextButton;
    int32_t hairsIndex = 0;
    int32_t clothsIndex = 0;
    int32_t eyesIndex = 0;
    int32_t diperIndex = 0;
    engine::Picture lockedSprite;
    engine::Picture unlockedSprite;
    engine::Ref<engine::GameObject> notEnoughPanel;
    engine::Ref<engine::GameObject> Baby;
    engine::Ref<engine::GameObject> mainBaby;

    // Balances, gold for cash, scene changes, pages (MainMenu.cpp).
    void UpdateText();
    // The reward button with nothing new to offer: no attention animation, plain white.
    void RestRewardButton();
    void SetQuality();
    void BuyCash(int index);
    void AddCash(int32_t amount);
    void ActivePlayButton(bool val);
    void ClickSound();
    void OnPlay();
    void Continue();
    void ContinueAgain();
    void WatchAdToGetCoins();
    void RewardCoins();
    void RateUs();
    void MoreGames();
    void PrivacyPolicy();
    void ExitYes();
    void ExitNo();
    void PlayBalloon123();
    void PlayBalloonABC();
    void PlayBalloonChallenge();
    void PlayBalloonFree();
    void PlayBalloonArcher();

    // Level selector (MainMenuLevels.cpp).
    void SelectChpater(int ind);
    void UnlockLevel();
    void SetShine(int index);
    void SelectLevel(int index);
    void UnlockLevelYes();
    void WatchAdToUnlockLevel();
    void RewardUnlockLevel();

    // Wardrobe (MainMenuWardrobe.cpp).
    void HairActive(int index);
    void ClothActive(int index);
    void EyesActive(int index);
    void DiperActive(int index);
    void SelectHair(int hairIndex);
    void SelectCloth(int clothIndex);
    void SelectEyes(int index);
    void SelectDiper(int index);
    void BuyHair();
    void BuyCloth();
    void BuyEyes();
    void BuyDiper();
    void Play();
    void SelectPlayer(int playerNo);
    void NextPlayerSelection();

    // What the spin label shows at a second of the day, given the second of the last spin and the spins
    // left: "Available", or the wait as "0:" minutes ":" seconds, unpadded.
    static std::string SpinCountdownText(float secondsOfDay, float lastSpinSecond, int32_t spins);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void FirstStart();
    void DailyRewardDayCheck();
    engine::Sequence SpinTextRefresh();
    engine::Sequence LoadAfterWait(std::string sceneName);
    engine::Sequence EnableLoadingSyncAfterWait();
    engine::Sequence ShowBabyAfterCoins();
    // Balloon and archer modes: the scene must be in the build, else the player is told and nothing waits.
    void StartSceneAfterWait(const std::string& sceneName);

    // Level selector helpers: the chapter's key ("Chapter1Level"), empty with no chapter chosen, and its
    // level count.
    std::string ChapterKey() const;
    int32_t ChapterLevels() const;
    void StoreLevelUnlocked();

    struct Category;
    Category CategoryOf(const char* prefix);
    void Redraw(const Category& category, int index);
    void Select(const Category& category, int index);
    void Buy(const Category& category, int index);

    engine::SequenceHandle spinRefresh_;
};
