#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/floor/GameManager.h"
#include "game/frontend/MainMenu.h"
#include "game/ui/AdRequests.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>

namespace {

// The game as it starts: build index 0, with a store of its own that has never seen the game.
class FrontEndFlowTest : public GameplaySceneWorld {
protected:
    // Replaces the fixture's usual start, because this run has to begin with the first scene of
    // the build list and not in the gameplay scene.
    void SetUp() override {
        ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow(
            GetWorld().System<engine::SceneManager>().BuildList().front()));
        // A stand-in ad manager that grants every rewarded ad the menu asks for at once.
        AdRequests::Install({{},
                             [](const std::string& option) {
                                 // The reward goes to whichever menu exists at that moment, and a
                                 // request made without a menu is ignored.
                                 if (option == "Coins" && MainMenu::instance) {
                                     MainMenu::instance->RewardCoins();
                                 }
                             },
                             {}});
    }
    void TearDown() override {
        GameplaySceneWorld::TearDown();
        // The ad manager is installed outside the world, so it is replaced with an empty one to
        // keep later tests from being granted ads.
        AdRequests::Install({});
    }
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    // Returns the current name at each call, so a wait that calls it again notices the scene
    // change.
    const std::string& SceneName() { return GetWorld().System<engine::SceneManager>().ActiveSceneName(); }
};

TEST_F(FrontEndFlowTest, AFirstLaunchGoesThroughConsentClaimsTheDayAndASpinUnlocksALevelPlaysAndComesBack) {
    EXPECT_EQ(SceneName(), "Start");
    ASSERT_TRUE(StepUntil([&] { return Shown("StartUI/Consent/AdPanel"); }, 13.0)) << "consent after the bar";
    EXPECT_FALSE(Shown("StartUI/Loading"));
    ASSERT_TRUE(Play({"press StartUI/Consent/AdPanel/Panel/Personalised",
                      "press StartUI/Consent/AdPanel/Panel/Continue"}));
    // The fallback of -1 tells a stored 0 from a choice that was never saved.
    EXPECT_EQ(Store().GetInt("npa", -1), 0);
    ASSERT_TRUE(StepUntil([&] { return SceneName() == "Menu"; }, 1.5));
    // Gives the new scene its first frames before the menu's instance and panels are examined.
    StepFrames(2);
    ASSERT_NE(MainMenu::instance, nullptr);
    EXPECT_EQ(Store().GetInt("Start"), 1);

    // The first start opens the daily reward: today's cash is claimed.
    ASSERT_TRUE(Shown("MenuUI/DailyRewardPanel"));
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Claim"}));
    // The claim adds 500 to the starting 60000.
    EXPECT_EQ(Cash(), "60500");
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Congrats/Card/Close",
                      "press MenuUI/DailyRewardPanel/Back", "wait 1.1"}));
    EXPECT_EQ(Find("MenuUI/TopBar/Cash/Value").GetComponent<engine::Text>()->text, "60500");

    // The wheel's first opening grants a spin; the win is paid once, in coins.
    ASSERT_TRUE(Play({"press MenuUI/MainPage/Wheel", "press MenuUI/SpinWheelPanel/SpinButton"}));
    // Pressing the button uses up the granted spin at once, before the wheel has stopped.
    EXPECT_EQ(Store().GetInt("Spin"), 0);
    ASSERT_TRUE(StepUntil([&] { return Shown("MenuUI/SpinWheelPanel/WinPanel"); }, 20.0));
    // The win depends on where the wheel stops, so the later sums are written relative to it and
    // only its minimum of 50 is fixed.
    const int won = Store().GetInt("Coins");
    EXPECT_GE(won, 50);
    // The win panel stays open for these frames, so a payment repeated every frame would show up
    // in the coins.
    StepFrames(30);
    EXPECT_EQ(Store().GetInt("Coins"), won) << "paid once";
    ASSERT_TRUE(
        Play({"press MenuUI/SpinWheelPanel/WinPanel/Card/Close", "press MenuUI/SpinWheelPanel/Back"}));

    // Into the wardrobe, dressed, on to the levels, and a level bought with coins from an ad.
    ASSERT_TRUE(Play({"press MenuUI/MainPage/Play", "press MenuUI/WardrobePage/HairRow/Hair1"}));
    EXPECT_TRUE(Shown("Baby"));
    EXPECT_TRUE(Shown("MenuUI/WardrobePage/HairRow/BuyHair"));
    ASSERT_TRUE(Play({"press MenuUI/WardrobePage/WatchAdCoins", "frames 10",
                      "press MenuUI/WardrobePage/HairRow/BuyHair"}));
    EXPECT_EQ(Store().GetString("Hair1"), "Unlocked");
    // The ad brings 500 coins and the hair takes 100. The level takes another 100, which is why
    // 200 is subtracted further down.
    EXPECT_EQ(Store().GetInt("Coins"), won + 500 - 100);
    ASSERT_TRUE(Play({"press MenuUI/WardrobePage/Next", "press MenuUI/LevelPage/Level1"}));
    EXPECT_TRUE(Shown("MenuUI/LevelPage/LockedLevelPanel"));
    ASSERT_TRUE(Play({"press MenuUI/LevelPage/LockedLevelPanel/Panel/Unlock"}));
    EXPECT_EQ(Store().GetString("Chapter1Level1"), "Unlocked");
    EXPECT_EQ(Store().GetInt("Coins"), won + 500 - 200);
    // Unlocking has to change the open page as well as the store: the lock goes and the shine
    // appears without leaving the page.
    EXPECT_FALSE(Shown("MenuUI/LevelPage/Level1/Lock"));
    EXPECT_TRUE(Shown("MenuUI/LevelPage/Shine1"));

    ASSERT_TRUE(Play({"press MenuUI/LevelPage/PlayLevel"}));
    EXPECT_TRUE(Shown("MenuUI/Loading"));
    ASSERT_TRUE(StepUntil([&] { return SceneName() == "Gameplay"; }, 3.0));
    StepFrames(2);
    ASSERT_NE(GameManager::Instance, nullptr);

    ASSERT_TRUE(Play({"press UI/HUD/TopBar/PauseBtn"}));
    // Checked right after the press, while the short click can still be playing.
    EXPECT_TRUE(Find("GameManager").GetComponent<engine::AudioSource>()->IsPlaying())
        << "the dealership's buttons click";
    ASSERT_TRUE(Play({"press UI/PausePanel/MainMenu", "frames 2"}));
    EXPECT_EQ(SceneName(), "Menu");
    ASSERT_NE(MainMenu::instance, nullptr);
    EXPECT_TRUE(Shown("MenuUI/MainPage"));
    EXPECT_EQ(Store().GetInt("Coins"), won + 500 - 200) << "the coins are kept";
    EXPECT_EQ(Cash(), "60500") << "and the cash";
    // The first complaint is read only when the check fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

} // namespace
