/*
 * Checks the menu's level slots: choosing a chapter sets the locks and the highlight from the
 * store, and tapping a slot selects it, offers to unlock it or says that more are coming. An
 * unlocked level is a string under a key such as "Chapter1Level3", with levels counted from 0,
 * while "Chapter1Level" holds the selected index as a number. Unlocking goes through coins or an
 * ad reward. SelectChpater has to come before the level calls, which do nothing without a chapter.
 */
#include "engine/core/World.h"
#include "game/ui/AdRequests.h"
#include "tests/game/frontend/MenuTestWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class MainMenuLevelsTest : public MenuTestWorld {
protected:
    bool Locked(int slot) { return Shown("UI/Levels/Level" + std::to_string(slot) + "/Lock"); }
    // The slots whose highlight is up.
    std::vector<int> Lit() {
        // A list and not a single index, so a test also notices two highlights at once or none.
        std::vector<int> lit;
        for (int i = 0; i < SLOTS; ++i) {
            if (Shown("UI/Shines/Shine" + std::to_string(i))) {
                lit.push_back(i);
            }
        }
        return lit;
    }
};

TEST_F(MainMenuLevelsTest, AChapterShowsItsUnlockedLevelsAndLightsTheHighest) {
    Store().SetString("Chapter1Level3", "Unlocked");
    MainMenu& menu = StartMenu();
    menu.SelectChpater(1);
    EXPECT_EQ(menu.TotalLevels, CHAPTER1_LEVELS);
    // Level 0 is open with nothing stored for it. Levels 1 and 2 stay locked although 3 is open,
    // so each level's lock is its own and not worked out from the highest one.
    const std::vector<bool> locks{false, true, true, false, true, true, true, true};
    for (int i = 0; i < SLOTS; ++i) {
        EXPECT_EQ(Locked(i), locks[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(Lit(), std::vector<int>{3});

    menu.SelectChpater(2);
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Locked(3)) << "chapter 2 keeps levels of its own";
    EXPECT_EQ(Lit(), std::vector<int>{0});
}

TEST_F(MainMenuLevelsTest, AnUnlockedSlotBeyondTheChapterKeepsTheHighlightOnItsLastLevel) {
    Store().SetString("Chapter2Level6", "Unlocked");
    MainMenu& menu = StartMenu();
    menu.SelectChpater(2);
    // The stored slot 6 lies past the chapter's end, so the index is held to the last level, the
    // count less one.
    EXPECT_EQ(menu.levelIndex, CHAPTER2_LEVELS - 1);
    EXPECT_EQ(Lit(), std::vector<int>{CHAPTER2_LEVELS - 1});
}

TEST_F(MainMenuLevelsTest, TappingASlotSelectsOffersToUnlockOrSaysMoreAreComing) {
    MainMenu& menu = StartMenu();
    menu.SelectChpater(1);

    menu.SelectLevel(0);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Store().GetInt("Chapter1Level", -1), 0);
    EXPECT_EQ(Lit(), std::vector<int>{0});

    menu.SelectLevel(3);
    EXPECT_TRUE(Shown("UI/LockedLevelPanel"));
    EXPECT_EQ(Label("UI/LockedLevelPanel/Price"), "YOU NEED 300 COINS TO UNLOCK THIS LEVEL.");
    // The index moves to the locked level because that is the one UnlockLevelYes will buy, while
    // the highlight stays on the selected one.
    EXPECT_EQ(menu.levelIndex, 3);
    EXPECT_EQ(Lit(), std::vector<int>{0}) << "a locked level is not selected";

    // Slot 7 is past the last level of chapter 1, so there is nothing to buy and the index goes
    // back from 3 to 0.
    menu.SelectLevel(7);
    EXPECT_TRUE(Shown("UI/Coming"));
    EXPECT_EQ(menu.levelIndex, 0) << "back on the highest unlocked level";
    EXPECT_EQ(Lit(), std::vector<int>{0});
}

TEST_F(MainMenuLevelsTest, UnlockingWithCoinsTakesThePriceOrShowsThePanelAndTakesNothing) {
    MainMenu& menu = StartMenu();
    menu.SelectChpater(1);
    menu.SelectLevel(3);
    // One coin short of the price of 300.
    SetCoins(299);
    menu.UnlockLevelYes();
    EXPECT_TRUE(Shown("UI/NotEnoughPanelLevel"));
    EXPECT_EQ(Coins(), 299);
    EXPECT_TRUE(Locked(3));
    EXPECT_FALSE(Store().HasKey("Chapter1Level3"));

    SetCoins(300);
    // The failed try left the index on 3, so the same level is bought without tapping it again.
    // Having exactly the price is enough.
    menu.UnlockLevelYes();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Store().GetString("Chapter1Level3"), "Unlocked");
    // Buying a level also selects it.
    EXPECT_EQ(Store().GetInt("Chapter1Level"), 3);
    EXPECT_FALSE(Locked(3));
    EXPECT_EQ(Lit(), std::vector<int>{3});
    EXPECT_EQ(Label("UI/Coins"), "0");
}

TEST_F(MainMenuLevelsTest, TheAdRewardUnlocksTheChosenLevelFree) {
    std::vector<std::string> asked;
    // Of the three hooks only the second is filled; it notes the option asked for, and no ad runs.
    AdRequests::Install({{}, [&asked](const std::string& option) { asked.push_back(option); }, {}});
    MainMenu& menu = StartMenu();
    menu.SelectChpater(2);
    menu.SelectLevel(2);
    menu.WatchAdToUnlockLevel();
    EXPECT_EQ(asked, std::vector<std::string>{"UnlockLevel"});
    EXPECT_FALSE(Store().HasKey("Chapter2Level2")) << "asking for the ad grants nothing";

    // Put up by hand so that the reward can be seen to close it.
    GetWorld().FindByPath("UI/NotEnoughPanelLevel")->SetActive(true);
    menu.RewardUnlockLevel();
    EXPECT_EQ(Store().GetString("Chapter2Level2"), "Unlocked");
    EXPECT_EQ(Store().GetInt("Chapter2Level"), 2);
    EXPECT_FALSE(Shown("UI/NotEnoughPanelLevel"));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(MainMenuLevelsTest, WithoutAChapterTheLevelOperationsDoNothing) {
    MainMenu& menu = StartMenu();
    SetCoins(1000);
    menu.SelectLevel(2);
    // The index is set by hand and there are coins to spend, so the test turns on the missing
    // chapter and not on a missing level or price.
    menu.levelIndex = 2;
    menu.UnlockLevelYes();
    menu.RewardUnlockLevel();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(Shown("UI/LockedLevelPanel"));
    EXPECT_FALSE(Store().HasKey("Chapter1Level2"));
    EXPECT_TRUE(Lit().empty());
}

TEST_F(MainMenuLevelsTest, TheCoinsAdRewardAddsFiveHundredAndBringsTheCharacterBack) {
    MainMenu& menu = StartMenu();
    SetCoins(40);
    GetWorld().FindByPath("Baby")->SetActive(false);
    GetWorld().FindByPath("UI/NotEnoughPanel")->SetActive(true);
    menu.RewardCoins();
    // 40 coins and the 500 of the reward.
    EXPECT_EQ(Coins(), 540);
    EXPECT_EQ(Label("UI/Coins"), "540");
    EXPECT_FALSE(Shown("Baby")) << "a quarter of a second later";
    // The character returns only as time passes; 0.3 s is just beyond the quarter second.
    StepSeconds(0.3);
    EXPECT_TRUE(Shown("Baby"));
    EXPECT_FALSE(Shown("UI/NotEnoughPanel"));
}

} // namespace
