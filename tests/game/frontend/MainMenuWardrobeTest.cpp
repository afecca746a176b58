/*
 * Plays through the wardrobe with the menu's Select, Buy and Play methods. Selecting an item only
 * changes the model on the character and the buttons around it, while buying takes coins, marks
 * the item "Unlocked" under its own key and stores its index under the category's key. Play goes
 * back to the stored indices, so an item that was merely tried on is dropped. Tests set the coins
 * after StartMenu() and before buying, and the expected sums come from the price lists in
 * MenuTestWorld::BuildMenu().
 */
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameSettingsData.h"
#include "tests/game/frontend/MenuTestWorld.h"

#include <gtest/gtest.h>

namespace {

class MainMenuWardrobeTest : public MenuTestWorld {
protected:
    // The path must name an object that has an Image, because neither lookup is checked before
    // use.
    std::string Picture(const std::string& button) {
        return GetWorld().FindByPath(button)->GetComponent<engine::Image>()->GetPicture().name;
    }
    // The one model of a category the character wears, or -1.
    int Worn(const std::string& folder, const std::string& prefix, int count) {
        int worn = -1;
        // The loop runs to the end instead of stopping at the first hit, so that a second active
        // model is noticed.
        for (int i = 0; i < count; ++i) {
            if (Shown("Baby/" + folder + "/" + prefix + std::to_string(i))) {
                EXPECT_EQ(worn, -1) << "two " << prefix << " models at once";
                worn = i;
            }
        }
        return worn;
    }
};

TEST_F(MainMenuWardrobeTest, TappingALockedItemTriesItOnWithoutChoosingIt) {
    MainMenu& menu = StartMenu();
    menu.SelectHair(2);
    EXPECT_EQ(Worn("Hairs", "Hair", 4), 2);
    EXPECT_TRUE(Shown("UI/BuyHair"));
    EXPECT_FALSE(Shown("UI/Next"));
    // The default of -1 tells a missing key from a stored 0: trying on hair 2 has written no
    // choice at all.
    EXPECT_EQ(Store().GetInt("Hair", -1), -1) << "the stored choice stays on the last owned item";
    EXPECT_TRUE(Shown("UI/Hair/Hair2/Lock")) << "child 1 of a hair button is its lock";
    EXPECT_FALSE(Shown("UI/Hair/Hair0/Lock"));
    EXPECT_EQ(Picture("UI/Hair/Hair2"), "wardrobe/Locked");
    EXPECT_EQ(Picture("UI/Hair/Hair0"), "wardrobe/Owned");
}

TEST_F(MainMenuWardrobeTest, ATapHidesTheOtherCategoriesBuyButtons) {
    // The button of the tapped category is in neither list, so its state is left unchecked. The
    // first three rows spare the diaper button, and a diaper tap hides none of the others.
    const struct {
        void (MainMenu::*select)(int);
        std::vector<const char*> hidden;
        std::vector<const char*> kept;
    } cases[] = {
        {&MainMenu::SelectHair, {"UI/BuyEyes", "UI/BuyCloth"}, {"UI/BuyDiper"}},
        {&MainMenu::SelectCloth, {"UI/BuyEyes", "UI/BuyHair"}, {"UI/BuyDiper"}},
        {&MainMenu::SelectEyes, {"UI/BuyCloth", "UI/BuyHair"}, {"UI/BuyDiper"}},
        {&MainMenu::SelectDiper, {}, {"UI/BuyEyes", "UI/BuyCloth", "UI/BuyHair"}},
    };
    MainMenu& menu = StartMenu();
    for (const auto& c : cases) {
        // All four buttons are switched on again before each tap, so a hidden one was hidden by
        // this tap and not by an earlier case.
        for (const char* buy : {"UI/BuyHair", "UI/BuyCloth", "UI/BuyEyes", "UI/BuyDiper"}) {
            GetWorld().FindByPath(buy)->SetActive(true);
        }
        (menu.*c.select)(0);
        for (const char* buy : c.hidden) {
            EXPECT_FALSE(Shown(buy)) << buy;
        }
        for (const char* buy : c.kept) {
            EXPECT_TRUE(Shown(buy)) << buy;
        }
    }
}

TEST_F(MainMenuWardrobeTest, BuyingWithExactlyThePriceOwnsAndChoosesTheItem) {
    MainMenu& menu = StartMenu();
    // Hair 2 costs exactly 250, so this fails if the price check asks for more coins than the
    // price.
    SetCoins(250);
    menu.SelectHair(2);
    menu.BuyHair();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Store().GetString("Hair2"), "Unlocked");
    EXPECT_EQ(Store().GetInt("Hair"), 2);
    EXPECT_FALSE(Shown("UI/BuyHair"));
    EXPECT_TRUE(Shown("UI/Next"));
    EXPECT_FALSE(Shown("UI/Hair/Hair2/Lock"));
    EXPECT_EQ(Picture("UI/Hair/Hair2"), "wardrobe/Owned");
    EXPECT_EQ(Label("UI/Coins"), "0");
}

TEST_F(MainMenuWardrobeTest, BuyingWithTooFewCoinsShowsThePanelHidesTheCharacterAndTakesNothing) {
    MainMenu& menu = StartMenu();
    // Cloth 3 costs 450, so the player is one coin short.
    SetCoins(449);
    menu.SelectCloth(3);
    menu.BuyCloth();
    EXPECT_TRUE(Shown("UI/NotEnoughPanel"));
    EXPECT_FALSE(Shown("Baby"));
    EXPECT_EQ(Coins(), 449);
    EXPECT_FALSE(Store().HasKey("Cloth3"));
    // Worn() looks at each model's own active flag, which is why it still finds the model although
    // the whole character is hidden.
    EXPECT_EQ(Worn("Cloths", "Cloth", 4), 3) << "the category is still redrawn on the tried item";
}

TEST_F(MainMenuWardrobeTest, DiapersAreBoughtOnTheirOwnAndAFreeItemCostsNothing) {
    MainMenu& menu = StartMenu();
    EXPECT_TRUE(Shown("UI/Diper/Diper0/Lock")) << "child 0 of a diaper button is its lock";
    // Diaper 0 has price 0 but is locked after a first start, so it still has to be bought, and
    // that works with no coins.
    menu.SelectDiper(0);
    EXPECT_TRUE(Shown("UI/BuyDiper"));
    menu.BuyDiper();
    EXPECT_EQ(Store().GetString("Diper0"), "Unlocked");
    EXPECT_EQ(Store().GetInt("Diper"), 0);
    EXPECT_FALSE(Shown("UI/Diper/Diper0/Lock"));
    EXPECT_EQ(Picture("UI/Diper/Diper0"), "") << "diaper buttons keep their own look";
    EXPECT_EQ(Coins(), 0);
}

TEST_F(MainMenuWardrobeTest, PlayDressesTheCharacterInTheStoredChoicesAndHidesTheMainCharacter) {
    MainMenu& menu = StartMenu();
    SetCoins(1000);
    menu.SelectEyes(2);
    menu.BuyEyes();
    EXPECT_EQ(Store().GetInt("Eyes"), 2);
    // Pair 3 is tried on after pair 2 was bought, so the worn and the stored choice differ when
    // Play is called.
    menu.SelectEyes(3);
    EXPECT_EQ(Worn("EyesModels", "Eyes", 4), 3) << "trying on another pair";
    menu.Play();
    EXPECT_EQ(Worn("EyesModels", "Eyes", 4), 2);
    EXPECT_EQ(Worn("Hairs", "Hair", 4), 0);
    EXPECT_FALSE(Shown("MainBaby"));
    // Only the bought pair is paid for: 1000 - 160 = 840.
    EXPECT_EQ(Coins(), 840);
}

TEST_F(MainMenuWardrobeTest, TheViewChoiceIsStoredAsThePlayerType) {
    MainMenu& menu = StartMenu();
    // Type 1 comes first, so that the 0 read afterwards has to come from the second call and not
    // from a default.
    menu.SelectPlayer(1);
    EXPECT_EQ(GameSettingsData::Instance().PlayerType(), 1);
    menu.SelectPlayer(0);
    EXPECT_EQ(GameSettingsData::Instance().PlayerType(), 0);
}

} // namespace
