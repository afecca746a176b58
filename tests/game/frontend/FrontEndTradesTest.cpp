// Coins, like cash and gold, change only in one trade of the wallet: a level or an item and the coins paid
// for it commit together, and with the store owned by another copy of the game nothing is bought, nothing is
// paid and the player is told why.
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/StoreNotices.h"
#include "tests/game/frontend/MenuTestWorld.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class FrontEndTradesTest : public MenuTestWorld {
protected:
    MainMenu& StartMenuWithNotices() {
        Build(R"({"name": "Notices", "components": [
            {"type": "StoreNotices", "notice": "Notices/StoreNotice", "noticeText": "Notices/StoreNotice/Message"}],
            "children": [{"name": "StoreNotice", "active": false, "children": [
                {"name": "Message", "components": [{"type": "Text"}]}]}]})");
        return StartMenu();
    }
    // This copy's store, opened while another copy of the game holds it.
    void LoseTheStoreToAnotherCopy() {
        Store().Flush();
        GetWorld().System<engine::Preferences>().Use(engine::PreferenceStore::InMemory());
        other_ = std::make_unique<storefiles::OtherCopy>(file_);
        ASSERT_TRUE(other_->Holds());
        GetWorld().System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(file_));
        ASSERT_FALSE(Store().CanWrite());
    }
    void UseStoreFile() {
        GetWorld().System<engine::Preferences>().Use(engine::PreferenceStore::OpenFile(file_));
    }
    std::string Notice() {
        return Shown("Notices/StoreNotice")
                   ? GetWorld().FindByPath("Notices/StoreNotice/Message")->GetComponent<engine::Text>()->text
                   : std::string();
    }

    engine::TempFolder folder_{"front-end-trades"};
    std::filesystem::path file_ = folder_ / "prefs.sqlite";
    std::unique_ptr<storefiles::OtherCopy> other_;
};

TEST_F(FrontEndTradesTest, WhileAnotherCopyOwnsTheStoreNothingIsBoughtOrPaidAndThePlayerIsTold) {
    UseStoreFile();
    SetCoins(1000);
    MainMenu& menu = StartMenuWithNotices();
    LoseTheStoreToAnotherCopy();
    menu.SelectChpater(1);
    menu.SelectLevel(3);
    menu.UnlockLevelYes();
    EXPECT_EQ(Notice(), Wallet::STORE_UNAVAILABLE_MESSAGE);
    EXPECT_FALSE(Shown("UI/NotEnoughPanelLevel"));
    menu.SelectHair(2);
    menu.BuyHair();
    EXPECT_FALSE(Shown("UI/NotEnoughPanel"));
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(Store().HasKey("Chapter1Level3"));
    EXPECT_FALSE(Store().HasKey("Hair2"));
}

TEST_F(FrontEndTradesTest, ALevelAndItsCoinsLandInOneTransaction) {
    UseStoreFile();
    SetCoins(300);
    Store().Flush();
    MainMenu& menu = StartMenuWithNotices();
    menu.SelectChpater(1);
    menu.SelectLevel(3);
    menu.UnlockLevelYes();
    Store().Flush();
    // What another start reads from the file: both, never one without the other.
    const auto reread = engine::PreferenceStore::OpenFile(file_);
    EXPECT_EQ(reread->GetInt("Coins", -1), 0);
    EXPECT_EQ(reread->GetString("Chapter1Level3"), "Unlocked");
    EXPECT_EQ(Notice(), "");
}

TEST_F(FrontEndTradesTest, NoticesLeftForThePlayerAreShownInTheMenu) {
    StartMenuWithNotices();
    GetWorld().System<engine::Preferences>().AddNotice("The saved game was damaged.");
    StepFrames(1);
    EXPECT_EQ(Notice(), "The saved game was damaged.");
}

} // namespace
