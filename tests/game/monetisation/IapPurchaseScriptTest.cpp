/*
 * Takes purchases from the tap on a button through the sandbox store's dialog to the handler, and
 * checks the gold, the interface label, the connecting panel and the failure text. Buy() plays the
 * whole path for a product and an answer, while single tests call the handler directly or write to
 * the store's list of unfinished purchases. Gold lives in the settings singleton, so the
 * constructor sets it to a known 10 and later balances are counted from there.
 */
#include "game/monetisation/IapPurchaseScript.h"

#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettingsData.h"
#include "services/iap/IAPButton.h"
#include "services/iap/SandboxPurchaseDialog.h"
#include "services/iap/SandboxStore.h"
#include "tests/game/monetisation/MonetisationTestWorld.h"

namespace {

using engine::GameObject;

// The dealership's purchase handler with one purchase button, its connecting panel and reason label, and the
// interface's gold label.
class IapPurchaseScriptTest : public MonetisationTestWorld {
protected:
    IapPurchaseScriptTest() {
        GameSettingsData::Instance().SetGold(10);
        ui = CreateObject("UI").AddComponent<GUIManage>();
        ui->gold = CreateObject("Gold").AddComponent<engine::RichText>();
        GameObject& shop = CreateObject("Shop");
        handler = shop.AddComponent<IapPurchaseScript>();
        handler->isGamePlay = true;
        connecting = &CreateObject("Connecting", &shop);
        // Hidden at first, so that Buy() finding it active right after the tap proves that the tap
        // opened it.
        connecting->SetActive(false);
        handler->connectingPanel = connecting;
        handler->reasonText = CreateObject("Reason", &shop).AddComponent<engine::Text>();
        GameObject& buttonObject = CreateObject("Pack", &shop);
        buttonObject.AddComponent<engine::Button>();
        button = buttonObject.AddComponent<IAPButton>();
        // One frame lets the new components start before the first tap.
        StepFrames(1);
    }
    int32_t Gold() { return GameSettingsData::Instance().Gold(); }
    // A tap on the button, then the dialog answered as the player picks.
    void Buy(const std::string& productId, const std::string& choice) {
        // One button serves all products, so its id has to be set before the press.
        button->productId = productId;
        ASSERT_TRUE(button->GetGameObject().GetComponent<engine::Button>()->Press());
        EXPECT_TRUE(connecting->ActiveSelf());
        // Waits out the dialog's connecting phase, with a small margin, before looking for the
        // answer buttons.
        StepSeconds(SandboxPurchaseDialog::CONNECT_SECONDS + 0.05);
        // The choice is a path below the dialog's panel, so "Buy" names a direct child and
        // "Reasons/UserCancelled" a nested one.
        GameObject* pick = GetWorld().FindByPath("SandboxPurchaseDialog/Panel/" + choice);
        ASSERT_NE(pick, nullptr) << choice;
        ASSERT_TRUE(pick->GetComponent<engine::Button>()->Press());
        // Two frames give the answer time to reach the handler before the test looks at the
        // results.
        StepFrames(2);
    }

    GUIManage* ui = nullptr;
    IapPurchaseScript* handler = nullptr;
    GameObject* connecting = nullptr;
    IAPButton* button = nullptr;
};

TEST_F(IapPurchaseScriptTest, EachGoldPackAddsItsGoldRefreshesTheInterfaceAndClosesTheConnectingPanel) {
    const std::pair<const char*, int32_t> packs[] = {
        {"velquor_gold_pack1", 5},  {"velquor_gold_pack2", 20},  {"velquor_gold_pack3", 50},
        {"velquor_gold_pack4", 80}, {"velquor_gold_pack5", 100}, {"velquor_gold_pack6", 150}};
    for (const auto& [id, gold] : packs) {
        // The balance is read anew for each pack because gold adds up over the loop: 10 becomes
        // 15, then 35, then 85, up to 415 after the sixth.
        const int32_t before = Gold();
        Buy(id, "Buy");
        EXPECT_EQ(Gold(), before + gold) << id;
        EXPECT_EQ(ui->gold->text, std::to_string(Gold())) << id;
        EXPECT_FALSE(connecting->ActiveSelf()) << id;
    }
}

TEST_F(IapPurchaseScriptTest, ACancelledPurchaseHidesTheConnectingPanelNamesTheReasonAndGrantsNothing) {
    Buy("velquor_gold_pack6", "Cancel");
    EXPECT_EQ(Gold(), 10);
    EXPECT_FALSE(connecting->ActiveSelf());
    EXPECT_EQ(handler->reasonText->text, "UserCancelled");
}

TEST_F(IapPurchaseScriptTest, EveryFailureReasonIsShownByNameAndGrantsNothing) {
    // Turns each index below the count into a reason, which relies on the enum running from zero
    // without gaps. Gold has to stay at 10 through the whole loop.
    for (int r = 0; r < PURCHASE_FAILURE_REASON_COUNT; ++r) {
        const std::string name(PurchaseFailureReasonName(static_cast<PurchaseFailureReason>(r)));
        Buy("velquor_gold_pack3", "Reasons/" + name);
        EXPECT_EQ(handler->reasonText->text, name);
        EXPECT_EQ(Gold(), 10) << name;
    }
}

TEST_F(IapPurchaseScriptTest, AReportedProductThatIsNoGoldPackGrantsNothingAndChangesNoPanel) {
    // The panel is opened by hand first, so finding it still open shows that the handler ignored
    // the unknown product altogether.
    connecting->SetActive(true);
    handler->OnBuy(Product{{"velquor_no_such_pack", ProductType::Consumable}, {}, {}});
    EXPECT_EQ(Gold(), 10);
    EXPECT_TRUE(connecting->ActiveSelf());
}

TEST_F(IapPurchaseScriptTest,
       AGrantedPackIsConfirmedAtTheStoreAndOneAnEarlierRunLeftUnfinishedIsGrantedOnce) {
    SandboxStore& store = GetWorld().System<SandboxStore>();
    Buy("velquor_gold_pack6", "Buy");
    EXPECT_EQ(Gold(), 160);
    EXPECT_TRUE(store.Unfinished().empty()) << "granted and confirmed together";

    // Paid for in a run killed before the grant: the handler takes it when it becomes active again.
    GetWorld().System<engine::Preferences>().Store().SetString(SandboxStore::UNFINISHED_KEY,
                                                               "sandbox-9 velquor_gold_pack2\n");
    // Switching the shop off and on makes the handler ask for unfinished purchases. Doing it twice
    // with no frame in between hands the same purchase out twice before it can be confirmed.
    GameObject& shop = handler->GetGameObject();
    for (int i = 0; i < 2; ++i) {
        shop.SetActive(false);
        shop.SetActive(true);
    }
    StepFrames(1);
    // 10 plus 150 from the sixth pack plus 20 from the second gives 180; a double grant would give
    // 200.
    EXPECT_EQ(Gold(), 180) << "handed out twice before it was confirmed, granted once";
    EXPECT_TRUE(store.Unfinished().empty());
    // By now the purchase is confirmed and off the list, so becoming active again must find
    // nothing to grant.
    shop.SetActive(false);
    shop.SetActive(true);
    StepFrames(2);
    EXPECT_EQ(Gold(), 180) << "never twice";
}

TEST_F(IapPurchaseScriptTest, ANewPurchaseClearsTheReasonOfTheLastFailure) {
    Buy("velquor_gold_pack1", "Cancel");
    // Without a reason on the label first, the empty text checked below would prove nothing.
    ASSERT_EQ(handler->reasonText->text, "UserCancelled");
    Buy("velquor_gold_pack1", "Buy");
    EXPECT_EQ(handler->reasonText->text, "");
    // 10 plus 5 is 15, so the cancelled attempt added nothing.
    EXPECT_EQ(Gold(), 15);
}

} // namespace
