/*
 * Plays the menu's rewarded spin ad and its gold shop from button press to saved balance. The
 * fixture loads the menu directly and closes the daily panel, then each test sends presses through
 * Play or Buy and reads the result from the preference store, the settings data and the labels on
 * screen. Ads and purchases finish over several frames, so the tests step the world until a
 * condition holds, with a time limit. Grants are checked for happening once as well as for
 * happening at all.
 */
#include "engine/data/SceneManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/SpinWheel.h"
#include "game/monetisation/AdmobManager.h"
#include "services/ads/AdOverlay.h"
#include "services/iap/SandboxStore.h"
#include "tests/scenarios/GameplaySceneWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The shipped menu with its own ad manager on the simulated network and the sandbox store behind its shop,
// played as a player presses it, the first day's reward panel closed.
class MenuMonetisationTest : public GameplaySceneWorld {
protected:
    void SetUp() override {
        // A static flag outlives the world of one test, so it is cleared before the menu loads and
        // again after teardown to keep tests independent of their order.
        SpinWheel::isGetSpin = false;
        // The base SetUp is not called here: the menu is loaded in place of the scene it would
        // bring up.
        ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow("Menu"));
        StepFrames(2);
        ASSERT_NE(MainMenu::instance, nullptr);
        ASSERT_NE(AdmobManager::instance, nullptr) << "the menu places the ad manager";
        ASSERT_TRUE(Play({"press MenuUI/DailyRewardPanel/Back"}));
    }
    void TearDown() override {
        GameplaySceneWorld::TearDown();
        SpinWheel::isGetSpin = false;
    }
    engine::PreferenceStore& Store() { return GetWorld().System<engine::Preferences>().Store(); }
    std::string TextAt(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }
    int32_t Gold() { return GameSettingsData::Instance().Gold(); }
    // On the shop page.
    bool Buy(const std::string& pack, const std::string& choice) {
        // The pack is a child of the shop page, and the choice names what to press in the store's
        // sheet: "Buy", "Cancel", or a path such as "Reasons/PaymentDeclined".
        return BuyInSandboxStore("MenuUI/ShopPage/" + pack, "MenuUI/ShopPage/StoreConnecting", choice);
    }
};

TEST_F(MenuMonetisationTest, WithNoSpinLeftARewardedAdWatchedToTheEndGivesTheWheelOneSpin) {
    // The spin already in hand has to be used up first, because the ad offer under NoSpins is what
    // this test needs on screen.
    ASSERT_TRUE(Play({"press MenuUI/MainPage/Wheel", "press MenuUI/SpinWheelPanel/SpinButton"}));
    ASSERT_TRUE(StepUntil([&] { return Shown("MenuUI/SpinWheelPanel/WinPanel"); }, 15.0));
    ASSERT_TRUE(Play({"press MenuUI/SpinWheelPanel/WinPanel/Card/Close"}));
    ASSERT_EQ(Store().GetInt("Spin"), 0);
    ASSERT_TRUE(Shown("MenuUI/SpinWheelPanel/NoSpins"));
    ASSERT_TRUE(WaitFor([] { return AdmobManager::instance->AnyRewardedReady(); }, 10.0))
        << "no rewarded ad became ready";

    ASSERT_TRUE(Play({"press MenuUI/SpinWheelPanel/NoSpins/WatchAd"}));
    ASSERT_NE(FullScreenAd(), nullptr) << "the rewarded ad covers the screen";
    EXPECT_EQ(Store().GetInt("Spin"), 0) << "nothing before the ad has been watched";
    // The overlay is tested for null on each step, since it can be gone by the time the condition
    // is evaluated.
    ASSERT_TRUE(StepUntil([this] { return FullScreenAd() && FullScreenAd()->Rewarded(); }, 15.0));
    // The reward may reach the store some frames after the ad reports it, so up to two seconds are
    // allowed.
    ASSERT_TRUE(StepUntil([this] { return Store().GetInt("Spin") == 1; }, 2.0)) << "the spin the ad promised";
    EXPECT_TRUE(Shown("MenuUI/SpinWheelPanel/SpinButton"));
    EXPECT_FALSE(Shown("MenuUI/SpinWheelPanel/NoSpins"));
    EXPECT_EQ(TextAt("MenuUI/SpinWheelPanel/SpinsBox/Value"), "1");
    ASSERT_TRUE(StepUntil([this] { return FullScreenAd() == nullptr; }, 5.0)) << "the ad closes by itself";
    // Two more seconds after the ad has closed give a second grant time to show up, which would
    // make the count 2.
    ASSERT_TRUE(Play({"wait 2"}));
    EXPECT_EQ(Store().GetInt("Spin"), 1) << "one ad, one spin";
}

TEST_F(MenuMonetisationTest, TheShopsGoldPacksShowTheStoresPricesAndABoughtOneAddsItsGoldOnce) {
    ASSERT_TRUE(Play({"press MenuUI/MainPage/GoldShop"}));
    EXPECT_EQ(TextAt("MenuUI/ShopPage/GoldPack1/Price"), "$0.99");
    EXPECT_EQ(TextAt("MenuUI/ShopPage/GoldPack6/Price"), "$14.99");
    EXPECT_EQ(TextAt("MenuUI/ShopPage/GoldPack6/Name"), "150 Gold");
    const int32_t before = Gold();
    ASSERT_TRUE(Buy("GoldPack6", "Buy"));
    EXPECT_EQ(Gold(), before + 150);
    EXPECT_FALSE(Shown("MenuUI/ShopPage/StoreConnecting"));
    EXPECT_TRUE(GetWorld().System<SandboxStore>().Unfinished().empty()) << "granted and confirmed";
    // The balance is checked at once above, but the top bar's figure only after 1.1 seconds,
    // because the label catches up later.
    StepSeconds(1.1);
    EXPECT_EQ(TextAt("MenuUI/TopBar/Gold/Value"), std::to_string(before + 150));

    // The gold bought pays for cash at once.
    ASSERT_TRUE(Play({"press MenuUI/ShopPage/Pack0"}));
    // Only a decrease is required, so the test does not depend on what the cash pack costs in
    // gold.
    EXPECT_LT(Gold(), before + 150);
    EXPECT_FALSE(Shown("MenuUI/ShopPage/NotEnoughGold"));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(MenuMonetisationTest, ACancelledOrFailedPurchaseSaysWhyAndChangesNoBalance) {
    // Both balances are taken once, before any purchase, so the later comparisons cover all the
    // failed attempts together.
    const int32_t gold = Gold();
    const std::string cash = GameSettingsData::Instance().Cash().ToString();
    ASSERT_TRUE(Play({"press MenuUI/MainPage/GoldShop"}));
    ASSERT_TRUE(Buy("GoldPack1", "Cancel"));
    EXPECT_EQ(TextAt("MenuUI/ShopPage/PurchaseReason"), "UserCancelled");
    EXPECT_FALSE(Shown("MenuUI/ShopPage/StoreConnecting"));
    // A second failure with a different cause shows that the reason text is replaced and does not
    // keep the earlier "UserCancelled".
    ASSERT_TRUE(Buy("GoldPack3", "Reasons/PaymentDeclined"));
    EXPECT_EQ(TextAt("MenuUI/ShopPage/PurchaseReason"), "PaymentDeclined");
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(GameSettingsData::Instance().Cash().ToString(), cash);

    // Offline the store cannot be reached: the purchase fails at once, without its sheet.
    ASSERT_TRUE(Play({"key N", "press MenuUI/ShopPage/GoldPack2", "frames 2"}));
    EXPECT_EQ(GetWorld().FindByPath("SandboxPurchaseDialog"), nullptr);
    EXPECT_EQ(TextAt("MenuUI/ShopPage/PurchaseReason"), "PurchasingUnavailable");
    EXPECT_EQ(Gold(), gold);
}

// Paid for in a run that ended before the grant: the menu's purchase handler grants it as the menu opens.
TEST_F(MenuMonetisationTest, APackAnEarlierRunPaidForButNeverGrantedComesInWhenTheMenuOpens) {
    const int32_t before = Gold();
    // The record is one line holding a transaction id, a space and a product id, ended by a
    // newline. The third pack is worth 50 gold, hence before + 50 below.
    Store().SetString(SandboxStore::UNFINISHED_KEY, "sandbox-4 velquor_gold_pack3\n");
    // SetUp has already opened the menu once without this record, so it is loaded again to make
    // the purchase handler start with the record present.
    ASSERT_TRUE(GetWorld().System<engine::SceneManager>().LoadNow("Menu"));
    StepFrames(2);
    EXPECT_EQ(Gold(), before + 50);
    // The record has to be cleared along with the grant, or the next opening of the menu would
    // find it and pay again.
    EXPECT_TRUE(GetWorld().System<SandboxStore>().Unfinished().empty());
    StepSeconds(1.1);
    EXPECT_EQ(TextAt("MenuUI/TopBar/Gold/Value"), std::to_string(before + 50));
}

} // namespace
