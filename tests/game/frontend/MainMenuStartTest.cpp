/*
 * Checks what the menu's start-up does in its first frame to the preference store, the application
 * settings and the labels. A test seeds the store, the clock or the application first and then
 * calls StartMenu(), because the start-up reads them in that one frame and a later change would
 * miss it. The stored "Start" value separates a first start from a later one, so tests of later
 * starts write 1 into it themselves. Loops that start the menu more than once clear the scene
 * after a case, since the next menu is built under the same object names. The spin countdown is
 * also tested as a plain function, without a menu.
 */
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameSettingsData.h"
#include "tests/game/frontend/MenuTestWorld.h"

#include <gtest/gtest.h>

namespace {

using MainMenuStartTest = MenuTestWorld;

// Nothing is seeded here, so the empty store itself makes this a first start. Only item 0 of hair,
// cloth and eyes and level 0 of both chapters are checked as given.
TEST_F(MainMenuStartTest, TheFirstStartStoresTheDefaultsAndOpensTheDailyReward) {
    MainMenu& menu = StartMenu();
    EXPECT_EQ(MainMenu::instance, &menu);
    EXPECT_EQ(Store().GetInt("Start"), 1);
    for (const char* key : {"Hair0", "Cloth0", "Eyes0", "Chapter1Level0", "Chapter2Level0"}) {
        EXPECT_EQ(Store().GetString(key), "Unlocked") << key;
    }
    EXPECT_FALSE(Store().HasKey("Diper0")) << "no diaper is free";
    EXPECT_FLOAT_EQ(Store().GetFloat("Volume"), 1.0f);
    EXPECT_FALSE(Store().HasKey("RewardDay")) << "the first start leaves the weekday for the first claim";
    EXPECT_TRUE(Shown("UI/DailyReward"));
    EXPECT_EQ(Store().GetInt("Day"), 0);
    // No stored quality level: the engine ends on level 1 whatever the memory chose.
    EXPECT_EQ(GetWorld().GetApplication().QualityLevel(), 1);
    EXPECT_EQ(GetWorld().GetApplication().TargetFrameRate(), 30);
    EXPECT_EQ(GetWorld().GetApplication().SleepTimeout(), engine::Application::SLEEP_NEVER);
    EXPECT_EQ(Label("UI/Cash"), "60000");
    EXPECT_EQ(Label("UI/Gold"), "0");
    EXPECT_EQ(Label("UI/Spins"), "0");
}

// The cases sit on both sides of each limit: 2048 MB is still Low and 2049 is Medium, 3072 is
// still Medium and 3073 is High.
TEST_F(MainMenuStartTest, TheQualityLabelFollowsTheDeviceMemory) {
    const struct {
        int memoryMB;
        const char* label;
    } cases[] = {{1024, "Low"},    {2048, "Low"},  {2049, "Medium"},
                 {3072, "Medium"}, {3073, "High"}, {8192, "High"}};
    for (const auto& c : cases) {
        // Emptying the store makes each case a first start, so no label from the case before can
        // satisfy the check.
        Store().DeleteAll();
        GetWorld().GetApplication().SetSystemMemoryMB(c.memoryMB);
        StartMenu();
        EXPECT_EQ(Store().GetString("Quality"), c.label) << c.memoryMB << " MB";
        GetWorld().ClearScene();
    }
}

TEST_F(MainMenuStartTest, AStoredQualityLevelIsAppliedAndAnOutOfRangeOneIsIgnored) {
    GameSettingsData::Instance().SetQualityLevel(2);
    Store().SetInt("Start", 1);
    // The application starts on a level other than the stored 2, so reading 2 afterwards shows
    // that the start-up applied it.
    GetWorld().GetApplication().SetQualityLevel(0);
    StartMenu();
    EXPECT_EQ(GetWorld().GetApplication().QualityLevel(), 2);

    GetWorld().ClearScene();
    // Level 7 is out of range, and the application keeps the 0 set on the next line. That differs
    // from a start with no stored level, which ends on 1.
    GameSettingsData::Instance().SetQualityLevel(7);
    GetWorld().GetApplication().SetQualityLevel(0);
    StartMenu();
    EXPECT_EQ(GetWorld().GetApplication().QualityLevel(), 0);
}

// Later starts compare today's weekday name with the one stored at the last advance or claim.
TEST_F(MainMenuStartTest, ANewWeekdayAdvancesTheDayOnceAndWrapsAfterTheSeventh) {
    // Days count from 0 to 6, so day 6 is the seventh and advances to 0. The claim column is what
    // the store holds before the start.
    const struct {
        const char* storedWeekday;
        int day;
        int claim;
        int dayAfter;
        bool opens;
    } cases[] = {
        {"", 0, 0, 1, true},        // never claimed since the first start: advances even on the same date
        {"Sunday", 3, 1, 4, true},  // a new weekday, however many days passed
        {"Sunday", 6, 1, 0, true},  // wraps
        {"Monday", 2, 1, 2, false}, // the same weekday (the fixture's clock is a Monday)
    };
    for (const auto& c : cases) {
        Store().DeleteAll();
        Store().SetInt("Start", 1);
        Store().SetString("RewardDay", c.storedWeekday);
        Store().SetInt("Day", c.day);
        Store().SetInt("Claim", c.claim);
        StartMenu();
        EXPECT_EQ(Store().GetInt("Day"), c.dayAfter) << c.storedWeekday << " " << c.day;
        EXPECT_EQ(Shown("UI/DailyReward"), c.opens) << c.storedWeekday << " " << c.day;
        // An advance stores today's weekday, which stops a second advance on the same day, and
        // clears the claim so that the new day can be collected.
        if (c.opens) {
            EXPECT_EQ(Store().GetString("RewardDay"), "Monday");
            EXPECT_EQ(Store().GetInt("Claim"), 0);
        } else {
            EXPECT_EQ(Store().GetInt("Claim"), 1) << "the claim of today stands";
        }
        GetWorld().ClearScene();
    }
}

// BuildMenu() gives the button the colour 0.9, 0.4, 0.1 and an Animator, so white and a disabled
// animator show that the start-up changed both.
TEST_F(MainMenuStartTest, OnTheSameWeekdayTheRewardButtonRestsInWhite) {
    Store().SetInt("Start", 1);
    Store().SetString("RewardDay", "Monday");
    StartMenu();
    engine::GameObject* button = GetWorld().FindByPath("UI/RewardBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetComponent<engine::Animator>()->Enabled());
    EXPECT_EQ(button->GetComponent<engine::Image>()->color, engine::Color::White());
}

TEST_F(MainMenuStartTest, TheSpinCountdownReadsMinutesAndSecondsUnpadded) {
    // Times are seconds since midnight and a spin comes back after 3600 of them. For the second
    // case 36000 + 3600 - 39475 leaves 125 seconds, which reads as 0:2:5 with no leading zeros.
    const struct {
        float now;
        float lastSpin;
        int spins;
        const char* shown;
    } cases[] = {
        {37800, 36000, 0, "0:30:0"},    // 10:30 after a spin at 10:00
        {39475, 36000, 0, "0:2:5"},     // 125 s left
        {39600, 36000, 0, "Available"}, // the hour is up
        {37800, 36000, 1, "Available"}, // a spin is waiting anyway
        {36000, 36000, 0, "Available"}, // no time since the spin: the day has wrapped
        {1800, 0, 0, "0:30:0"},         // never spun, half past midnight: a wait to 01:00
        {3600, 0, 0, "Available"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MainMenu::SpinCountdownText(c.now, c.lastSpin, c.spins), c.shown)
            << c.now << " " << c.lastSpin;
    }
}

TEST_F(MainMenuStartTest, TheSpinLabelsRefreshEverySecond) {
    Store().SetInt("Start", 1);
    // The last spin was at 10:00 and the clock stands at 10:30, so half an hour is left when the
    // menu starts.
    Store().SetFloat("TimeSpin", 36000.0f);
    GetWorld().GetClock().Set({2026, 3, 2, 10, 30, 0});
    StartMenu();
    EXPECT_EQ(Label("UI/TimeLeft"), "0:30:0");
    // Half a second past the second refresh keeps the check away from the moment of a refresh. Two
    // seconds have gone from 0:30:0, which leaves 0:29:58.
    StepSeconds(2.5);
    EXPECT_EQ(Label("UI/TimeLeft"), "0:29:58");
    // The spins are stored while the menu runs, so both labels can show them only by reading the
    // store again at the next refresh.
    Store().SetInt("Spin", 2);
    StepSeconds(1.0);
    EXPECT_EQ(Label("UI/TimeLeft"), "Available");
    EXPECT_EQ(Label("UI/Spins"), "2");
}

} // namespace
