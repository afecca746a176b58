/*
 * Walks through the menu's daily reward, spin wheel and settings panels as a new player would. Ads
 * are replaced by a callback that calls the reward methods directly, so a press on an ad button
 * has its effect without any waiting or network. The tests compare three views of the same value:
 * the stored preference or setting, the label that displays it, and the component it drives. The
 * daily panel opens by itself on a first start, so tests of other panels close it first.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/RewardSystem.h"
#include "game/frontend/SpinArrow.h"
#include "game/frontend/SpinWheel.h"
#include "game/ui/AdRequests.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The shipped menu on a player's first day, with a stand-in ad manager that grants every rewarded ad of the
// wheel and the daily reward at once, on the components the real one will call.
class MenuPanelsTest : public GameplaySceneWorld {
protected:
    void SetUp() override {
        SpinWheel::isGetSpin = false;
        ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow("Menu"));
        // Over the scene's own ad manager, which installs itself as the scene is made.
        AdRequests::Install({{}, [this](const std::string& option) { Grant(option); }, {}});
        // The callback is installed before any frame runs, so requests made from the first frame
        // on already reach it.
        StepFrames(2);
        ASSERT_NE(MainMenu::instance, nullptr);
    }
    void TearDown() override {
        GameplaySceneWorld::TearDown();
        // The installed callback captures this fixture, so it is replaced with an empty set before
        // the fixture is destroyed.
        AdRequests::Install({});
        SpinWheel::isGetSpin = false;
    }
    // Turns the option string of an ad request into the matching reward call, made synchronously
    // inside the request. An option whose component is not in the scene is dropped without an
    // error. The two double-coins options belong to different classes, and the wheel's is compared
    // first.
    void Grant(const std::string& option) {
        SpinWheel* wheel = GetWorld().FindComponent<SpinWheel>();
        if (option == SpinWheel::REWARD_FREE_SPIN && wheel) {
            wheel->RewardSpin();
        } else if (option == SpinWheel::REWARD_DOUBLE_COINS && wheel) {
            wheel->RewardCoins();
        } else if (option == RewardSystem::REWARD_DOUBLE_COINS && MainMenu::instance->rewardSystem) {
            MainMenu::instance->rewardSystem->RewardDoubleCoins();
        }
    }
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    std::string TextAt(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }
};

TEST_F(MenuPanelsTest, TheFirstDaysRewardIsClaimedAndDoubledFromThePanelTheMenuOpens) {
    ASSERT_TRUE(Shown("MenuUI/DailyRewardPanel")) << "a first start opens the daily reward";
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Claim", "wait 1.1"}));
    EXPECT_EQ(TextAt("MenuUI/TopBar/Cash/Value"), "60500") << "the menu's balance follows";
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Congrats/Card/Double"}));
    // The first claim took 60000 to 60500, and doubling pays the same 500 once more. The badge
    // therefore shows 1000, the whole of the reward and not just the second half.
    EXPECT_EQ(GameSettingsData::Instance().Cash().ToString(), "61000");
    EXPECT_EQ(TextAt("MenuUI/DailyRewardPanel/Congrats/Card/Badge/Amount"), "1000");
    ASSERT_TRUE(
        Play({"press MenuUI/DailyRewardPanel/Congrats/Card/Close", "press MenuUI/DailyRewardPanel/Back"}));
    EXPECT_FALSE(Shown("MenuUI/DailyRewardPanel"));

    engine::GameObject& button = Find("MenuUI/MainPage/DailyReward");
    EXPECT_FALSE(button.GetComponent<engine::Animator>()->Enabled()) << "nothing new to claim today";
    // With its animator off, the button must also be back at plain white and not stuck on a tint
    // from the middle of the animation.
    EXPECT_EQ(button.GetComponent<engine::Image>()->color, engine::Color::White());
    ASSERT_TRUE(Play({"press MenuUI/MainPage/DailyReward"}));
    // Opening the panel again on the same day must not allow a second claim.
    EXPECT_FALSE(Find("MenuUI/DailyRewardPanel/Claim").GetComponent<engine::Button>()->IsInteractable());
    EXPECT_EQ(TextAt("MenuUI/DailyRewardPanel/Day1/Caption"), "CLAIMED");
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(MenuPanelsTest, TheWheelOpensWithAFreeSpinPaysItsWinAndDoublesIt) {
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Back", "press MenuUI/MainPage/Wheel"}));
    ASSERT_TRUE(Shown("MenuUI/SpinWheelPanel"));
    EXPECT_EQ(Store().GetInt("Spin"), 1) << "the first opening after one o'clock grants a spin";
    ASSERT_TRUE(Play({"press MenuUI/SpinWheelPanel/SpinButton"}));
    SpinWheel& wheel = *Find("MenuUI/SpinWheelPanel").GetComponent<SpinWheel>();
    ASSERT_TRUE(StepUntil([&] { return Shown("MenuUI/SpinWheelPanel/WinPanel"); }, 15.0));
    // The prize is read from the wheel because the test does not fix where it stops. Later checks
    // are expressed through it: with a win of 50, the store holds 50 coins and then 100 after
    // doubling.
    const int win = wheel.spinReward;
    EXPECT_GT(win, 0);
    EXPECT_EQ(Store().GetInt("Coins"), win);
    StepSeconds(1.1);
    EXPECT_EQ(TextAt("MenuUI/TopBar/Coins/Value"), std::to_string(win));
    EXPECT_TRUE(Shown("MenuUI/SpinWheelPanel/Waiting")) << "the next free spin is an hour away";

    ASSERT_TRUE(Play({"press MenuUI/SpinWheelPanel/WinPanel/Card/Double"}));
    // Doubling adds the prize a second time. It does not multiply the whole balance, though the
    // two agree here because the player began with no coins.
    EXPECT_EQ(Store().GetInt("Coins"), 2 * win);
    ASSERT_TRUE(Play(
        {"press MenuUI/SpinWheelPanel/WinPanel/Card/Close", "press MenuUI/SpinWheelPanel/NoSpins/WatchAd"}));
    // The free spin has been spent, so the count goes from 0 to 1.
    EXPECT_EQ(Store().GetInt("Spin"), 1) << "an ad gives a further spin";
    ASSERT_TRUE(Play({"press MenuUI/SpinWheelPanel/Back"}));
    EXPECT_FALSE(Shown("MenuUI/SpinWheelPanel"));
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(MenuPanelsTest, SettingsChangeTheMenusLanguageAndItsMusicAtOnce) {
    ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Back", "press MenuUI/MainPage/Settings",
                      "press MenuUI/SettingsPanel/Russian"}));
    EXPECT_EQ(Store().GetString("Language"), "Russian");
    EXPECT_EQ(TextAt("MenuUI/MainPage/Play/Label"), "Играть") << "the page under the panel changes too";
    EXPECT_EQ(TextAt("MenuUI/SettingsPanel/Title"), "Настройки");

    // The effects volume is set through the settings data and the music through the panel's
    // slider, covering both routes. The values differ so that a source listening to the wrong
    // setting would fail: 0.25 belongs to the music object and 0.5 to the menu's own source.
    GameSettingsData::Instance().SetSFXVolume(0.5f);
    Find("MenuUI/SettingsPanel/Music").GetComponent<engine::Slider>()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Find("Music").GetComponent<engine::AudioSource>()->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(Find("MenuUI").GetComponent<engine::AudioSource>()->Volume(), 0.5f);
    ASSERT_TRUE(Play({"press MenuUI/SettingsPanel/High"}));
    // The quality button acts on the application itself, so the level is read from there and not
    // from a saved setting.
    EXPECT_EQ(GetWorld().GetApplication().QualityLevel(), 2);
    ASSERT_TRUE(Play({"press MenuUI/SettingsPanel/Back"}));
    EXPECT_FALSE(Shown("MenuUI/SettingsPanel"));
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

} // namespace
