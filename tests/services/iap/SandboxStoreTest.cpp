/*
 * Plays purchases through a shop button, the sandbox store and its dialog, and checks what the
 * button's listener hears. A tap opens the dialog, which needs CONNECT_SECONDS to connect before
 * the tests press Buy or a failure reason, and the outcome arrives in a later frame. Paid
 * purchases stay in the world's preferences until they are confirmed. A second store made on the
 * same world can therefore stand for the next start of the game.
 */
#include "services/iap/SandboxStore.h"

#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "services/iap/IAPButton.h"
#include "services/iap/IapTypes.h"
#include "services/iap/SandboxPurchaseDialog.h"
#include "tests/support/AdTestWorld.h"

#include <optional>
#include <vector>

namespace {

using engine::GameObject;

// Hears a purchase button as the game's purchase handler would.
class RecordingListener : public engine::Component, public PurchaseListener {
public:
    int connecting = 0;
    std::vector<std::string> completed;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed;

    void ConnectingToAppStore() override { ++connecting; }
    void BuyComplete(const Product& product) override { completed.push_back(product.definition.id); }
    void BuyFailed(const Product& product, PurchaseFailureReason reason) override {
        failed.emplace_back(product.definition.id, reason);
    }
};

class SandboxStoreTest : public AdTestWorld {
protected:
    SandboxStoreTest() {
        RegisterIapTypes();
        Network().UseSettings(InstantSettings());
        GameObject& shop = CreateObject("Shop");
        // The listener sits on the button's parent and is not handed to the button, which has to
        // find it from there.
        listener = shop.AddComponent<RecordingListener>();
        GameObject& buttonObject = CreateObject("Pack6", &shop);
        buttonObject.AddComponent<engine::Button>();
        button = buttonObject.AddComponent<IAPButton>();
        button->productId = "velquor_gold_pack6";
        StepFrames(1);
    }
    // Null while no dialog is open, which the tests also use to tell whether a purchase is still
    // on screen.
    SandboxPurchaseDialog* Dialog() {
        GameObject* root = GetWorld().FindByPath("SandboxPurchaseDialog");
        return root ? root->GetComponent<SandboxPurchaseDialog>() : nullptr;
    }
    void Tap() { button->GetGameObject().GetComponent<engine::Button>()->Press(); }
    // A tap, then the dialog's Buy once it has connected.
    void BuyAtTheDialog() {
        Tap();
        // The extra 0.05 s makes sure the connecting time has passed, whatever the frame length
        // rounds to.
        StepSeconds(SandboxPurchaseDialog::CONNECT_SECONDS + 0.05);
        GameObject* buy = GetWorld().FindByPath("SandboxPurchaseDialog/Panel/Buy");
        // A failed ASSERT leaves only this helper and the calling test runs on, so callers check
        // the result of the purchase themselves.
        ASSERT_NE(buy, nullptr);
        ASSERT_TRUE(buy->GetComponent<engine::Button>()->Press());
        StepFrames(1);
    }
    SandboxStore& Store() { return GetWorld().System<SandboxStore>(); }
    engine::PreferenceStore& Prefs() { return GetWorld().System<engine::Preferences>().Store(); }

    RecordingListener* listener = nullptr;
    IAPButton* button = nullptr;
};

TEST_F(SandboxStoreTest, TheCatalogueSellsTheSixGoldPacks) {
    const auto& catalogue = GetWorld().System<SandboxStore>().Catalogue();
    // Has to be an ASSERT, because the loop below indexes six entries. Ids count from 1 and the
    // index from 0, so entry 0 is velquor_gold_pack1.
    ASSERT_EQ(catalogue.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(catalogue[static_cast<size_t>(i)].definition.id,
                  "velquor_gold_pack" + std::to_string(i + 1));
        EXPECT_FALSE(catalogue[static_cast<size_t>(i)].metadata.localizedPriceString.empty());
    }
}

TEST_F(SandboxStoreTest, ATapConnectsShowsTheDialogAndACompletedPurchaseArrivesTheFrameAfter) {
    Tap();
    EXPECT_EQ(listener->connecting, 1);
    ASSERT_NE(Dialog(), nullptr);
    StepSeconds(SandboxPurchaseDialog::CONNECT_SECONDS + 0.05);
    ASSERT_TRUE(Dialog()->Connected());
    GameObject* buy = GetWorld().FindByPath("SandboxPurchaseDialog/Panel/Buy");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(listener->completed.empty()) << "the outcome comes back asynchronously";
    StepFrames(1);
    EXPECT_EQ(listener->completed, std::vector<std::string>{"velquor_gold_pack6"});
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(SandboxStoreTest, EveryFailureReasonOfTheDialogReachesTheListenerByName) {
    // Turns each number from 0 up into a reason, so the enumerators must run without gaps up to
    // the count.
    for (int r = 0; r < PURCHASE_FAILURE_REASON_COUNT; ++r) {
        const auto reason = static_cast<PurchaseFailureReason>(r);
        listener->failed.clear();
        Tap();
        StepSeconds(SandboxPurchaseDialog::CONNECT_SECONDS + 0.05);
        // The dialog's reason buttons are found by PurchaseFailureReasonName, so the object names
        // and that function have to change together.
        GameObject* pick = GetWorld().FindByPath("SandboxPurchaseDialog/Panel/Reasons/" +
                                                 std::string(PurchaseFailureReasonName(reason)));
        ASSERT_NE(pick, nullptr) << PurchaseFailureReasonName(reason);
        ASSERT_TRUE(pick->GetComponent<engine::Button>()->Press());
        // The dialog must be gone before the next round, or its tap would fail with
        // ExistingPurchasePending.
        StepFrames(2);
        ASSERT_EQ(listener->failed.size(), 1u);
        EXPECT_EQ(listener->failed[0].second, reason);
        EXPECT_TRUE(listener->completed.empty());
    }
}

TEST_F(SandboxStoreTest, ThePurchaseFailsWithoutADialogWhenItCannotStart) {
    struct Case {
        const char* what;
        // Runs after the network is back online and the product id is set, so a case can upset
        // that state or open a purchase first.
        std::function<void()> arrange;
        std::string productId;
        PurchaseFailureReason reason;
    };
    const Case cases[] = {
        {"offline", [this] { Network().SetOnline(false); }, "velquor_gold_pack6",
         PurchaseFailureReason::PurchasingUnavailable},
        {"unknown product", [] {}, "velquor_gold_pack9", PurchaseFailureReason::ProductUnavailable},
        {"another purchase open", [this] { Tap(); }, "velquor_gold_pack6",
         PurchaseFailureReason::ExistingPurchasePending},
    };
    for (const Case& c : cases) {
        Network().SetOnline(true);
        button->productId = c.productId;
        c.arrange();
        // Cleared after the arranging, so that only a failure from the tap under test is counted.
        listener->failed.clear();
        // In the last case the arranging tap has already opened a dialog. The check is therefore
        // that the second tap neither opens nor closes one, not that there is none.
        const bool dialogBefore = Dialog() != nullptr;
        Tap();
        StepFrames(1);
        ASSERT_EQ(listener->failed.size(), 1u) << c.what;
        EXPECT_EQ(listener->failed[0].second, c.reason) << c.what;
        EXPECT_EQ(Dialog() != nullptr, dialogBefore) << c.what;
        if (Dialog()) {
            // Cancels the purchase left open by the last case, so that no dialog outlives the
            // loop.
            Dialog()->Fail(static_cast<int>(PurchaseFailureReason::UserCancelled));
            StepFrames(2);
        }
    }
}

// The store keeps a paid purchase until the game confirms it; a store made again on the same preferences, as
// at the next start after a kill, hands it out again, and never after confirmation.
TEST_F(SandboxStoreTest, APaidPurchaseStaysUnfinishedUntilConfirmedAndALaterStartDeliversItAgain) {
    BuyAtTheDialog();
    ASSERT_EQ(listener->completed.size(), 1u);
    ASSERT_EQ(Store().Unfinished().size(), 1u);
    EXPECT_EQ(Store().Unfinished()[0].transactionID, "sandbox-1");

    // Shares the world, and so the preferences, with the first store but nothing that store holds
    // in memory. What it knows of the purchase must come from the saved text.
    SandboxStore restarted(GetWorld());
    std::vector<Product> delivered;
    auto record = [&](const PurchaseOutcome& outcome) {
        EXPECT_FALSE(outcome.failure.has_value());
        delivered.push_back(outcome.product);
    };
    restarted.DeliverUnfinished(record);
    EXPECT_TRUE(delivered.empty()) << "handed out in the next frame";
    StepFrames(1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].definition.id, "velquor_gold_pack6");
    // The saved text holds only a transaction id and a product id, so the price has to be looked
    // up in the catalogue again.
    EXPECT_EQ(delivered[0].metadata.localizedPriceString, "$14.99");
    EXPECT_EQ(delivered[0].transactionID, "sandbox-1");
    EXPECT_TRUE(restarted.IsUnfinished("sandbox-1"));

    restarted.ConfirmPendingPurchase(delivered[0]);
    EXPECT_FALSE(restarted.IsUnfinished("sandbox-1"));
    EXPECT_TRUE(restarted.Unfinished().empty());
    // Confirming the last purchase removes the key altogether and does not leave an empty entry
    // behind.
    EXPECT_FALSE(Prefs().HasKey(SandboxStore::UNFINISHED_KEY));
    restarted.DeliverUnfinished(record);
    StepFrames(1);
    EXPECT_EQ(delivered.size(), 1u) << "a confirmed purchase is never delivered again";

    BuyAtTheDialog();
    // The first store must see the confirmation made through the other one, or there would be two
    // entries. The list was empty before this purchase, so the number 2 cannot come from counting
    // it.
    ASSERT_EQ(Store().Unfinished().size(), 1u);
    EXPECT_EQ(Store().Unfinished()[0].transactionID, "sandbox-2") << "numbers go on from the last run's";
}

TEST_F(SandboxStoreTest, AnUnfinishedPurchaseThatCannotBeReadIsLeftOutAndTheOthersKept) {
    // One purchase a line, as transaction id, space, product id. The first line has no space, the
    // second no transaction id and the last no product id, so only sandbox-7 can be read.
    Prefs().SetString(SandboxStore::UNFINISHED_KEY,
                      "garbage\n sandbox-3\nsandbox-7 velquor_gold_pack2\nsandbox-8 \n");
    const std::vector<Product> unfinished = Store().Unfinished();
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].transactionID, "sandbox-7");
    EXPECT_EQ(unfinished[0].definition.id, "velquor_gold_pack2");
}

} // namespace
