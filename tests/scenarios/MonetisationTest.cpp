/*
 * Plays the loan ad and the gold packs on the dealership computer's gold page. The fixture walks
 * to the desk and opens that page, so each test starts with its buttons within reach. Loan tests
 * first wait for an ad to become ready, since the button is hidden until then, and then follow the
 * overlay until it is rewarded and closed. Purchase tests answer the sandbox store's sheet and
 * compare gold, cash and the texts on screen.
 */
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "game/monetisation/AdmobManager.h"
#include "game/ui/GUIManage.h"
#include "services/ads/AdOverlay.h"
#include "tests/scenarios/GameplaySceneWorld.h"

namespace {

// The shipped dealership with its ad manager on the simulated network, played at the computer's gold page.
class MonetisationTest : public GameplaySceneWorld {
protected:
    void SetUp() override {
        // The base SetUp has to run first, because the presses below act on the dealership scene
        // it prepares.
        GameplaySceneWorld::SetUp();
        ASSERT_NE(AdmobManager::instance, nullptr) << "the dealership scene places the ad manager";
        ASSERT_TRUE(Play({"enter Showroom/Office/ComputerDesk/UseArea", "press UI/Actions/ComputerBtn",
                          "press UI/Computer/Tabs/Gold"}));
    }
    int32_t Gold() { return GameSettingsData::Instance().Gold(); }
    bool Buy(const std::string& pack, const std::string& choice) {
        return BuyInSandboxStore("UI/Computer/Pages/Gold/" + pack, "UI/Computer/StoreConnecting", choice);
    }
};

TEST_F(MonetisationTest, TheLoanButtonAppearsOnceAnAdIsReadyAndWatchingToTheEndPaysTheLoanOnce) {
    ASSERT_TRUE(WaitFor([this] { return Shown("UI/Computer/Pages/Gold/LoanBtn"); }, 10.0))
        << "no rewarded ad became ready";
    // Cash is read after the wait for the ad, so that anything charged during that wait does not
    // upset the comparison.
    const std::string before = Cash();
    ASSERT_TRUE(Play({"press UI/Computer/Pages/Gold/LoanBtn"}));
    ASSERT_NE(FullScreenAd(), nullptr) << "the rewarded ad covers the screen";
    ASSERT_TRUE(StepUntil([this] { return FullScreenAd() && FullScreenAd()->Rewarded(); }, 15.0));
    // This is checked on the very step the reward is reported. The 0.6 seconds that follow then
    // carry the world past the half-second delay.
    EXPECT_EQ(Cash(), before) << "the loan waits half a second after the reward";
    ASSERT_TRUE(Play({"wait 0.6"}));
    // The earlier text is converted back to a number so the sum is exact: "60000" becomes 65000.
    EXPECT_EQ(GameSettingsData::Instance().Cash(),
              GameSettingsData::ConvertToDecimal(before) + Decimal(5000));
    EXPECT_TRUE(Shown(ui->loanApprovedPanel));
    ASSERT_TRUE(StepUntil([this] { return FullScreenAd() == nullptr; }, 5.0))
        << "the ad closes by itself headless";
    const std::string after = Cash();
    // Waiting on after the ad has closed would expose a second payment triggered by the closing
    // itself.
    ASSERT_TRUE(Play({"wait 2"}));
    EXPECT_EQ(Cash(), after) << "one ad, one loan";
}

TEST_F(MonetisationTest, AGoldPackBoughtInTheSandboxStoreAddsItsGoldToTheHud) {
    const int32_t before = Gold();
    ASSERT_TRUE(Buy("GoldPack6", "Buy"));
    EXPECT_EQ(Gold(), before + 150);
    // The number is searched for and not compared whole, because the HUD text may hold more than
    // the figure.
    EXPECT_NE(ui->gold->text.find(std::to_string(before + 150)), std::string::npos) << ui->gold->text;
    EXPECT_FALSE(Shown("UI/Computer/StoreConnecting"));
    EXPECT_EQ(Find("UI/Computer/Pages/Gold/GoldPack6/Price").GetComponent<engine::Text>()->text, "$14.99");
}

TEST_F(MonetisationTest, ACancelledPurchaseSaysSoAndChangesNoBalance) {
    const int32_t gold = Gold();
    const std::string cash = Cash();
    ASSERT_TRUE(Buy("GoldPack1", "Cancel"));
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Cash(), cash);
    // The connecting panel has to go after a cancel too, not only after a successful purchase.
    EXPECT_FALSE(Shown("UI/Computer/StoreConnecting"));
    EXPECT_EQ(Find("UI/Computer/PurchaseReason").GetComponent<engine::Text>()->text, "UserCancelled");
}

TEST_F(MonetisationTest, OfflineTheLoanAdShowsTheNoAdPanel) {
    // An ad must be ready before the network goes, as the loan button would otherwise not be there
    // to press.
    ASSERT_TRUE(WaitFor([this] { return Shown("UI/Computer/Pages/Gold/LoanBtn"); }, 10.0));
    ASSERT_TRUE(Play({"key N", "press UI/Computer/Pages/Gold/LoanBtn"}));
    EXPECT_TRUE(Shown("AdManager/NoAdsAvailable"));
    EXPECT_TRUE(Shown("AdNetworkStatus/Badge"));
    // Even though an ad had been ready, none may open while offline.
    EXPECT_EQ(FullScreenAd(), nullptr);
    ASSERT_TRUE(Play({"press AdManager/NoAdsAvailable/Box/Close", "key N"}));
    EXPECT_FALSE(Shown("AdManager/NoAdsAvailable"));
}

} // namespace
